#include "cleanup/RemovalLog.h"
#include "cleanup/Stops.h"
#include "cleanup/TrashMove.h"
#include "runtime/QuitProcess.h"
#include "store/AppState.h"

namespace {

/// The worktrees whose folders a step moves.
QStringList worktreesMovedBy(const MassActionKind &kind, const SnapshotScanResult &snapshot)
{
    if (isAnyOf<MassAction::RemoveWorktree, MassAction::TrashWorktree>(kind))
        return {phaseKey(kind)};
    const auto *const archive = std::get_if<MassAction::ArchiveProject>(&kind);
    const ProjectSnapshot *const project = archive ? snapshot.project(archive->projectID) : nullptr;
    return project ? mapped(project->worktrees, &WorktreeSnapshot::path) : QStringList();
}

/// The step, under a record when it moves a worktree to the Trash, and its line when it has one.
TrashMove::Outcome recordedStep(const Host &host, const decltype(StoreOperations::cleanupOperation) &operation,
                                const MassActionItem &item, const SnapshotScanResult &evidence,
                                const QStringList &protectedPaths, const std::optional<RemovalLog::Line> &line)
{
    const auto step = [&] { return operation(item, evidence, protectedPaths); };
    if (isAnyOf<MassAction::RemoveWorktree, MassAction::TrashWorktree>(item.kind))
        return TrashMove::carryOut(host.places.support, *host.trash, phaseKey(item.kind), item.kind, line, step);
    const MassActionStatus status = step();
    if (!status.isSuccess() || !line)
        return {status, status.isSuccess()};
    if (const Result<> written = RemovalLog::write(host.places.support, *line); !written)
        return {MassActionStatus::failure(RemovalLog::unrecordedText(item.kind, written.error()),
                                          MassActionStatus::Done::all),
                true};
    return {status, true};
}

/// The ids of the stack's running containers, sorted, or nothing when the scan does not show it.
QStringList runningContainersOf(const QString &stackID, const SnapshotScanResult &scan)
{
    const QList<ComposeStackSnapshot> stacks = composeStacksOf(scan.allContainers());
    const ComposeStackSnapshot *const stack = findBy(stacks, &ComposeStackSnapshot::id, stackID);
    QStringList running = stack
        ? mapped(filtered(stack->containers, &ContainerSnapshot::isActive), &ContainerSnapshot::id)
        : QStringList();
    running.sort();
    return running;
}

} // namespace

Result<> AppState::recordRemoval(const MassActionKind &kind, const QString &title, quint64 bytes, const QString &via)
{
    return RemovalLog::record(m_host.places.support, kind, title, bytes, via);
}

QCoro::Task<SnapshotScanResult> AppState::publishedScan(AppSettings scanSettings)
{
    const SnapshotScanResult fresh = co_await freshScan(std::move(scanSettings));
    applyFullScan(fresh);
    co_return fresh;
}

QCoro::Task<MassActionStatus> AppState::cleanupOperation(MassActionItem item, SnapshotScanResult evidence, QString via)
{
    for (const QString &path : worktreesMovedBy(item.kind, evidence)) {
        if (!co_await quitProcessesHaveEnded(path))
            co_return MassActionStatus::failure(
                u"A process there was asked to quit and is still running, so it was left alone."_s);
    }
    if (const auto processes = processesStoppedBy(item.kind, evidence); !processes.isEmpty())
        m_askedToQuit[phaseKey(item.kind)] += processes;
    const auto line = via.isEmpty() ? std::nullopt : RemovalLog::Line::of(item.kind, item.title, item.bytes, via);
    // The executor keeps what is protected as the file says right now.
    lookAtSettingsFile();
    const auto [status, isDone] = co_await uninterrupted(recordedStep, m_host, m_operations.cleanupOperation, item,
                                                         evidence, settings().diskProtectedPaths, line);
    rememberUnstoppedStacks(status, evidence);
    if (isDone) {
        QHash<QString, std::optional<quint64>> moved;
        for (const QString &path : worktreesMovedBy(item.kind, evidence))
            moved.insert(path, std::nullopt);
        forgetMovedFromInsight(moved);
    }
    co_return status;
}

QCoro::Task<MassActionStatus> AppState::settledCleanupOperation(MassActionItem item, SnapshotScanResult evidence,
                                                                QString via)
{
    const MassActionStatus status = co_await cleanupOperation(item, evidence, std::move(via));
    if (status.isSuccess() && isAnyOf<MassAction::StopRuntime, MassAction::StopStack>(item.kind))
        co_return co_await waitForStoppedAction(item.kind, evidence, status);
    co_return status;
}

QCoro::Task<MassActionStatus> AppState::waitForStoppedAction(MassActionKind kind, SnapshotScanResult base,
                                                             MassActionStatus success)
{
    for (int attempt = 0; attempt < m_options.runtimeSettleAttempts; ++attempt) {
        if (attempt > 0)
            co_await sleep(m_options.runtimeSettleDelay);
        const SnapshotScanResult fresh = co_await freshRuntimeScan(base);
        apply(fresh);
        if (!fresh.cleanupEvidenceIsComplete())
            co_return MassActionStatus::failure(u"Could not confirm it stopped. Fix the scan problem and try again."_s);
        if (!stopTargetIsLive(kind, fresh) && co_await quitProcessesHaveEnded(phaseKey(kind)))
            co_return success;
    }
    co_return MassActionStatus::failure(stillRunningAdvice());
}

QString AppState::stillRunningAdvice()
{
    return u"It is still running. Stop or resume it yourself, then try again. Velk Zeduv never force-quits."_s;
}

QCoro::Task<bool> AppState::quitProcessesHaveEnded(QString worktreePath)
{
    if (!m_askedToQuit.contains(worktreePath))
        co_return true;
    const bool haveEnded = co_await background(processesAreGone, m_host, m_askedToQuit.value(worktreePath));
    if (haveEnded)
        m_askedToQuit.remove(worktreePath);
    co_return haveEnded;
}

void AppState::rememberUnstoppedStacks(const MassActionStatus &status, const SnapshotScanResult &evidence)
{
    for (const auto [stackID, reason] : status.unstoppedStacks.asKeyValueRange())
        m_failedStackStops.insert(stackID, {reason, runningContainersOf(stackID, evidence)});
}

void AppState::markFailedStackStops(SnapshotScanResult &scan)
{
    scan.failedStackStops.clear();
    // A scan that could not ask Docker shows no stack, and that does not mean that one stopped.
    const bool seesContainers =
        std::ranges::none_of(scan.issues, [](const ScanIssue &issue) { return issue.source == ScanSource::docker; });
    for (auto failed = m_failedStackStops.begin(); failed != m_failedStackStops.end();) {
        const QStringList running = runningContainersOf(failed.key(), scan);
        if (seesContainers && running != failed->runningContainers) {
            failed = m_failedStackStops.erase(failed);
            continue;
        }
        scan.failedStackStops.insert(failed.key(), failed->reason);
        ++failed;
    }
}
