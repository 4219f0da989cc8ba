#include "cleanup/Stops.h"

#include "ExecutorFixture.h"
#include "Statuses.h"
#include "base/Files.h"
#include "cleanup/CleanupBlockers.h"
#include "cleanup/FoundWorktree.h"
#include "kit/Child.h"
#include "kit/DockerEngine.h"
#include "kit/MadeUp.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"

#include <csignal>

namespace {

class Stops : public ExecutorFixture
{
protected:
    /// A Docker client that notes its arguments, one call a line.
    void scriptDocker(int exitCode)
    {
        host.programs.candidates[Tool::docker] = {
            script(u"docker"_s, "echo \"$*\" >> \"$HOME/docker-calls\"; exit " + QByteArray::number(exitCode))};
    }
    static QString dockerCalls()
    {
        return QString::fromUtf8(readFile(Sandbox::home() + u"/docker-calls"_s).value_or(""));
    }

    MassAction::StopStack firstStack(const SnapshotScanResult &snapshot) const
    {
        return {shopID, snapshot.projects.first().composeStacks().first().id};
    }

    const Checkout tree = shop.mergedWorktree(u"checkout"_s);
    const MassAction::StopRuntime stop{shopID, tree.path};
};

TEST_F(Stops, EndsWhatTheWorktreeRunsAndNothingPausedChattingOrElsewhere)
{
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    const Child paused(u"node"_s, tree.path, {u"listen"_s});
    const Child chat(u"claude"_s, tree.path);
    const Child neighbour(u"node"_s, shop.path, {u"listen"_s});
    ::kill(paused.pid(), SIGSTOP);
    ASSERT_TRUE(waitUntil([&] { return paused.isStopped(); }));
    auto fresh = scan();
    fresh.projects[0].containers = {MadeUp::container(u"web"_s, u"app"_s, tree.path),
                                    MadeUp::container(u"web"_s, u"db"_s, tree.path)};

    EXPECT_THAT(run(stop, fresh), FailsWith("Docker could not be found"));
    EXPECT_TRUE(server.isAlive());

    scriptDocker(0);
    EXPECT_THAT(run(stop, fresh), SucceedsWith("stopped 2 containers, quit 1 process"));
    EXPECT_EQ(dockerCalls(), u"compose --project-directory %1 --project-name web down\n"_s.arg(tree.path));
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));
    EXPECT_TRUE(paused.isStopped() && chat.isAlive() && neighbour.isAlive());
}

TEST_F(Stops, SaysHowToStopAContainerOutsideComposeAndNeverThatNothingRuns)
{
    const auto withCache = [&] {
        auto fresh = scan();
        fresh.projects[0].containers = {MadeUp::container({}, u"cache"_s, tree.path)};
        fresh.projects[0].containers[0].name = u"cache"_s;
        return fresh;
    };
    const QString advice =
        u"The container cache is not part of a Compose stack, so it must be stopped by hand: docker stop cache"_s;
    EXPECT_THAT(run(stop, withCache()), FailsWith(advice));

    const Child server(u"node"_s, tree.path, {u"listen"_s});
    const MassActionStatus partly = run(stop, withCache());
    EXPECT_EQ(partly.done, MassActionStatus::Done::part);
    EXPECT_EQ(partly.text,
              u"quit 1 process (pid %1) · The container cache still runs. It is not part of a Compose stack, so it "
              "must be stopped by hand: docker stop cache"_s.arg(server.pid()));
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));

    // What no stop acts on is not waited for, but what is paused is.
    auto afterwards = withCache();
    EXPECT_FALSE(stopTargetIsLive(stop, afterwards));
    afterwards.projects[0].containers[0].state = u"paused"_s;
    EXPECT_TRUE(stopTargetIsLive(stop, afterwards));
}

TEST_F(Stops, ReportsEachFailureAndSignalsNoPidWithAnotherStartTime)
{
    EXPECT_THAT(run(stop, scan()), SucceedsWith("nothing left running"));

    const Child stranger(u"node"_s, tree.path);
    auto fresh = scan();
    fresh.projects[0].listeners = {MadeUp::server(stranger.pid(), 3000, tree.path)};
    fresh.projects[0].containers = {MadeUp::container(u"web"_s, u"app"_s, tree.path)};
    scriptDocker(1);

    MassActionStatus failed = MassActionStatus::failure(
        u"could not stop web, which still runs: exit 1 · pid %1: PID changed identity; nothing was signalled"_s.arg(
            stranger.pid()));
    failed.unstoppedStacks = {{firstStack(fresh).stackID, u"exit 1"_s}};
    EXPECT_EQ(run(stop, fresh), failed);
    EXPECT_THAT(run(firstStack(fresh), fresh), FailsWith("Docker could not stop web: exit 1"));
    EXPECT_TRUE(stranger.isAlive());
}

