#include "kit/TestFiles.h"
#include "kit/store/StoreFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using Stage = AppState::SmartScanStage;

namespace {

/// A made-up machine with one finished worktree, and an executor that refuses everything.
class SmartScan : public StoreFixture
{
protected:
    SmartScan()
    {
        options.operations.cleanupOperation = [](const auto &...) { return MassActionStatus::failure(u"No."_s); };
        options.operations.diskScanOperation = [gate = diskScans](const auto &) {
            gate.pass();
            return DiskScanResult{.scannedAt = QDateTime::currentDateTimeUtc()};
        };
        setMachine({.projects = {shop}});
    }
    ~SmartScan() override { diskScans.open(); }

    bool reaches(Stage stage)
    {
        return waitUntil([&] { return state().smartScanStage() == stage; });
    }

    const Gate diskScans;
    const WorktreeSnapshot tree = MadeUp::mergedWorktree(u"done"_s);
    const ProjectSnapshot shop = MadeUp::project(u"shop"_s, {tree});
};

TEST_F(SmartScan, ScansAfterARunningScanAndShowsResultsBeforeTheDiskScanEnds)
{
    diskScans.close();
    state().smartScanSkippedCategories.set({CleanupCategory::worktrees});
    state().refresh();
    state().showSmartScanResults();
    EXPECT_EQ(state().smartScanStage(), Stage::scanning);

    ASSERT_TRUE(reaches(Stage::results));
    EXPECT_EQ(fullScans.arrivals(), 2);
    EXPECT_TRUE(state().isDiskScanning());
    EXPECT_THAT(state().smartScanSelection(state().cleanupPlan()), ElementsAre(u"remove:"_s + tree.path));

    diskScans.open();
    for (const auto &[wait, expectedDiskScans] : {std::pair(20min, 1), std::pair(11min, 2)}) {
        advance(wait);
        state().startSmartScan();
        ASSERT_TRUE(reaches(Stage::results) && waitUntil([&] { return !state().isDiskScanning(); }));
        EXPECT_EQ(diskScans.arrivals(), expectedDiskScans);
    }
    quit();
    EXPECT_TRUE(state().smartScanHistory().lastScanAt);
}

TEST_F(SmartScan, ACancelledScanLeavesNoTraceAndDoesNotFinishALaterOne)
{
    fullScans.close();
    state().startSmartScan();
    state().cancelSmartScan();
    EXPECT_EQ(state().smartScanStage(), Stage::ready);
    EXPECT_FALSE(state().smartScanHistory().lastScanAt);

    state().startSmartScan();
    fullScans.open();
    ASSERT_TRUE(reaches(Stage::results));
    EXPECT_EQ(fullScans.arrivals(), 2);
    EXPECT_FALSE(state().isRefreshing());
}

TEST_F(SmartScan, ACleanWithoutASuccessLeavesTheHistoryAlone)
{
    scan();
    state().showSmartScanResults();
    EXPECT_FALSE(state().isRefreshing());
    state().smartScanSkippedCategories.set({CleanupCategory::worktrees});
    state().startSmartClean();
    EXPECT_EQ(state().smartScanStage(), Stage::results);

    state().smartScanSkippedCategories.set({});
    state().startSmartClean();
    state().startSmartScan();
    EXPECT_EQ(state().smartScanStage(), Stage::cleaning);
    ASSERT_TRUE(reaches(Stage::done));
    EXPECT_EQ(state().smartScanReport()->skipped.size(), 1);
    EXPECT_EQ(state().smartScanHistory(), SmartScanHistory());

    state().finishSmartScan();
    EXPECT_FALSE(state().smartScanReport() || state().massCleanupRun());
    ASSERT_TRUE(settle());
    advance(61s);
    state().showSmartScanResults();
    EXPECT_TRUE(state().isRefreshing());
}

TEST_F(SmartScan, ARunRenewsItsEvidenceAfterAStopAndBeforeEachUncheckedMove)
{
    options.runtimeEvidenceMaxAge = 1h;
    options.operations.cleanupOperation = [full = fullScans, runtime = runtimeScans](const auto &...) {
        return MassActionStatus::failure(u"%1 full, %2 runtime"_s.arg(full.arrivals()).arg(runtime.arrivals()));
    };
    using namespace MassAction;
    ASSERT_TRUE(state().startMassCleanup({{u"disk"_s, TrashDiskItem{}},
                                          {u"archive"_s, ArchiveProject{}},
                                          {u"trash"_s, TrashWorktree{}},
                                          {u"remove"_s, RemoveWorktree{}},
                                          {u"record"_s, PruneRecord{}},
                                          {u"stop"_s, StopRuntime{}}}));
    ASSERT_TRUE(settle());

    const MassCleanupRun run = state().massCleanupRun().value();
    EXPECT_TRUE(run.finished);
    EXPECT_THAT(
        mapped(run.items, [&](const MassActionItem &item) { return item.id + u": "_s + run.statuses[item.id].text; }),
        ElementsAre("stop: 1 full, 0 runtime", "record: 1 full, 1 runtime", "trash: 2 full, 1 runtime",
                    "remove: 2 full, 1 runtime", "archive: 3 full, 1 runtime",
                    "disk: There is no disk scan to check this against. Scan again first."));
}

TEST_F(SmartScan, ThePlanFollowsItsSourcesAndLooksForKeepMarkersOncePerFullScan)
{
    scan();
    const CleanupPlan first = state().cleanupPlan();
    EXPECT_TRUE(state().cleanupPlan().items.isSharedWith(first.items));

    writeFile(tree.path + u"/.tessarune-keep"_s);
    publish(state().leftovers, LeftoversReport{.simulators = {{.udid = u"A"_s}}});
    EXPECT_THAT(mapped(state().cleanupPlan().items, &CleanupPlanItem::path), ElementsAre("A", tree.path));

    advance(1s);
    scan();
    EXPECT_THAT(state().cleanupPlan().itemsIn(CleanupCategory::worktrees), IsEmpty());
}

} // namespace
