#include "SuggestionsFixture.h"
#include "disk/AgentKey.h"
#include "scan/ProcessFootprint.h"

void PrintTo(const DiskVerdict &verdict, std::ostream *out)
{
    *out << int(verdict.grade) << ' ' << verdict.reason;
}

namespace {

class Grader : public SuggestionsFixture
{
protected:
    Grader() { snapshot.projects = {MadeUp::project(u"my_app.v2"_s)}; }

    ProjectSnapshot &project() { return snapshot.projects[0]; }
    CacheDirItem cache(const QString &name)
    {
        return {.path = project().rootPath + u'/' + name, .rootPath = project().rootPath};
    }
    ArtifactItem agentOutput(std::chrono::seconds age)
    {
        return {.rootPath = project().rootPath, .modifiedAt = ago(age), .likelyAgent = true};
    }

    const ToolCacheItem editorCache{
        .tool = u"Editor"_s, .detail = u"It comes back."_s, .owners = {u"com.example.Editor"_s, u"node"_s}};
};

TEST_F(Grader, ACacheIsSafeOnceItsProjectHasBeenQuietLongEnough)
{
    using Age = std::optional<std::chrono::seconds>;
    const QString rule = u" Installed packages stay until a project is quiet for 30 days."_s;
    const std::tuple<QString, Age, Age, DiskVerdict> cases[]{
        {u"node_modules"_s,
         30 * day,
         {},
         DiskVerdict::safe(u"Quiet for 30d, nothing running. The next install brings it back."_s)},
        {u"node_modules"_s, 30 * day - 1min, 90 * day, DiskVerdict::review(u"Last used 30d ago."_s + rule)},
        {u"web/.venv"_s, 90 * day, 2h, DiskVerdict::review(u"Last used 2h ago."_s + rule)},
        {u"vendor"_s, {}, {}, DiskVerdict::review(u"Velk Zeduv can't tell when this project was last used."_s + rule)},
        {u"target"_s, day, 1min,
         DiskVerdict::safe(u"Idle 1d, nothing running. The next install or build makes it again."_s)},
        {u"target"_s,
         day - 1min,
         {},
         DiskVerdict::review(u"You worked here 24h ago. You would just rebuild it soon."_s)},
        {u"target"_s,
         {},
         {},
         DiskVerdict::safe(u"Long idle, nothing running. The next install or build makes it again."_s)},
    };
    const auto dated = [&](Age age) { return age ? std::optional(ago(*age)) : std::nullopt; };
    for (const auto &[name, gitIdle, ownIdle, expected] : cases) {
        project().worktrees[0].lastActivity = dated(gitIdle);
        CacheDirItem item = cache(name);
        item.lastActivityAt = dated(ownIdle);
        EXPECT_EQ(grader().verdict(item), expected);
    }
    EXPECT_THAT(grader().verdict(CacheDirItem{.rootPath = u"/unknown"_s}).reason, Says("not in the latest scan"));
}

TEST_F(Grader, OnlyWeekOldAgentOutputIsSafeAmongUntrackedFiles)
{
    ArtifactItem own = agentOutput(90 * day);
    own.likelyAgent = false;

    EXPECT_TRUE(grader().verdict(agentOutput(7 * day)).isSafe());
    EXPECT_THAT(grader().verdict(agentOutput(7 * day - 1s)).reason, Says("Recent enough"));
    EXPECT_THAT(grader().verdict(own).reason, Says("Make sure it isn't yours"));
    EXPECT_EQ(grader().verdict(OlderVersionItem{.keptName = u"logo-v2.png"_s, .keptModifiedAt = ago(3h)}),
              DiskVerdict::review(u"Looks like an older copy of logo-v2.png, which is 3h old. That one stays."_s));
}

TEST_F(Grader, AnythingAtWorkInTheRootMakesItsItemsInUse)
{
    const auto expectAll = [&](const QString &reason) {
        EXPECT_EQ(grader().verdict(cache(u"target"_s)), DiskVerdict::inUse(reason));
        EXPECT_EQ(grader().verdict(agentOutput(90 * day)), DiskVerdict::inUse(reason));
        EXPECT_EQ(grader().verdict(OlderVersionItem{.rootPath = project().rootPath}), DiskVerdict::inUse(reason));
    };
    use = MachineUse::of({},
                         {{{1, u"neighbour"_s, project().rootPath + u"-old"_s},
                           {2, u"cargo"_s, project().rootPath + u"/crates/core"_s},
                           {3, u"bash"_s, project().rootPath}}});
    expectAll(u"cargo is running from this project right now. Quit it first."_s);

    project().containers = {MadeUp::container(u"web"_s, u"db"_s, project().rootPath)};
    project().containers[0].state = u"paused"_s;
    expectAll(u"Something is running in this worktree. Stop it first."_s);

    // A project without a worktree, a bare repository, is a root of the disk scan too.
    project().containers.clear();
    project().worktrees.clear();
    EXPECT_EQ(grader().verdict(agentOutput(90 * day)),
              DiskVerdict::inUse(u"cargo is running from this project right now. Quit it first."_s));
}

TEST_F(Grader, ToolStorageIsInUseWhileAnOwnerRuns)
{
    ToolCacheItem other = editorCache;
    other.kind = ToolCacheItem::Kind::data;
    EXPECT_EQ(grader().verdict(editorCache), DiskVerdict::safe(u"Not in use. It comes back."_s));
    ToolCacheItem download = editorCache;
    download.detail = u"re-downloaded on the next install"_s;
    EXPECT_EQ(grader().verdict(download), DiskVerdict::safe(u"Not in use. Re-downloaded on the next install"_s));
    EXPECT_EQ(grader().verdict(other), DiskVerdict::review(other.detail));

    snapshot.unownedListeners = {MadeUp::server(4242, 3000, u"/srv"_s)};
    EXPECT_EQ(grader().verdict(editorCache), DiskVerdict::inUse(u"node is running. Quit it first."_s));
    use->applications = {u"com.example.Editor"_s};
    EXPECT_EQ(grader().verdict(editorCache), DiskVerdict::inUse(u"Editor is running. Quit it first."_s));
    other.kind = ToolCacheItem::Kind::info;
    EXPECT_EQ(grader().verdict(other), DiskVerdict::review(other.detail));
}

TEST_F(Grader, TheScratchOfALiveChatIsInUseWhateverItsFolderIsCalledAndWhereverItLies)
{
    const AgentSpaceItem inProject{.matchPath = agentKey(project().rootPath)};
    const AgentSpaceItem outside{.matchPath = u"-srv-side-job"_s};
    EXPECT_TRUE(grader().verdict(inProject).isSafe());
    EXPECT_TRUE(grader().verdict(outside).isSafe());

    project().listeners = {MadeUp::agentChat(7, project().rootPath + u"/src"_s)};
    snapshot.unownedListeners = {MadeUp::agentChat(8, u"/srv/side_job"_s)};
    EXPECT_TRUE(grader().verdict(inProject).isInUse());
    EXPECT_TRUE(grader().verdict(outside).isInUse());
}

TEST_F(Grader, NothingIsSafeWhileWhatRunsIsUnknown)
{
    const auto safeCount = [&] {
        const DiskGrader made = grader();
        return made.verdict(cache(u"target"_s)).isSafe() + made.verdict(agentOutput(90 * day)).isSafe()
            + made.verdict(editorCache).isSafe() + made.verdict(AgentSpaceItem()).isSafe();
    };
    EXPECT_EQ(safeCount(), 4);
    snapshot.issues = {ScanIssue()};
    EXPECT_EQ(safeCount(), 0);
    snapshot.issues.clear();
    use.reset();
    EXPECT_EQ(safeCount(), 0);
}

} // namespace
