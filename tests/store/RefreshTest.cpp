#include "kit/Child.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"

namespace {

struct Refresh : StoreFixture {
    const SnapshotScanResult shop{.projects = {MadeUp::project(u"shop"_s)}};
    const SnapshotScanResult blog{.projects = {MadeUp::project(u"blog"_s)}};

    /// Starts a full scan that has found `shop` and does not end yet, while the machine turns into `blog`.
    void startSlowScan()
    {
        setMachine(shop);
        fullScans.close();
        state().refresh();
        ASSERT_TRUE(waitUntil([this] { return fullScans.arrivals() == 1; }));
        setMachine(blog);
    }
};

} // namespace

TEST_F(Refresh, FindsRealWorkAndItsWebServer)
{
    const Workspace workspace;
    const auto tree = workspace.repository(u"shop"_s).mergedWorktree(u"checkout"_s);
    const Child server(u"node"_s, tree.path, {u"http"_s});
    useRealScans();
    state().settings.set(workspace.settings());
    scan();

    EXPECT_EQ(state().rows().size(), 2);
    EXPECT_EQ(state().runningRowCount(), 1);
    EXPECT_GT(state().totalOwnedMemory(), 0u);
    state().startUsageTickerIfNeeded();
    EXPECT_TRUE(waitUntil([&] { return state().webPorts().contains(server.port()) && state().systemPressure(); }));
}

TEST_F(Refresh, RunsOneScanAtATimeAndAnnouncesItsResultWhole)
{
    int announced = 0;
    QObject::connect(&state(), &AppState::changed, [&] { announced += state().lastRefresh().has_value(); });
    startSlowScan();
    state().refresh();
    EXPECT_TRUE(state().fullScanInProgress());
    fullScans.open();

    ASSERT_TRUE(waitUntil([&] { return announced > 0; }));
    EXPECT_EQ(state().snapshot(), shop);
    EXPECT_TRUE(state().lastFullScanAt());
    EXPECT_FALSE(state().isRefreshing());
    EXPECT_EQ(fullScans.arrivals(), 1);
}

TEST_F(Refresh, DropsAScanThatAnActionOvertookAndStillRunsTheActionsOwn)
{
    startSlowScan();
    state().holdMutation(u"Stop"_s).release();
    state().refresh();
    fullScans.open();

    ASSERT_TRUE(settle());
    EXPECT_EQ(state().snapshot(), blog);
    EXPECT_EQ(state().cpuSamples().size(), 1);
}

TEST_F(Refresh, ForChangedSettingsFollowsTheScanInFlight)
{
    startSlowScan();
    state().settings.edit([](AppSettings &settings) { settings.projectRoots = {u"/elsewhere"_s}; });
    state().refresh();
    fullScans.open();

    ASSERT_TRUE(settle());
    EXPECT_EQ(state().snapshot(), blog);
    EXPECT_EQ(state().cpuSamples().size(), 1);
}

TEST_F(Refresh, StartsNothingDuringAnAction)
{
    show(shop);
    auto guard = state().holdMutation(u"Stop"_s);
    state().refresh();
    state().refreshRuntime();
    EXPECT_FALSE(state().isRefreshing());

    guard.release();
    QCoro::waitFor(state().refreshUntilRuntimeSettles());
    ASSERT_TRUE(settle());
    EXPECT_EQ(fullScans.arrivals(), 1);
}

TEST_F(Refresh, AutomaticallyRescansTheRuntimeUntilAFullScanIsDue)
{
    show(shop);
    state().restartAutomaticRefresh();
    ASSERT_TRUE(waitUntil([this] { return runtimeScans.arrivals() > 25; }));
    EXPECT_EQ(fullScans.arrivals(), 0);
    EXPECT_EQ(state().cpuSamples().size(), 24);

    advance(299s);
    EXPECT_TRUE(waitUntil([this] { return fullScans.arrivals() == 1; }));

    state().settings.edit([](AppSettings &settings) { settings.refreshIntervalSeconds = 0; });
    state().restartAutomaticRefresh();
    EXPECT_FALSE(state().isAutomaticRefreshRunning());
}
