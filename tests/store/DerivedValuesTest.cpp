#include "kit/store/StoreFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;

constexpr quint64 muchMemory = quint64(3) << 30;

class DerivedValues : public StoreFixture
{
protected:
    DerivedValues()
    {
        messy.isDirty = true;
        messy.dirtyFileCount = 1;
        fresh.lastActivity = state().now().addDuration(-24h + 30min);
        shop.listeners = {MadeUp::server(11, 3000, done.path), MadeUp::server(12, 3001, messy.path)};
        shop.worktrees << done << messy << fresh;
        shop.containers = {MadeUp::container(u"shop"_s, u"db"_s, u"/elsewhere"_s)};
        show({{blog, shop}});
        state().cleanupPlan();
    }

    void tick()
    {
        setMachine({{blog, shop}});
        tickUsage();
    }

    const WorktreeSnapshot done = MadeUp::mergedWorktree(u"done"_s);
    WorktreeSnapshot messy = MadeUp::mergedWorktree(u"messy"_s);
    WorktreeSnapshot fresh = MadeUp::mergedWorktree(u"fresh"_s);
    const ProjectSnapshot blog = MadeUp::project(u"blog"_s);
    ProjectSnapshot shop = MadeUp::project(u"shop"_s);
};

TEST_F(DerivedValues, TakeNewFiguresWithoutBeingMadeAgain)
{
    const quint64 version = state().verdictVersion();
    for (ProcessListener &process : shop.listeners) {
        process.residentMemoryBytes = muchMemory;
        process.state = u"R"_s;
        process.nice = lowPriorityNice;
    }
    shop.containers.first().cpuPercent = 55;
    tick();

    EXPECT_EQ(state().verdictVersion(), version);
    const QList<WorkspaceRow> expected = workspaceRows(state().snapshot(), state().settings(), state().now());
    EXPECT_EQ(mapped(state().rows(), &WorkspaceRow::runtime), mapped(expected, &WorkspaceRow::runtime));
    EXPECT_EQ(mapped(state().rows(), &WorkspaceRow::project), mapped(expected, &WorkspaceRow::project));
    EXPECT_EQ(state().triage().stale.at(0).runtime.totalResidentMemoryBytes(), muchMemory);
    EXPECT_EQ(state().cleanupPlan().items.at(0).memoryBytes, muchMemory);
    EXPECT_EQ(state().cleanupPlan().decisionRows.at(0).runtime.totalResidentMemoryBytes(), muchMemory);
}

TEST_F(DerivedValues, FollowAPauseAndAStoppedContainerAtOnce)
{
    shop.listeners.first().state = u"T"_s;
    tick();
    EXPECT_THAT(state().triage().stale, IsEmpty());
    EXPECT_THAT(state().cleanupPlan().items, IsEmpty());

    ASSERT_FALSE(state().rows().last().worktree);
    shop.containers.first().state = u"exited"_s;
    tick();
    EXPECT_TRUE(state().rows().last().worktree);
}

TEST_F(DerivedValues, FollowTheClockBothWaysWithoutAScan)
{
    advance(1h);
    tick();
    EXPECT_THAT(mapped(state().triage().safe, &WorkspaceRow::path), ElementsAre(fresh.path));

    advance(-2h);
    tick();
    EXPECT_THAT(state().triage().safe, IsEmpty());
}

} // namespace
