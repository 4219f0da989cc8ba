#include "base/Lists.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "cleanup/Stops.h"
#include "runtime/QuitProcess.h"
#include "store/AppState.h"

namespace {

/// What the project runs outside its worktrees. Nothing, when it has left the snapshot.
RuntimeScopeSnapshot projectLevelRuntime(const SnapshotScanResult &snapshot, const QString &projectID)
{
    const ProjectSnapshot *const project = snapshot.project(projectID);
    return project ? project->unassignedRuntime() : RuntimeScopeSnapshot();
}

ActionMessage projectStopped(const ProjectSnapshot *project)
{
    const bool runsInWorktrees = project && project->wholeRuntime().isLive();
    return ActionMessage::success(
        u"Stopped"_s,
        runsInWorktrees
            ? u"Nothing from that project is running outside its worktrees now. What runs in them was left alone."_s
            : u"Nothing from that project is running now."_s);
}

} // namespace

bool AppState::stopRuntime(const QString &worktreePath)
{
    const QString title = u"Stop"_s;
    if (isMutationInProgress()) {
        // The refusal tells the user which action has the guard.
        beginMutation(title);
        return false;
    }
    if (!lastRefresh()) {
        m_pendingNotificationStop = worktreePath;
        refresh();
        return false;
    }
    const QString wanted = normalizedPath(worktreePath);
    for (const WorkspaceRow &row : rows()) {
        if (row.worktree && normalizedPath(row.path()) == wanted)
            return runGuardedAction(MassAction::StopRuntime{row.project.id(), row.path()}, title);
    }
    return false;
}

void AppState::runPendingNotificationStop()
{
    if (const auto path = std::exchange(m_pendingNotificationStop, std::nullopt))
        stopRuntime(*path);
}

bool AppState::stopProjectRuntime(const QString &projectID)
{
    auto guard = holdMutation(u"Stopping what this project runs"_s);
    if (!guard)
        return false;
    Log::info(u"Stop of what the project runs requested for "_s + projectID);
    concludeStop(std::move(guard), stopProjectLevelRuntime(projectID, settings()));
    return true;
}

bool AppState::terminateReviewedProcesses(const QList<ReviewedProcess> &processes)
{
    const auto isInvalid = [](const ReviewedProcess &process) { return process.identity.pid < 2; };
    if (processes.isEmpty() || std::ranges::any_of(processes, isInvalid))
        return false;
    auto guard = holdMutation(u"Quitting processes"_s);
    if (!guard)
        return false;
    concludeStop(std::move(guard), quitReviewedProcesses(processes, settings()));
    return true;
}

bool AppState::terminateProcesses(const QList<ProcessListener> &processes)
{
    // A process is listed once for each port, and many take a second SIGTERM as the order to stop at once.
    return terminateReviewedProcesses(withoutRepeats(mapped(processes, [](const ProcessListener &process) {
        return ReviewedProcess{identityOf(process), process.command};
    })));
}

QCoro::Task<> AppState::concludeStop(MutationGuard guard, QCoro::Task<ActionMessage> stop)
{
    const ActionMessage message = co_await std::move(stop);
    // Also a stop that did nothing is in the session log, with the reason.
    const QString line = u"%1: %2"_s.arg(message.title, message.detail);
    if (message.kind == ActionMessage::Kind::failure)
        Log::error(line);
    else
        Log::info(line);
    actionMessage.set(message);
    guard.release();
    refreshUntilRuntimeSettles();
}

