#include "disk/insight/PresentFacts.h"
#include "disk/insight/ReportFile.h"
#include "store/AppState.h"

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
        };
        const DiskInsightReport report = co_await background(m_operations.diskInsightOperation, request);
        diskInsight.set(report);
        // What it calls safe is what the checks of the move clear, which the store asks after each scan.
        showTrashVerdictsInInsight();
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
    // What Git says now may leave a worktree no longer clean, or clean once more.
    showTrashVerdictsInInsight();
}

void AppState::forgetMovedFromInsight(const QHash<QString, std::optional<quint64>> &moved)
{
    if (!diskInsight() || moved.isEmpty())
        return;
    diskInsight.edit([&](std::optional<DiskInsightReport> &report) { forgetMoved(*report, moved); });
    raiseDataVersion();
}
