#include "cleanup/CleanupPlan.h"

#include "SuggestionsFixture.h"
#include "disk/AgentKey.h"
#include "disk/DiskScanResult.h"

using testing::ElementsAre;

namespace {

class Plan : public SuggestionsFixture
{
protected:
    CleanupPlan plan() const
    {
        return CleanupPlan::make(CleanupTriage::make(rows(), settings), protectedWorktrees, disk, grader(), leftovers,
                                 now);
    }

    QSet<QString> protectedWorktrees;
    DiskScanResult disk;
    LeftoversReport leftovers;
};

TEST_F(Plan, OffersFinishedWorkAndOldLeftoversWithTheirReasons)
{
    const auto serving = MadeUp::mergedWorktree(u"serving"_s);
    const auto done = MadeUp::mergedWorktree(u"done"_s);
    const auto kept = MadeUp::mergedWorktree(u"kept"_s);
    auto broken = MadeUp::worktree(u"broken"_s);
    broken.isPrunable = true;
    broken.pathExists = false;
    ProjectSnapshot shop = MadeUp::project(u"shop"_s, {done, broken, serving, kept});
    shop.listeners = {MadeUp::server(41, 3000, serving.path), MadeUp::server(42, 3001, serving.path)};
    shop.containers = {MadeUp::container(u"db"_s, u"db"_s, serving.path),
                       MadeUp::container(u"web"_s, u"app"_s, serving.path)};
    snapshot.projects = {shop};
    protectedWorktrees = {kept.path};
    disk.rootSizes = {{done.path, 500}};
    leftovers.orphans = {{.pid = 7, .workingDirectory = u"/srv/site"_s, .startedAt = ago(1h)},
                         {.pid = 8, .startedAt = ago(1h - 1s)},
                         {.pid = 9}};
    leftovers.idleChats = {{.pid = 10}};
    leftovers.simulators = {{.udid = u"A"_s, .lastUsedAt = ago(day)},
                            {.udid = u"B"_s},
                            {.udid = u"C"_s, .lastUsedAt = ago(day - 1s)},
                            {.udid = u"D"_s, .inUse = u"It is busy"_s}};

    const CleanupPlan made = plan();
    const QStringList ids = mapped(made.items, &CleanupPlanItem::id);
    EXPECT_THAT(ids,
                ElementsAre(u"stop:"_s + serving.path, "leftover:pid:7", "leftover:sim:A", "leftover:sim:B",
                            u"prune:"_s + broken.path, u"remove:"_s + done.path));
    const auto steps = made.actionItems({ids.begin(), ids.end()});
    EXPECT_THAT(mapped(steps, &MassActionItem::subtitle),
                ElementsAre("shop · Merged and pushed, but the db stack, the web stack and 1 more still runs.",
                            "site · Its chat or terminal is gone and nothing manages it. It started 1h ago.",
                            "Booted, last used 1d ago. Shutting down keeps its apps and data.",
                            "Booted and not in use. Shutting down keeps its apps and data.",
                            "shop · The folder is gone. Only Git's record is left.",
                            "shop · Merged into origin/main, pushed and clean. Idle 3d."));
    EXPECT_EQ(steps.last().kind, MassActionKind(MassAction::RemoveWorktree{shop.id(), done.path, done.head}));
    EXPECT_EQ(steps.last().bytes, 500u);

    // Git also loses track of a folder that another took the place of.
    snapshot.projects[0].worktrees[2].pathExists = true;
    EXPECT_EQ(plan().items[4].reason,
              u"Git has lost track of its folder. Nothing is removed while a folder is at its path."_s);
    EXPECT_EQ(made.memoryBytes({ids.first()}), shop.totalResidentMemoryBytes());
}

TEST_F(Plan, PlansOnlyTheStopsThatACleanCanDoAndLeavesTheRestToTheUserWithTheirCommand)
{
    const auto lone = MadeUp::mergedWorktree(u"lone"_s);
    const auto mixed = MadeUp::mergedWorktree(u"mixed"_s);
    ProjectSnapshot shop = MadeUp::project(u"shop"_s, {lone, mixed});
    shop.listeners = {MadeUp::server(41, 3000, mixed.path)};
    shop.containers = {MadeUp::container({}, u"lone-db"_s, lone.path), MadeUp::container({}, u"cache"_s, mixed.path)};
    shop.containers[0].id = u"a1"_s;
    shop.containers[0].name = u"lone-db"_s;
    shop.containers[1].name = u"cache"_s;
    snapshot.projects = {shop};

    const CleanupPlan made = plan();
    EXPECT_THAT(mapped(made.items, &CleanupPlanItem::id), ElementsAre(u"stop:"_s + mixed.path));
    EXPECT_EQ(made.items[0].reason, u"Merged and pushed, but node still runs."_s);
    EXPECT_EQ(made.items[0].memoryBytes, shop.listeners[0].residentMemoryBytes);
    EXPECT_THAT(made.byHand,
                ElementsAre(CleanupHandStep{u"by-hand:a1"_s, u"lone-db"_s, u"shop › lone"_s,
                                            u"The container lone-db is not part of a Compose stack, so it must be "
                                            "stopped by hand: docker stop lone-db"_s,
                                            u"docker stop lone-db"_s},
                            testing::Field(&CleanupHandStep::command, u"docker stop cache"_s)));

    // A usage tick renews the figures of what a clean stops.
    snapshot.projects[0].listeners[0].residentMemoryBytes = 7;
    CleanupPlan renewed = made;
    renewed.renewFigures(CleanupTriage::make(rows(), settings));
    EXPECT_EQ(renewed.items, plan().items);
}

TEST_F(Plan, OffersEachSafeDiskItemOnceUnlessItGoesWithItsWorktree)
{
    const auto done = MadeUp::mergedWorktree(u"a"_s);
    const auto open = MadeUp::worktree(u"ab"_s);
    snapshot.projects = {MadeUp::project(u"shop"_s, {done, open})};
    snapshot.unownedListeners = {MadeUp::agentChat(7, u"/srv/live"_s)};
    disk.caches = {{.path = done.path + u"/target"_s, .name = u"in a"_s, .rootPath = done.path},
                   {.path = open.path + u"/target"_s, .name = u"in ab"_s, .rootPath = open.path},
                   {.path = open.path + u"/node_modules"_s, .name = u"recent"_s, .rootPath = open.path}};
    disk.agentSpaces = {{.path = u"/tmp/1"_s, .title = u"scratch"_s, .matchPath = agentKey(open.path)},
                        {.path = u"/tmp/2"_s, .title = u"live"_s, .matchPath = u"-srv-live"_s}};
    disk.artifacts = {{.path = u"/w/shot.png"_s, .name = u"shot"_s, .modifiedAt = ago(9 * day), .likelyAgent = true}};
    disk.toolCaches = {{.path = u"/tmp/1"_s, .title = u"again"_s},
                       {.path = u"/cache/npm"_s, .title = u"npm"_s},
                       {.path = u"docker"_s, .title = u"Docker"_s, .kind = ToolCacheItem::Kind::info}};

    using enum CleanupPlanItem::Source;
    const auto items = plan().itemsIn(CleanupCategory::disk);
    ASSERT_THAT(mapped(items, &CleanupPlanItem::title), ElementsAre("in ab", "scratch", "shot", "npm"));
    EXPECT_THAT(mapped(items, &CleanupPlanItem::source), ElementsAre(cache, agentSpace, artifact, toolStorage));
    EXPECT_EQ(items[1].project, u"shop"_s);
}

TEST_F(Plan, CountsAnItemInsideAnotherSelectedOneOnce)
{
    const CleanupPlan made{.items = {{.id = u"outer"_s, .bytes = 100, .path = u"/w/a"_s},
                                     {.id = u"inner"_s, .bytes = 40, .path = u"/w/a/x"_s},
                                     {.id = u"beside"_s, .bytes = 5, .path = u"/w/ab"_s},
                                     {.id = u"server"_s, .path = u"/w"_s}}};
    EXPECT_EQ(made.bytes({u"outer"_s, u"inner"_s, u"beside"_s, u"server"_s}), 105u);
    EXPECT_EQ(made.bytes({u"inner"_s, u"unknown"_s}), 40u);
}

} // namespace