TEST_F(Stops, AStopThatEndsPartOfWhatRunsNamesThePidsItEndedAndWhatStillRunsWithWhy)
{
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    auto fresh = scan();
    fresh.projects[0].containers = {MadeUp::container(u"web"_s, u"app"_s, tree.path)};
    host.programs.candidates[Tool::docker] = {script(u"docker"_s, "echo 'no such service: app' >&2; exit 1")};

    MassActionStatus partly = MassActionStatus::failure(
        u"quit 1 process (pid %1) · could not stop web, which still runs: no such service: app"_s.arg(server.pid()),
        MassActionStatus::Done::part);
    partly.quitPids = {server.pid()};
    partly.unstoppedStacks = {{firstStack(fresh).stackID, u"no such service: app"_s}};
    EXPECT_EQ(run(stop, fresh), partly);
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));
}

TEST_F(Stops, AClientWithoutComposeLeavesTheStackToTheUserWithTheCommandAndQuitsTheRest)
{
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    auto fresh = scan();
    fresh.projects[0].containers = {MadeUp::container(u"web"_s, u"app"_s, tree.path),
                                    MadeUp::container(u"web"_s, u"db"_s, tree.path)};
    fresh.projects[0].containers[1].state = u"exited"_s;
    fresh.lacksCompose = true;
    scriptDocker(0);
    const QString advice = u"The stack web cannot be stopped here, because docker compose is not available, so it must "
                           "be stopped by hand: docker stop web-app-1"_s;

    EXPECT_THAT(run(firstStack(fresh), fresh), FailsWith(advice));
    // Stop + Remove would stop and then fail, so it is refused before it stops anything.
    EXPECT_EQ(stopAndRemoveBlocker(fresh, shopID, tree.path, tree.head()), advice + u" Nothing was removed."_s);
    // What it ended stays ended, and the stack that it left is said to run still.
    const MassActionStatus partly = run(stop, fresh);
    EXPECT_EQ(partly.done, MassActionStatus::Done::part);
    EXPECT_EQ(partly.text,
              u"quit 1 process (pid %1) · The stack web still runs. It cannot be stopped here, because docker compose "
              "is not available, so it must be stopped by hand: docker stop web-app-1"_s.arg(server.pid()));
    EXPECT_EQ(partly.quitPids, QList{server.pid()});
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));
    EXPECT_EQ(dockerCalls(), QString());

    // Once the server is gone, only the stack runs, and nothing is left that a stop could do or wait for.
    fresh.projects[0].listeners.clear();
    EXPECT_THAT(run(stop, fresh), FailsWith(advice));
    EXPECT_FALSE(stopTargetIsLive(stop, fresh));
    EXPECT_FALSE(hasSomethingToStop(FoundWorktree::in(fresh, shopID, tree.path)->runtime(), fresh.stopLimits()));
}

TEST_F(Stops, AStackWhoseStopFailedLastTimeIsNotTriedAgainAndItsCommandIsSaid)
{
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    auto fresh = scan();
    fresh.projects[0].containers = {MadeUp::container(u"web"_s, u"app"_s, tree.path)};
    fresh.failedStackStops = {{firstStack(fresh).stackID, u"network web_default has active endpoints"_s}};
    scriptDocker(0);
    const QString why = u"could not be stopped last time (network web_default has active endpoints), so it must be "
                        "stopped by hand: docker stop web-app-1"_s;

    EXPECT_THAT(run(firstStack(fresh), fresh), FailsWith(u"The stack web "_s + why));
    EXPECT_EQ(stopAndRemoveBlocker(fresh, shopID, tree.path, tree.head()),
              u"The stack web "_s + why + u" Nothing was removed."_s);
    const MassActionStatus partly = run(stop, fresh);
    EXPECT_EQ(partly.done, MassActionStatus::Done::part);
    EXPECT_EQ(partly.text, u"quit 1 process (pid %1) · The stack web still runs. It "_s.arg(server.pid()) + why);
    EXPECT_EQ(dockerCalls(), QString());
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));
}

TEST_F(Stops, TheScanAsksTheRealClientWhetherItCanTakeAStackDown)
{
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    host = linuxHost();
    const QString id = engine.run({.name = u"db"_s, .composeProject = u"web"_s, .workingDirectory = tree.path});
    const bool hasCompose =
        Shell::outputOf(host.programs.run(Tool::docker, {u"compose"_s, u"version"_s}, 20s)).has_value();
    const auto fresh = scan();

    EXPECT_EQ(fresh.lacksCompose, !hasCompose);
    if (hasCompose)
        GTEST_SKIP() << "This Docker client has compose, so a stop takes the stack down.";
    EXPECT_THAT(run(stop, fresh),
                FailsWith("because docker compose is not available, so it must be stopped by hand: "
                          "docker stop db"));
    EXPECT_EQ(engine.state(id), u"running"_s);
}

