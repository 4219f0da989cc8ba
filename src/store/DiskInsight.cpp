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
        const InsightChecksSaw saw = insightChecksNow();
        const DiskInsightReport report = co_await background(m_operations.diskInsightOperation, request);
        diskInsight.set(report);
        // Its checks saw the rows of when it began; a scan applied meanwhile may have changed them.
        m_insightChecksSaw = saw;
        followInsightChecks();
        raiseDataVersion();
        co_await uninterrupted(saveReport, report, m_host.places.support);
    }
    isDiskInsightScanning.set(false);
}

void AppState::renewInsightUse()
{
    if (!diskInsight())
        return;
    diskInsight.edit([&](std::optional<DiskInsightReport> &report) {
        renewGitFacts(*report, projects());
        if (snapshot().folderUsers)
            setUsers(*report, *snapshot().folderUsers);
    });
    followInsightChecks();
}

AppState::InsightChecksSaw AppState::insightChecksNow() const
{
    InsightChecksSaw saw{.protectedPaths = settings().diskProtectedPaths, .fullScans = m_fullScans};
    for (const WorkspaceRow &row : triage().safe)
        saw.cleanable << row.path();
    return saw;
}

void AppState::followInsightChecks()
{
    if (!diskInsight() || m_insightChecksSaw == insightChecksNow())
        return;
    const QSet<QString> cleanable = insightChecksNow().cleanable;
    diskInsight.edit([&](std::optional<DiskInsightReport> &report) {
        for (WorktreeStorage &worktree : report->worktrees) {
            if (!cleanable.contains(worktree.path))
                worktree.passedTrashChecks = false;
        }
    });
    recheckInsightTrash();
}

QCoro::Task<> AppState::recheckInsightTrash()
{
    m_owesInsightRecheck = true;
    if (std::exchange(m_isRecheckingInsight, true))
        co_return;
    while (std::exchange(m_owesInsightRecheck, false) && diskInsight()) {
        const InsightChecksSaw saw = insightChecksNow();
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
        m_insightChecksSaw = saw;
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
