#include "base/Files.h"
#include "base/Log.h"
#include "model/UsageFigures.h"
#include "store/AppState.h"

namespace {

/// Docker needs seconds to measure its containers, so it is asked only on every third tick.
constexpr int ticksPerContainerSample = 3;
constexpr int ticksPerHygieneSave = 30;
constexpr double percentPerCore = 100;
/// Ages are counted in minutes. Time alone never makes anything less safe, so a verdict may wait that long for it.
constexpr std::chrono::seconds verdictLifetime = 1min;

HygieneDay hygieneSample(const AppState &state, std::chrono::duration<double, std::ratio<60>> duration)
{
    QSet<int> chats;
    QSet<int> spawned;
    for (const ProcessListener &listener : state.snapshot().allListeners()) {
        if (listener.isAgentChat())
            chats << listener.pid;
        else if (!listener.agentChat.isEmpty())
            spawned << listener.pid;
    }
    const double staleCPU = summed(filtered(state.rows(), &WorkspaceRow::isFinishedButRunning),
                                   [](const WorkspaceRow &row) { return row.runtime.totalCPUPercent(); });
    return {
        .day = state.now().toLocalTime().date(),
        .agentChatPeak = int(chats.size()),
        .spawnPeak = int(spawned.size()),
        .runningPeak = state.runningRowCount(),
        .staleCPUCoreMinutes = staleCPU / percentPerCore * duration.count(),
    };
}

} // namespace

void AppState::startUsageTickerIfNeeded()
{
    if (m_usageTimer.isActive())
        return;
    m_usageTimer.callOnTimeout(this, [this] { tickUsage(); });
    m_usageTimer.start(m_options.usageInterval);
}

QCoro::Task<> AppState::tickUsage()
{
    const bool isBusy = isMutationInProgress() || fullScanInProgress() || !runtimeActionScopes().isEmpty();
    if (m_isSamplingUsage || isBusy || !knowsAnyRuntimeOwner())
        co_return;

    using enum SnapshotScanner::ContainerUsage;
    const auto containers = m_usageTickCount++ % ticksPerContainerSample == 0 ? measure : keep;
    const quint64 generation = m_scanGeneration;
    const SnapshotScanResult earlier = snapshot();

    m_isSamplingUsage = true;
    UsageRefresh usage = co_await background(m_operations.usageOperation, earlier, containers);
    m_isSamplingUsage = false;

    // The figures belong to the processes of `earlier`, and must not bring them back over a newer scan.
    if (generation == m_scanGeneration && earlier == snapshot())
        applyUsage(std::move(usage));
    recordHygiene();
}

void AppState::applyUsage(UsageRefresh usage)
{
    auto &[refreshed, pressure] = usage;
    // The age is negative after the clock was set back.
    const qint64 age = m_verdictsRenewedAt.secsTo(now());
    const bool verdictsStand = age >= 0 && age < verdictLifetime.count() && differOnlyInFigures(snapshot(), refreshed);
    snapshot.set(std::move(refreshed));
    systemPressure.set(std::move(pressure));
    if (verdictsStand)
        dataVersion.set(dataVersion() + 1);
    else
        raiseDataVersion();
}

void AppState::recordHygiene()
{
    hygieneLog.edit([this](HygieneLog &log) { log.record(hygieneSample(*this, m_options.usageInterval)); });
    if (m_usageTickCount % ticksPerHygieneSave != 0)
        return;
    background([path = supportFile(HygieneLog::fileName), contents = hygieneLog().encode()] {
        if (const Result<> written = writeFileAtomically(path, contents); !written)
            Log::warn(u"the hygiene log could not be saved: "_s + written.error());
    });
}