TEST_F(Stops, NoStopTakesDownAComposeProjectThatAnotherFolderShares)
{
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    auto fresh = scan();
    fresh.projects[0].containers = {MadeUp::container(u"shop"_s, u"app"_s, tree.path),
                                    MadeUp::container(u"shop"_s, u"db"_s, shop.path)};
    scriptDocker(0);

    EXPECT_THAT(run(stop, fresh), FailsWith("also contains another scope's containers"));
    EXPECT_THAT(run(firstStack(fresh), fresh), FailsWith("also contains another scope's containers"));
    EXPECT_EQ(dockerCalls(), QString());
    EXPECT_TRUE(server.isAlive());
}

TEST_F(Stops, AStackWhoseFolderIsGoneStopsOnTheRealEngineAndKeepsItsContainer)
{
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    host = linuxHost();
    const QString id = engine.run({.name = u"db"_s,
                                   .composeProject = u"web"_s,
                                   .workingDirectory = tree.path + u"/gone"_s,
                                   .mounts = {u"web-data"_s}});
    const auto fresh = scan();
    ASSERT_THAT(fresh.projects.first().composeStacks(), testing::SizeIs(1));

    EXPECT_THAT(run(firstStack(fresh), fresh), SucceedsWith("stopped web. Volumes kept."));
    EXPECT_EQ(engine.state(id), u"exited"_s);
    EXPECT_EQ(engine.docker({u"volume"_s, u"ls"_s, u"--quiet"_s}), u"web-data"_s);
    EXPECT_THAT(run(firstStack(fresh), scan()), FailsWith("The stack no longer matches"));
}

TEST(StopAndRemoveBlocker, NamesWhatStandsInTheWay)
{
    const WorktreeSnapshot tree = MadeUp::mergedWorktree(u"done"_s);
    ProjectSnapshot ready = MadeUp::project(u"shop"_s, {tree});
    ready.listeners = {MadeUp::server(4242, 3000, tree.path)};
    ready.containers = {MadeUp::container(u"web"_s, u"app"_s, tree.path), MadeUp::container({}, u"old"_s, tree.path)};
    ready.containers[0].mountSources = {tree.path + u"/src"_s, u"/"_s, u"/var/run/docker.sock"_s};
    ready.containers[1].state = u"exited"_s;
    const auto blocker = [&](const SnapshotScanResult &snapshot) {
        return stopAndRemoveBlocker(snapshot, ready.id(), tree.path, tree.head).value_or(QString());
    };
    EXPECT_EQ(blocker({.projects = {ready}}), QString());
    EXPECT_THAT(blocker({.projects = {ready}, .issues = {ScanIssue()}}), Says("could not tell what is running"));
    EXPECT_THAT(blocker({.projects = {ready}, .unownedContainers = {MadeUp::container(u"web"_s, u"db"_s, u"/srv"_s)}}),
                Says("another scope's containers"));

    const std::pair<const char *, std::function<void(ProjectSnapshot &)>> obstacles[]{
        {"no longer clean", [](auto &project) { project.worktrees[1].head = u"other"_s; }},
        {"no longer clean", [](auto &project) { project.worktrees[1].isDirty.reset(); }},
        {"no longer clean", [](auto &project) { project.worktrees.removeLast(); }},
        {"It is locked", [](auto &project) { project.worktrees[1].isLocked = true; }},
        {"Close the agent session", [&](auto &project) { project.listeners << MadeUp::agentChat(7, tree.path); }},
        {"A container from another scope", [](auto &project) { project.sharedContainers << project.containers[0]; }},
        {"Resume what is paused", [](auto &project) { project.listeners[0].state = u"T"_s; }},
        {"identity is incomplete", [](auto &project) { project.listeners[0].startTime.clear(); }},
        {"standalone container", [](auto &project) { project.containers[1].state = u"running"_s; }},
        {"also uses another project",
         [](auto &project) { project.containers[0].mountSources << project.rootPath + u"/data"_s; }},
        {"also uses another project", [](auto &project) { project.containers[0].mountSources << Workspace().root; }},
    };
    for (const auto &[sentence, make] : obstacles) {
        ProjectSnapshot project = ready;
        make(project);
        EXPECT_THAT(blocker({.projects = {project}}), Says(sentence));
    }
}

} // namespace
