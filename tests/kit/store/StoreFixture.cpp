#include "kit/store/StoreFixture.h"

namespace {

auto madeUpScan(const StoreFixture::Machine &machine, const Gate &gate)
{
    return [machine, gate](const auto &...) {
        SnapshotScanResult found = machine->value();
        gate.pass();
        return found;
    };
}

} // namespace

StoreFixture::StoreFixture()
{
    host.desktop = desktop;
    // The machine's own containers are not ours to see.
    host.programs.candidates[Tool::docker] = {};

    options.runtimeSettleDelay = 5ms;
    options.followUpScanDelays = {};
    options.usageInterval = 5ms;
    options.longestRefreshTick = 5ms;
    options.clock = [this] { return QDateTime::currentDateTimeUtc().addDuration(m_clockOffset); };

    options.operations.scanOperation = madeUpScan(machine, fullScans);
    options.operations.runtimeScanOperation = madeUpScan(machine, runtimeScans);
    options.operations.usageOperation = [scan = madeUpScan(machine, usageScans)](const auto &...) {
        return UsageRefresh{scan()};
    };
    options.operations.webSchemeOperation = [](int) { return std::nullopt; };
    options.operations.leftoversOperation = [](const QDateTime &) { return std::nullopt; };
    options.operations.machineUseOperation = [] { return MachineUse(); };
    // Made-up worktrees have no folder to walk: the checks of the move keep none of them.
    options.operations.trashCheckOperation = [](const QList<WorkspaceRow> &, const QStringList &paths) {
        TrashVerdicts verdicts;
        for (const QString &path : paths)
            verdicts.insert(path, std::nullopt);
        return verdicts;
    };
}

StoreFixture::~StoreFixture()
{
    for (const Gate &gate : {fullScans, runtimeScans, usageScans})
        gate.open();
    quit();
}

AppState &StoreFixture::state()
{
    if (!m_state)
        m_state = std::make_unique<AppState>(host, options);
    return *m_state;
}

void StoreFixture::useRealScans()
{
    options.operations.scanOperation = nullptr;
    options.operations.runtimeScanOperation = nullptr;
    options.operations.usageOperation = nullptr;
    options.operations.webSchemeOperation = nullptr;
    options.operations.leftoversOperation = nullptr;
    options.operations.machineUseOperation = nullptr;
    options.operations.trashCheckOperation = nullptr;
}

void StoreFixture::setMachine(const SnapshotScanResult &found) const
{
    machine->with([&](SnapshotScanResult &current) { current = found; });
}

void StoreFixture::show(const SnapshotScanResult &found)
{
    setMachine(found);
    state().machineUse.set(state().m_operations.machineUseOperation());
    state().apply(found);
    state().lastFullScanAt.set(state().now());
    // At once as well, where the store would ask them in the background.
    const QStringList unchecked = state().uncheckedWorktrees();
    state().m_trashVerdicts.insert(state().m_operations.trashCheckOperation(state().rows(), unchecked));
}

void StoreFixture::scan()
{
    ASSERT_TRUE(settle());
    state().refresh();
    ASSERT_TRUE(settle());
}

void StoreFixture::tickUsage()
{
    QCoro::waitFor(state().tickUsage());
}

bool StoreFixture::settle()
{
    return waitUntil(
        [this] { return !state().isMutationInProgress() && !state().isRefreshing() && !state().isCheckingTrash(); });
}

ActionMessage StoreFixture::takeMessage()
{
    EXPECT_TRUE(waitUntil([this] { return state().actionMessage().has_value(); }));
    ActionMessage message = state().actionMessage().value_or(ActionMessage());
    state().actionMessage.set(std::nullopt);
    return message;
}
