#include "base/Lists.h"
#include "model/UsageFigures.h"
#include "store/AppState.h"

namespace {

constexpr int cpuSampleLimit = 24;

} // namespace

QList<WorkspaceRow> AppState::rows() const
{
    return m_rows.get(
        verdictVersion(), dataVersion(), [this] { return workspaceRows(snapshot(), settings(), now()); },
        [this](QList<WorkspaceRow> &rows) { renewFigures(rows, snapshot()); });
}

int AppState::runningRowCount() const
{
    return summed(rows(), [](const WorkspaceRow &row) { return row.runtime.activeRuntimeCount() > 0 ? 1 : 0; });
}

double AppState::totalOwnedCPU() const
{
    return summed(projects(), &ProjectSnapshot::totalCPUPercent);
}

quint64 AppState::totalOwnedMemory() const
{
    return summed(projects(), &ProjectSnapshot::totalResidentMemoryBytes);
}

void AppState::apply(SnapshotScanResult result)
{
    snapshot.set(std::move(result));
    lastRefresh.set(now());
    raiseDataVersion();
    recordCPUSample();
    followListeningPorts();
    notifyHighCPUIfNeeded();
    notifyStaleRuntimeIfNeeded();
    reconcileDiskScanRoots();
    renewInsightUse();

    clearPhasesOfEndedProcesses();
    refreshLeftovers();
    clearSettledPhases();
    runPendingNotificationStop();
    renewMachineUse();
}

void AppState::applyFullScan(SnapshotScanResult result)
{
    ++m_fullScans;
    apply(std::move(result));
}

void AppState::raiseDataVersion()
{
    dataVersion.set(dataVersion() + 1);
    verdictVersion.set(verdictVersion() + 1);
    m_verdictsRenewedAt = now();
    // What the window would clean may have changed with it.
    followTrashChecks();
}

void AppState::recordCPUSample()
{
    cpuSamples.edit([this](QList<CPUSample> &samples) {
        samples.append({.at = now(), .value = totalOwnedCPU()});
        if (samples.size() > cpuSampleLimit)
            samples.removeFirst();
    });
}
