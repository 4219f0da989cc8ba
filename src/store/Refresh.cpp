#include "base/Log.h"
#include "store/AppState.h"

void AppState::refresh()
{
    if (!isMutationInProgress() && !isRefreshing()) {
        runFullScan();
        return;
    }
    if (m_lastScanSettings && !m_lastScanSettings->scansAlike(settings())) {
        ++m_scanGeneration;
        m_owesFullScan = true;
    }
    // A scan whose result will be dropped cannot stand in for the one that is asked for.
    if (!isMutationInProgress() && m_refreshGeneration != m_scanGeneration)
        m_owesFullScan = true;
}

void AppState::refreshRuntime()
{
    if (isMutationInProgress() || isRefreshing())
        return;
    if (m_owesFullScan)
        runFullScan();
    else if (knowsAnyRuntimeOwner())
        runRuntimeScan();
}

QCoro::Task<> AppState::refreshUntilRuntimeSettles()
{
    refresh();
    for (const auto delay : std::as_const(m_options.followUpScanDelays)) {
        co_await sleep(delay);
        refresh();
    }
}

void AppState::restartAutomaticRefresh()
{
    m_refreshTimer.stop();
    m_refreshTimer.disconnect(this);
    const qint64 interval = settings().refreshIntervalSeconds;
    if (interval < 1)
        return;

    m_refreshTimer.callOnTimeout(this, [this, interval] {
        const auto age = lastFullScanAt() ? lastFullScanAt()->secsTo(now()) : interval;
        // The age is negative after the clock was set back.
        if (age >= interval - 1 || age < 0)
            refresh();
        else
            refreshRuntime();
    });
    const auto longest = m_options.longestRefreshTick;
    const bool isShorter = std::chrono::seconds(interval) < std::chrono::ceil<std::chrono::seconds>(longest);
    m_refreshTimer.start(isShorter ? std::chrono::seconds(interval) : longest);
}

QCoro::Task<SnapshotScanResult> AppState::freshScan(AppSettings scanSettings)
{
    SnapshotScanResult scan = co_await background(m_operations.scanOperation, std::move(scanSettings));
    markFailedStackStops(scan);
    co_return scan;
}

QCoro::Task<SnapshotScanResult> AppState::freshRuntimeScan(SnapshotScanResult earlier)
{
    SnapshotScanResult scan = co_await background(m_operations.runtimeScanOperation, std::move(earlier));
    markFailedStackStops(scan);
    co_return scan;
}

QCoro::Task<> AppState::runFullScan()
{
    m_refreshGeneration = ++m_scanGeneration;
    m_lastScanSettings = settings();
    m_owesFullScan = false;
    clearProbeBackOff();
    fullScanInProgress.set(true);
    Log::info(u"scan started (roots: %1)"_s.arg(settings().projectRoots.join(u", ")));

    SnapshotScanResult result = co_await freshScan(settings());
    if (m_refreshGeneration == m_scanGeneration) {
        applyFullScan(std::move(result));
        lastFullScanAt.set(now());
    }
    finishRefresh();
}

QCoro::Task<> AppState::runRuntimeScan()
{
    m_refreshGeneration = ++m_scanGeneration;
    SnapshotScanResult result = co_await freshRuntimeScan(snapshot());
    if (m_refreshGeneration == m_scanGeneration)
        apply(std::move(result));
    finishRefresh();
}

void AppState::finishRefresh()
{
    m_refreshGeneration.reset();
    fullScanInProgress.set(false);
    if (m_owesFullScan)
        refresh();
}
