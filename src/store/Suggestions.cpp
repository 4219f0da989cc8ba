#include "cleanup/DiskGrader.h"
#include "cleanup/WorktreeFolder.h"
#include "disk/Protection.h"
#include "store/AppState.h"

namespace {

/// A grade of now may rest on a reading this old.
constexpr std::chrono::seconds machineUseLifetime = 30s;

} // namespace

void AppState::keepMachineUseRecent() const
{
    if (!m_machineUseReadAt || isReadingMachineUse())
        return;
    // The age is negative after the clock was set back.
    const qint64 age = m_machineUseReadAt->secsTo(now());
    if (age >= machineUseLifetime.count() || age < 0)
        m_machineUseRenewal.start();
}

CleanupTriage AppState::triage() const
{
    return m_triage.get(
        verdictVersion(), dataVersion(), [this] { return CleanupTriage::make(rows(), settings()); },
        [this](CleanupTriage &triage) { triage.renewFigures(snapshot()); });
}

QSet<QString> AppState::offeredWorktreePaths() const
{
    const QSet<QString> kept = protectedSafeWorktrees() | worktreesNotClearedByChecks();
    QSet<QString> offered;
    for (const WorkspaceRow &row : triage().safe) {
        if (row.worktree && !kept.contains(row.path()))
            offered << row.path();
    }
    return offered;
}

DiskGrader AppState::diskGrader() const
{
    keepMachineUseRecent();
    return {snapshot(), rows(), machineUse(), now()};
}

AppState::PlanKey AppState::cleanupPlanKey() const
{
    PlanKey key{.verdictVersion = verdictVersion(), .notClearedByChecks = worktreesNotClearedByChecks()};
    if (const auto &scan = diskScan()) {
        key.diskScannedAt = scan->scannedAt;
        key.diskItemCount =
            scan->caches.size() + scan->agentSpaces.size() + scan->artifacts.size() + scan->toolCaches.size();
    }
    return key;
}

CleanupPlan AppState::cleanupPlan() const
{
    keepMachineUseRecent();
    // A worktree that the move would refuse is not offered, or every clean would try it again and say why not.
    const auto make = [this] {
        return CleanupPlan::make(triage(), protectedSafeWorktrees() | worktreesNotClearedByChecks(), diskScan(),
                                 diskGrader(), leftovers(), now());
    };
    return m_planCache.get(cleanupPlanKey(), dataVersion(), make,
                           [this](CleanupPlan &plan) { plan.renewFigures(triage()); });
}

/// The plan is made again after every scan of what runs. The file system is asked only when the answer may have
/// changed.
QSet<QString> AppState::protectedSafeWorktrees() const
{
    const ProtectionKey key{mapped(triage().safe, &WorkspaceRow::path), settings().diskProtectedPaths,
                            lastFullScanAt()};
    return m_protectedWorktrees.get(key, [&] {
        const Protection protection(key.protectedPaths, m_host.places.home);
        const auto paths =
            filtered(key.worktrees, [&](const QString &path) { return worktreeIsProtected(path, protection); });
        return QSet<QString>(paths.begin(), paths.end());
    });
}

QSet<QString> AppState::worktreesNotClearedByChecks() const
{
    // Unknown is never safe: one that the checks have not yet cleared for this scan is kept as well.
    const TrashVerdicts &verdicts = currentTrashVerdicts();
    QSet<QString> kept;
    for (const WorkspaceRow &row : triage().safe) {
        const auto verdict = verdicts.constFind(row.path());
        if (row.worktree && (verdict == verdicts.cend() || verdict->has_value()))
            kept << row.path();
    }
    return kept;
}

QCoro::Task<> AppState::renewMachineUse()
{
    if (isReadingMachineUse())
        co_return;
    m_machineUseReadAt = now();
    isReadingMachineUse.set(true);
    const std::optional<MachineUse> use = co_await background(m_operations.machineUseOperation);
    isReadingMachineUse.set(false);
    if (use == machineUse())
        co_return;
    machineUse.set(use);
    raiseDataVersion();
}
