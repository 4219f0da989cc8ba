#include "cleanup/TrashVerdict.h"
#include "disk/insight/PresentFacts.h"
#include "disk/insight/ReportFile.h"
#include "store/AppState.h"

namespace {

QList<WorktreeStorage> checkedWorktrees(QList<WorktreeStorage> worktrees,
                                        std::function<std::optional<QString>(const QString &path)> refusal)
{
    checkTrash(worktrees, refusal);
    return worktrees;
}

} // namespace

QCoro::Task<> AppState::scanDiskInsight()
{
    // A disk scan that ends while this one runs gets its turn afterwards.
    m_owesDiskInsightScan = true;
    if (isDiskInsightScanning())
        co_return;

    isDiskInsightScanning.set(true);
    while (std::exchange(m_owesDiskInsightScan, false) && diskScan()) {
        const DiskInsightScanner::Request request{
            .projects = projects(),
            .knownSizes = diskScan()->rootSizes,
            .knownMounts = diskScan()->skippedMounts,
            .allowNetwork = settings().fetchesRemotesForMergeDetection,
            .now = now(),
            .trashRefusal = trashRefusals(m_host, rows()),
        };
        m_insightChecksSaw = insightChecksNow();
        const DiskInsightReport report = co_await background(m_operations.diskInsightOperation, request);
        diskInsight.set(report);
        raiseDataVersion();
        co_await uninterrupted(saveReport, report, m_host.places.support);
    }
    isDiskInsightScanning.set(false);
}

void AppState::renewInsightUse()
{
    if (!diskInsight() || !snapshot().folderUsers)
        return;
    diskInsight.edit([&](std::optional<DiskInsightReport> &report) {
        renewGitFacts(*report, projects());
        setUsers(*report, *snapshot().folderUsers);
    });
    if (m_insightChecksSaw != insightChecksNow())
        recheckInsightTrash();
}

AppState::InsightChecksSaw AppState::insightChecksNow() const
{
    InsightChecksSaw saw;
    for (const WorkspaceRow &row : rows()) {
        if (!row.worktree)
            continue;
        if (row.runtime.isLive())
            saw.live << row.path();
        const WorktreeSnapshot &worktree = *row.worktree;
        if (!worktree.isMainCheckout && worktree.modifiedFileCount == 0 && worktree.untrackedFileCount == 0
            && worktree.unpushedCommitCount == 0)
            saw.clean << row.path();
    }
    return saw;
}

QCoro::Task<> AppState::recheckInsightTrash()
{
    m_owesInsightRecheck = true;
    if (std::exchange(m_isRecheckingInsight, true))
        co_return;
    while (std::exchange(m_owesInsightRecheck, false) && diskInsight()) {
        m_insightChecksSaw = insightChecksNow();
        const QDateTime scannedAt = diskInsight()->scannedAt;
        const QList<WorktreeStorage> checked =
            co_await background(checkedWorktrees, diskInsight()->worktrees, trashRefusals(m_host, rows()));
        // A report that came meanwhile was checked with its own scan.
        if (!diskInsight() || diskInsight()->scannedAt != scannedAt)
            continue;
        diskInsight.edit([&](std::optional<DiskInsightReport> &report) {
            for (WorktreeStorage &worktree : report->worktrees) {
                if (const WorktreeStorage *const found = findBy(checked, &WorktreeStorage::path, worktree.path)) {
                    worktree.keptBecause = found->keptBecause;
                    worktree.passedTrashChecks = found->passedTrashChecks;
                }
            }
        });
        raiseDataVersion();
    }
    m_isRecheckingInsight = false;
}

void AppState::forgetMovedFromInsight(const QHash<QString, std::optional<quint64>> &moved)
{
    if (!diskInsight() || moved.isEmpty())
        return;
    diskInsight.edit([&](std::optional<DiskInsightReport> &report) { forgetMoved(*report, moved); });
    raiseDataVersion();
}
