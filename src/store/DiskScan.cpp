#include "base/Lists.h"
#include "store/AppState.h"

namespace {

constexpr std::chrono::seconds longestDiskScanAge = 6h;

QSet<QString> pathsOf(const QList<DiskScanRoot> &roots)
{
    const QStringList paths = mapped(roots, &DiskScanRoot::path);
    return {paths.begin(), paths.end()};
}

bool followsSettings(const DiskScanRequest &request, const AppSettings &settings)
{
    return request.ignoredCacheNames == settings.diskIgnoredCacheNames
        && request.protectedPaths == settings.diskProtectedPaths;
}

} // namespace

void AppState::runDiskScan()
{
    if (!isDiskScanning())
        scanDisk();
}

void AppState::startDiskScanSchedulerIfNeeded()
{
    if (!std::exchange(m_isDiskScanSchedulerRunning, true))
        scheduleDiskScans();
}

QCoro::Task<> AppState::scheduleDiskScans()
{
    co_await sleep(m_options.firstDiskScanCheckDelay);
    while (true) {
        // A scan dated after now was made before the clock was set back, and is renewed too.
        const qint64 age = diskScan() ? diskScan()->scannedAt.secsTo(now()) : -1;
        if (age < 0 || age > longestDiskScanAge.count())
            runDiskScan();
        co_await sleep(m_options.diskScanCheckInterval);
    }
}

QCoro::Task<> AppState::scanDisk()
{
    isDiskScanning.set(true);
    DiskScanRequest request;
    DiskScanResult result;
    // A result that would offer what has been protected or moved meanwhile is never shown.
    do {
        m_hasMovedDiskItems = false;
        request = {.roots = diskScanRoots(projects()),
                   .ignoredCacheNames = settings().diskIgnoredCacheNames,
                   .protectedPaths = settings().diskProtectedPaths};
        result = co_await background(m_operations.diskScanOperation, request);
    } while (m_hasMovedDiskItems || !followsSettings(request, settings()));

    diskScan.set(std::move(result));
    isDiskScanning.set(false);
    raiseDataVersion();
    if (!request.roots.isEmpty())
        scanDiskInsight();
    renewMachineUse();
    m_diskScanRootPaths = pathsOf(request.roots);
    reconcileDiskScanRoots();
}

void AppState::reconcileDiskScanRoots()
{
    if (!m_diskScanRootPaths)
        return;
    const QSet<QString> current = pathsOf(diskScanRoots(projects()));
    const QSet<QString> earlier = std::exchange(*m_diskScanRootPaths, current);
    if (diskScan() && !current.contains(earlier)) {
        diskScan.edit([&](std::optional<DiskScanResult> &scan) { scan->removeRoots(earlier - current); });
        raiseDataVersion();
    }
    if (!earlier.contains(current))
        runDiskScan();
}

void AppState::pruneDiskScan(const QSet<QString> &movedPaths)
{
    if (movedPaths.isEmpty())
        return;
    m_hasMovedDiskItems = true;
    QHash<QString, std::optional<quint64>> moved;
    const QHash<QString, quint64> sizes = diskScan() ? diskScan()->itemSizes() : QHash<QString, quint64>();
    for (const QString &path : movedPaths)
        moved.insert(path, sizes.contains(path) ? std::optional(sizes.value(path)) : std::nullopt);
    forgetMovedFromInsight(moved);
    if (!diskScan())
        return;
    diskScan.edit([&](std::optional<DiskScanResult> &scan) { scan->removePaths(movedPaths); });
    raiseDataVersion();
}
