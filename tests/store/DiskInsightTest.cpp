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
