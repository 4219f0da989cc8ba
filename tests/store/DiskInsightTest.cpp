#include "disk/insight/ReportFile.h"
#include "kit/store/StoreFixture.h"

class DiskInsightInStore : public StoreFixture
{
};

TEST_F(DiskInsightInStore, FollowsEachDiskScanWithItsSizesAndIsThereAfterARestart)
{
    const auto project = MadeUp::project(u"shop"_s);
    const Gate insightScans;
    options.operations.diskScanOperation = [root = project.rootPath,
                                            size = std::make_shared<quint64>()](const DiskScanRequest &) {
        return DiskScanResult{.rootSizes = {{root, ++*size}}};
    };
    options.operations.diskInsightOperation = [insightScans, host = host](const DiskInsightScanner::Request &request) {
        insightScans.pass();
        return DiskInsightScanner::scan(host, request);
    };
    const auto scanDisk = [&] {
        state().runDiskScan();
        ASSERT_TRUE(waitUntil([&] { return !state().isDiskScanning(); }));
    };
    scanDisk();
    EXPECT_FALSE(state().isDiskInsightScanning()) << "there is no project yet";

    insightScans.close();
    show({.projects = {project}});
    scanDisk();
    scanDisk();
    EXPECT_TRUE(state().isDiskInsightScanning());
    EXPECT_FALSE(state().diskInsight());
    insightScans.open();
    ASSERT_TRUE(waitUntil([&] { return !state().isDiskInsightScanning(); }));

    EXPECT_EQ(state().diskInsight().value().worktreeAt(project.rootPath)->bytes, 3);
    quit();
    EXPECT_EQ(state().diskInsight().value().worktreeAt(project.rootPath)->bytes, 3);
}

TEST_F(DiskInsightInStore, CallsSafeOnlyWhatTheWindowWouldStillCleanAndNothingOfAReportFromBefore)
{
    ProjectSnapshot shop = MadeUp::project(u"shop"_s);
    const WorktreeSnapshot done = MadeUp::mergedWorktree(u"done"_s);
    shop.worktrees << done;
    const DiskInsightReport passed{.scannedAt = QDateTime::currentDateTimeUtc(),
                                   .worktrees = {{.path = done.path,
                                                  .mergedInto = u"origin/main"_s,
                                                  .modifiedCount = 0,
                                                  .untrackedCount = 0,
                                                  .unpushedCount = 0,
                                                  .passedTrashChecks = true}}};
    options.operations.diskScanOperation = [](const DiskScanRequest &) { return DiskScanResult{}; };
    options.operations.diskInsightOperation = [passed](const DiskInsightScanner::Request &) { return passed; };
    show({.projects = {shop}});
    ASSERT_EQ(state().triage().safe.size(), 1);
    state().runDiskScan();
    ASSERT_TRUE(waitUntil([&] { return state().diskInsight() && !state().isDiskInsightScanning(); }));
    ASSERT_EQ(state().diskInsight().value().safeToRemove().size(), 1);

    // The window no longer offers it, so neither does the report, before its checks have been asked again.
    state().ignoreCleanupTarget(done.path);
    EXPECT_THAT(state().diskInsight()->safeToRemove(), testing::IsEmpty());

    // A saved report's verdicts are of a run that is over.
    saveReport(passed, state().supportFile(u"disk-insight.json"_s).section(u'/', 0, -2));
    quit();
    EXPECT_EQ(state().diskInsight().value().worktrees.size(), 1);
    EXPECT_THAT(state().diskInsight().value().safeToRemove(), testing::IsEmpty());
}
