#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/disk/DiskScreen.h"

namespace {

/// The Disk page over real repositories, with the real scans of the workspace and of the disk.
class RealDiskReport : public StoreFixture
{
protected:
    void start()
    {
        useRealScans();
        state().settings.set(workspace.settings());
        scan();
        state().runDiskScan();
        ASSERT_TRUE(waitUntil(
            [&] { return !state().isDiskScanning() && state().diskInsight() && !state().isDiskInsightScanning(); }));
    }

    /// Git leaves the name out of every status of the repository's worktrees.
    void ignoreEverywhere(const QString &name)
    {
        ignored << name;
        shop.git({u"config"_s, u"core.excludesFile"_s,
                  writeFile(Sandbox::home() + u"/ignored"_s, ignored.join(u'\n').toUtf8())});
    }

    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout done = shop.mergedWorktree(u"done"_s);
    QStringList ignored;
};

} // namespace

TEST_F(RealDiskReport, AWorktreeThatGainedAKeepFileIsNoLongerCalledSafeAfterTheNextScan)
{
    // The report shows above what the disk scan found: a cache that Git ignores and that weighs something.
    ignoreEverywhere(u"node_modules"_s);
    shop.write(u"node_modules/.package-lock.json"_s, QByteArray(2 << 20, 'x'));
    start();
    PageHost<DiskScreen> window(state());
    ASSERT_TRUE(waitUntil([&] { return showsText(&window, u"1 merged, clean worktree"_s); }));

    // Git does not see the file, so the worktree is as clean and as cleanable as before. Only the move would refuse.
    ignoreEverywhere(u".tessarune-keep"_s);
    done.write(u".tessarune-keep"_s);
    scan();

    EXPECT_TRUE(waitUntil([&] { return showsText(&window, u"No merged worktree is fully clean"_s); }));
    EXPECT_FALSE(showsText(&window, u"merged, clean worktree"_s));
    EXPECT_EQ(state().diskInsight()->safeToRemove().size(), 0);
    EXPECT_EQ(state().diskInsight()->worktreeAt(done.path)->keptBecause,
              u"A .tessarune-keep file keeps this project from being cleaned."_s);
}

TEST_F(RealDiskReport, SmartScanOffersNoWorktreeThatTheMoveWouldRefuse)
{
    const Checkout edited = shop.mergedWorktree(u"edited"_s);
    start();
    const auto plannedWorktrees = [&] {
        return mapped(
            filtered(state().cleanupPlan().items,
                     [](const CleanupPlanItem &item) { return item.source == CleanupPlanItem::Source::worktree; }),
            &CleanupPlanItem::path);
    };
    ASSERT_THAT(plannedWorktrees(), testing::UnorderedElementsAre(done.path, edited.path));

    // Git's status shows nothing of an edit to a file that it was told to overlook, so only the checks find it.
    edited.git({u"update-index"_s, u"--skip-worktree"_s, u"README.md"_s});
    edited.write(u"README.md"_s, "an edit that no commit holds\n");
    scan();

    ASSERT_TRUE(waitUntil([&] { return state().diskInsight()->worktreeAt(edited.path)->keptBecause.has_value(); }));
    EXPECT_THAT(plannedWorktrees(), testing::ElementsAre(done.path));
    // The Worktrees page counts what Smart Scan offers.
    EXPECT_EQ(state().offeredWorktreePaths(), QSet<QString>{done.path});
}
