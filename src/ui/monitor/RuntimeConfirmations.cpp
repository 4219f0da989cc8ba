#include "ui/monitor/RuntimeConfirmations.h"

#include "base/Lists.h"
#include "base/Log.h"
#include "base/Text.h"
#include "cleanup/Stops.h"
#include "model/Wording.h"
#include "store/AppState.h"

namespace {

/// "This stops web (…) and quits 2 processes.", then what it leaves to the user. The second argument words the
/// processes.
QString whatAStopDoes(const WorkspaceRow &row, const std::function<QString(qsizetype)> &describeProcesses)
{
    QStringList parts;
    if (const auto stacks = stacksToTakeDown(row.runtime, row.stopLimits); !stacks.isEmpty()) {
        parts << u"stops %1 (docker compose down, volumes kept)"_s.arg(
            mapped(stacks, &ComposeStackSnapshot::displayName).join(u", "_s));
    }
    if (const qsizetype count = row.runtime.runningProcesses().size(); count > 0)
        parts << u"quits "_s + describeProcesses(count);
    const QString byHand = byHandAdvice(row.runtime, row.stopLimits);
    return u"This %1."_s.arg(parts.join(u" and "_s)) + (byHand.isEmpty() ? QString() : u" "_s + byHand + u'.');
}

/// All of a stop's confirmation but its message and its checks.
std::optional<ConfirmSpec> stopSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss)
{
    const QList<ProcessListener> processes = row.runtime.runningProcesses();
    if (!hasSomethingToStop(row.runtime, row.stopLimits))
        return std::nullopt;
    const auto stop = [&state, dismiss, scope = row.scope()] {
        dismiss();
        if (scope.worktreePath)
            state.stopRuntime(*scope.worktreePath);
        else
            state.stopProjectRuntime(scope.projectID);
    };
    return ConfirmSpec{.title = u"Stop what “%1” is running?"_s.arg(row.displayName()),
                       .path = row.path(),
                       .buttonTitle = u"Stop what's running"_s,
                       .files = mapped(processes, listedProcess),
                       .action = stop};
}

} // namespace

Action dismissalOf(const PresentConfirm &presentConfirm)
{
    return [presentConfirm] { presentConfirm(std::nullopt); };
}

ConfirmSpec::File listedProcess(const ProcessListener &process)
{
    return {dotted({process.command, u"pid %1"_s.arg(process.pid)}), process.portDisplay()};
}

ConfirmSpec quickActionConfirmSpec(const RuntimeQuickAction &action, AppState &state, const Action &dismiss)
{
    const RuntimeQuickAction::Texts texts = action.texts();
    return {.title = texts.confirmTitle,
            .message = texts.confirmMessage,
            .path = texts.targetLabel,
            .buttonTitle = texts.buttonTitle,
            .action = [&state, action, dismiss] {
                dismiss();
                action.perform(state);
            }};
}

RequestQuickAction confirmingQuickActions(AppState &state, const PresentConfirm &presentConfirm)
{
    return [&state, presentConfirm](const RuntimeQuickAction &action) {
        presentConfirm(quickActionConfirmSpec(action, state, dismissalOf(presentConfirm)));
    };
}

std::optional<ConfirmSpec> stopConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss)
{
    std::optional<ConfirmSpec> spec = stopSpec(row, state, dismiss);
    if (!spec || !row.worktree)
        return std::nullopt;
    const auto processes = [](qsizetype count) {
        return counted(count, u"listening process"_s, u"listening processes"_s);
    };
    QStringList sentences{whatAStopDoes(row, processes),
                          u"The %1 and its files are untouched."_s.arg(Wording::worktree())};
    if (row.runtime.hasAgentChat())
        sentences << u"Your open agent chat keeps running. Velk Zeduv never touches a chat."_s;
    if (const int paused = row.runtime.pausedRuntimeCount(); paused > 0)
        sentences << counted(paused, u"paused item stays paused."_s, u"paused items stay paused."_s);
    spec->message = sentences.join(u' ') + u" The work here looks finished:"_s;
    spec->checks = row.doneEvidence();
    return spec;
}

std::optional<ConfirmSpec> runtimeStopConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss)
{
    if (row.isSettledMerged())
        return stopConfirmSpec(row, state, dismiss);
    std::optional<ConfirmSpec> spec = stopSpec(row, state, dismiss);
    if (!spec)
        return std::nullopt;
    const auto processes = [](qsizetype count) {
        return counted(count, u"process"_s, u"processes"_s) + u" (SIGTERM, identity re-verified)"_s;
    };
    spec->message = whatAStopDoes(row, processes)
        + u" The %1 and its files are untouched; everything can be started again."_s.arg(Wording::worktree());
    if (row.runtime.hasAgentChat())
        spec->message += u" Your open agent chat keeps running."_s;
    return spec;
}

void requestRuntimeStop(const WorkspaceRow &row, AppState &state, const PresentConfirm &presentConfirm)
{
    const std::optional<ConfirmSpec> spec = runtimeStopConfirmSpec(row, state, dismissalOf(presentConfirm));
    if (const QString byHand = byHandAdvice(row.runtime, row.stopLimits); !spec && !byHand.isEmpty()) {
        Log::info(u"Stop for %1: nothing was stopped: %2"_s.arg(row.path(), byHand));
        state.actionMessage.set(ActionMessage::info(u"Nothing was stopped"_s, byHand));
    }
    presentConfirm(spec);
}
