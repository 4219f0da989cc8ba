#include "cleanup/CleanupBlockers.h"
#include "cleanup/FoundWorktree.h"
#include "store/AppState.h"

namespace {

std::optional<QString> blockerOf(const MassAction::RemoveWorktree &removal, const SnapshotScanResult &snapshot)
{
    return stopAndRemoveBlocker(snapshot, removal.projectID, removal.path, removal.expectedHead);
}

bool isIdle(const MassAction::RemoveWorktree &removal, const SnapshotScanResult &snapshot)
{
    const auto found = FoundWorktree::in(snapshot, removal.projectID, removal.path);
    return found && !found->runtime().isOccupied();
}

} // namespace

bool AppState::canStopAndRemoveWorktree(const QString &projectID, const QString &path) const
{
    const auto found = FoundWorktree::in(snapshot(), projectID, path);
    return found && found->runtime().activeRuntimeCount() > 0
        && !stopAndRemoveBlocker(snapshot(), projectID, path, found->worktree.head);
}

bool AppState::stopAndRemoveWorktree(const QString &projectID, const QString &path, const QString &expectedHead)
{
    auto guard = holdMutation(u"Stopping before removing the worktree"_s);
    if (!guard)
        return false;
    carryOutStopAndRemove(std::move(guard), {projectID, path, expectedHead});
    return true;
}

QCoro::Task<> AppState::carryOutStopAndRemove(MutationGuard guard, MassAction::RemoveWorktree removal)
{
    const AppSettings scanSettings = settings();
    auto refusal = co_await stopForRemoval(removal, scanSettings);
    if (!refusal)
        refusal = co_await waitUntilRemovable(removal, scanSettings);
    const MassActionStatus status =
        refusal ? MassActionStatus::failure(*refusal) : co_await removeStoppedWorktree(removal, scanSettings);

    clearPhase(removal.path);
    if (status.isSuccess()) {
        showSettledPhase(removal, u"Moved to Trash"_s);
        actionMessage.set(ActionMessage::success(u"Stopped, and the worktree moved to the Trash"_s, status.text));
    } else {
        const QString unfinished =
            u"Removal did not report completion. Refresh and check the worktree before retrying."_s;
        actionMessage.set(
            ActionMessage::failure(u"Stop + Remove stopped safely"_s, status.isFailure() ? status.text : unfinished));
    }
    guard.release();
    refreshUntilRuntimeSettles();
}

QCoro::Task<std::optional<QString>> AppState::stopForRemoval(MassAction::RemoveWorktree removal,
                                                             AppSettings scanSettings)
{
    setPhase(removal.path, u"Verifying safety…"_s);
    const SnapshotScanResult fresh = co_await publishedScan(scanSettings);
    if (const auto reason = cleanupIgnoreReason(removal, fresh, settings()))
        co_return reason;
    if (const auto blocker = blockerOf(removal, fresh))
        co_return blocker;
    if (isIdle(removal, fresh))
        co_return std::nullopt;

    const MassActionKind stop = MassAction::StopRuntime{removal.projectID, removal.path};
    setPhase(removal.path, workingLabel(stop));
    const MassActionStatus status = co_await cleanupOperation(MassActionItem::single(stop, u"Stop"_s), fresh);
    if (status.isFailure())
        co_return u"Could not stop runtime: %1 The worktree was kept."_s.arg(status.text);
    if (!status.isSuccess())
        co_return u"It did not finish stopping. The worktree was kept."_s;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> AppState::waitUntilRemovable(MassAction::RemoveWorktree removal,
                                                                 AppSettings scanSettings)
{
    setPhase(removal.path, u"Waiting for it to stop…"_s);
    for (int attempt = 0; attempt < m_options.runtimeSettleAttempts; ++attempt) {
        if (attempt > 0)
            co_await sleep(m_options.runtimeSettleDelay);
        const SnapshotScanResult fresh = co_await publishedScan(scanSettings);
        if (const auto blocker = blockerOf(removal, fresh))
            co_return blocker;
        if (isIdle(removal, fresh) && co_await quitProcessesHaveEnded(removal.path))
            co_return std::nullopt;
    }
    co_return u"Something still uses the worktree. Stop it yourself and try again. The worktree was kept. Velk Zeduv never force-quits."_s;
}

QCoro::Task<MassActionStatus> AppState::removeStoppedWorktree(MassAction::RemoveWorktree removal,
                                                              AppSettings scanSettings)
{
    setPhase(removal.path, u"Checking Git and what is running…"_s);
    const SnapshotScanResult fresh = co_await publishedScan(scanSettings);
    if (const auto blocker = blockerOf(removal, fresh))
        co_return MassActionStatus::failure(*blocker);
    if (!isIdle(removal, fresh))
        co_return MassActionStatus::failure(u"It started again before removal. The worktree was kept."_s);

    setPhase(removal.path, u"Moving worktree to Trash…"_s);
    if (const auto reason = cleanupIgnoreReason(removal, fresh, settings()))
        co_return MassActionStatus::failure(*reason);
    co_return co_await cleanupOperation(MassActionItem::single(removal, u"Remove worktree"_s), fresh);
}