QCoro::Task<ActionMessage> AppState::stopProjectLevelRuntime(QString projectID, AppSettings scanSettings)
{
    const SnapshotScanResult fresh = co_await publishedScan(scanSettings);
    if (!fresh.cleanupEvidenceIsComplete() || !fresh.project(projectID))
        co_return ActionMessage::failure(u"Stop blocked"_s, u"Velk Zeduv could not tell what is running there."_s);

    const RuntimeScopeSnapshot runtime = projectLevelRuntime(fresh, projectID);
    QList<MassActionStatus> statuses;
    for (const ComposeStackSnapshot &stack : runtime.runningStacks()) {
        const auto item = MassActionItem::single(MassAction::StopStack{projectID, stack.id}, u"Stop stack"_s);
        statuses << co_await cleanupOperation(item, fresh);
    }
    const QList<ProcessIdentity> processes = unpausedProcesses(runtime);
    for (const ProcessIdentity &process : processes)
        statuses << co_await quitOperation(process);
    QStringList problems = mapped(filtered(statuses, &MassActionStatus::isFailure), &MassActionStatus::text);

    const auto isLive = [projectID](const SnapshotScanResult &scan) {
        return projectLevelRuntime(scan, projectID).isLive();
    };
    const Settling settling = co_await waitUntilEnded(scanSettings, isLive, processes);
    if (settling == Settling::unknown)
        problems << u"Part of the scan failed."_s;
    if (settling != Settling::ended)
        problems << stillRunningAdvice();
    co_return problems.isEmpty() ? projectStopped(snapshot().project(projectID))
                                 : ActionMessage::failure(u"Stop incomplete"_s, problems.join(u' '));
}

QCoro::Task<ActionMessage> AppState::quitReviewedProcesses(QList<ReviewedProcess> processes, AppSettings scanSettings)
{
    const QList<ProcessIdentity> identities = mapped(processes, &ReviewedProcess::identity);
    const QList<int> pids = mapped(identities, &ProcessIdentity::pid);
    for (const int pid : pids)
        setPhase(processPhaseKey(pid), u"Quitting…"_s);

    QStringList problems;
    for (const ReviewedProcess &process : std::as_const(processes)) {
        const MassActionStatus status = co_await quitOperation(process.identity);
        if (status.isFailure())
            problems << process.command + u": "_s + status.text;
    }

    const auto listsAny = [pids](const SnapshotScanResult &scan) {
        return std::ranges::any_of(scan.allListeners(),
                                   [&](const ProcessListener &listed) { return pids.contains(listed.pid); });
    };
    const Settling settling = co_await waitUntilEnded(scanSettings, listsAny, identities);
    if (settling == Settling::unknown)
        problems << u"Part of the scan failed. Check the processes yourself."_s;
    if (settling != Settling::ended)
        problems << u"Some processes are still present. Close them manually and retry; no force-kill was sent."_s;

    for (const int pid : pids)
        clearPhase(processPhaseKey(pid));
    co_return problems.isEmpty() ? ActionMessage::success(u"Processes quit"_s, u"Those processes are gone."_s)
                                 : ActionMessage::failure(u"Quit incomplete"_s, problems.join(u' '));
}

QCoro::Task<MassActionStatus> AppState::quitOperation(ProcessIdentity process)
{
    // Scans lose sight of a server that closes its port and lives on. Its folder has to stay until it has ended.
    for (const WorkspaceRow &row : rows()) {
        if (findBy(row.runtime.listeners, &ProcessListener::pid, process.pid))
            m_askedToQuit[row.path()] << process;
    }
    const MassActionStatus status = co_await background(m_operations.quitOperation, process);
    const QString line =
        u"quit pid %1 (started %2): %3"_s.arg(QString::number(process.pid), process.startTime, status.text);
    if (status.isFailure())
        Log::error(line);
    else
        Log::info(line);
    co_return status;
}

QCoro::Task<AppState::Settling> AppState::waitUntilEnded(AppSettings scanSettings,
                                                         std::function<bool(const SnapshotScanResult &)> showsTarget,
                                                         QList<ProcessIdentity> signalled)
{
    for (int attempt = 0; attempt < m_options.runtimeSettleAttempts; ++attempt) {
        if (attempt > 0)
            co_await sleep(m_options.runtimeSettleDelay);
        const SnapshotScanResult fresh = co_await publishedScan(scanSettings);
        if (!fresh.cleanupEvidenceIsComplete())
            co_return Settling::unknown;
        if (!showsTarget(fresh) && co_await background(processesAreGone, m_host, signalled))
            co_return Settling::ended;
    }
    co_return Settling::stillRunning;
}
