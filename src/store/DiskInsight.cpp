#include "cleanup/TrashVerdict.h"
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
