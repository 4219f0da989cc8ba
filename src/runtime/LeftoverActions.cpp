#include "runtime/LeftoverActions.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Overloaded.h"
#include "runtime/IdleChats.h"
#include "runtime/QuitProcess.h"
#include "runtime/Simulators.h"

#include <thread>

namespace {

constexpr auto shutdownTimeout = 60s;
constexpr int exitProbes = 20;
constexpr auto probeInterval = 250ms;

MassActionStatus shutDown(const Host &host, const QString &udid, const QDateTime &now)
{
    const auto rows = host.supervision->rows();
    const auto booted = rows ? LeftoverScanner::simulators(host, ProcessForest(*rows), now) : std::nullopt;
    if (!booted)
        return MassActionStatus::failure(u"The simulator could not be checked again, so it was left alone."_s);
    const BootedSimulator *simulator = findBy(*booted, &BootedSimulator::udid, udid);
    if (!simulator)
        return MassActionStatus::success(u"already shut down"_s);
    if (simulator->inUse)
        return MassActionStatus::failure(u"Left booted: %1."_s.arg(*simulator->inUse));

    const auto run = host.programs.run(Tool::xcrun, {u"simctl"_s, u"shutdown"_s, udid}, shutdownTimeout);
    if (!run)
        return MassActionStatus::failure(u"simctl did not answer in time."_s);
    if (run->exitCode == 0)
        return MassActionStatus::success(u"shut down"_s);
    const QStringList said = QString::fromUtf8(run->standardError).split(u'\n', Qt::SkipEmptyParts);
    return MassActionStatus::failure(said.value(0, u"simctl exited %1"_s.arg(run->exitCode)));
}

std::optional<QString> chatBlocker(const Host &host, const LeftoverTarget::Process &chat)
{
    const auto session = LeftoverScanner::readSession(chat.chatSessionFile.value_or(QString()));
    if (!session || session->pid != chat.identity.pid)
        return u"The chat's status file is gone; it may have closed already."_s;
    if (!session->isIdle() || session->stamp() != chat.reviewedStatusAt)
        return u"The chat did something since you looked, so it was left alone."_s;
    // The file only names a pid, and whatever else runs under it is not the chat. About a process that has gone, the
    // quit's own check decides.
    const int pid = chat.identity.pid;
    const auto process = host.processes->inspect(pid);
    if (process && !LeftoverScanner::runsTheAgent(host, {.pid = pid, .executablePath = process->executablePath}))
        return u"That process is not the agent's chat, so it was left alone."_s;
    return std::nullopt;
}

std::optional<QString> orphanBlocker(const Host &host, int pid)
{
    // About a process that cannot be read, the quit's own check decides.
    const auto process = host.processes->inspect(pid);
    if (process && !host.supervision->adoptsOrphans(process->parentPID))
        return u"Something adopted this process since you looked, so it was left alone."_s;
    return std::nullopt;
}

MassActionStatus quitAndWait(const Host &host, const LeftoverTarget::Process &target)
{
    if (const auto blocker =
            target.chatSessionFile ? chatBlocker(host, target) : orphanBlocker(host, target.identity.pid))
        return MassActionStatus::failure(*blocker);
    if (MassActionStatus quit = quitProcess(host, target.identity); quit.isFailure())
        return quit;
    for (int probe = 0; probe < exitProbes; ++probe) {
        if (processesAreGone(host, {target.identity}))
            return MassActionStatus::success(u"quit"_s);
        std::this_thread::sleep_for(probeInterval);
    }
    return MassActionStatus::failure(
        u"Asked it to quit, but it is still running after 5 seconds. No force-kill was sent."_s);
}

} // namespace

MassActionStatus LeftoverActions::end(const Host &host, const LeftoverTarget &target, const QDateTime &now)
{
    return std::visit(
        Overloaded{
            [&](const LeftoverTarget::Process &process) { return quitAndWait(host, process); },
            [&](const LeftoverTarget::Simulator &simulator) { return shutDown(host, simulator.udid, now); },
        },
        target.what);
}
