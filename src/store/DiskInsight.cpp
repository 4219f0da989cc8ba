#include "cleanup/TrashVerdict.h"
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
            .trashRefusal = trashRefusals(m_host, rows()),
        };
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
    diskInsight.edit([&](std::optional<DiskInsightReport> &report) { setUsers(*report, *snapshot().folderUsers); });
}

void AppState::forgetMovedFromInsight(const QHash<QString, std::optional<quint64>> &moved)
{
    if (!diskInsight() || moved.isEmpty())
        return;
    diskInsight.edit([&](std::optional<DiskInsightReport> &report) { forgetMoved(*report, moved); });
    raiseDataVersion();
}
