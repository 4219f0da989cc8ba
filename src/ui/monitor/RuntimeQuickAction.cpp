#include "ui/monitor/RuntimeQuickAction.h"

#include "base/Log.h"
#include "base/Overloaded.h"
#include "base/Text.h"
#include "model/Wording.h"
#include "runtime/QuitProcess.h"
#include "store/AppState.h"

namespace {

RuntimeQuickAction::Texts textsOf(const RuntimeQuickAction::QuitProcess &quit)
{
    const QString pid = u"pid %1"_s.arg(quit.identity.pid);
    return {.confirmTitle = u"Quit %1?"_s.arg(quit.command),
            .confirmMessage = u"Sends SIGTERM to %1 (%2). Velk Zeduv checks it is the same process first, and you can "
                              "start it again any time."_s.arg(pid, quit.owner),
            .targetLabel = dotted({quit.command, pid, quit.owner}),
            .buttonTitle = u"Quit Process"_s};
}

RuntimeQuickAction::Texts textsOf(const RuntimeQuickAction::StopStack &stop)
{
    return {.confirmTitle = u"Stop %1?"_s.arg(stop.name),
            .confirmMessage =
                u"Runs docker compose down. Volumes are kept, and the running state is re-verified first."_s,
            .targetLabel = u"docker compose stack "_s + stop.name,
            .buttonTitle = u"Stop Stack"_s};
}

RuntimeQuickAction::Texts textsOf(const RuntimeQuickAction::StopAndRemoveWorktree &removal)
{
    return {.confirmTitle = u"Stop what’s running and remove “%1”?"_s.arg(removal.branch),
            .confirmMessage =
                u"Stops this %1’s owned containers and development processes, then moves its folder to the Trash "
                "and removes its Git registration. Container volumes, the branch and pushed commits are kept. Velk "
                "Zeduv rechecks that the checkout is clean, merged and pushed before stopping, then checks again "
                "before removal. If stopping fails, or an agent chat or shared container still uses the folder, "
                "removal does not run."_s.arg(Wording::worktree()),
            .targetLabel = removal.path,
            .buttonTitle = u"Stop + Remove"_s};
}

} // namespace

RuntimeQuickAction RuntimeQuickAction::quitProcess(const ProcessListener &process, const QString &owner)
{
    return {QuitProcess{identityOf(process), process.command, owner}};
}

RuntimeQuickAction::Texts RuntimeQuickAction::texts() const
{
    return std::visit([](const auto &chosen) { return textsOf(chosen); }, target);
}

void RuntimeQuickAction::perform(AppState &state) const
{
    Log::info(u"confirmed: "_s + texts().confirmTitle);
    std::visit(Overloaded{
                   [&](const QuitProcess &quit) { state.terminateReviewedProcesses({{quit.identity, quit.command}}); },
                   [&](const StopStack &stop) {
                       state.runGuardedAction(MassAction::StopStack{stop.projectID, stop.stackID}, u"Stop stack"_s);
                   },
                   [&](const StopAndRemoveWorktree &removal) {
                       state.stopAndRemoveWorktree(removal.projectID, removal.path, removal.expectedHead);
                   },
               },
               target);
}
