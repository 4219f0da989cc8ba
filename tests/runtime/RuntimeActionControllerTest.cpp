#include "runtime/RuntimeActionController.h"

#include "kit/Child.h"
#include "kit/DockerEngine.h"
#include "kit/TestFiles.h"
#include "kit/UnreliableProcesses.h"
#include "kit/Wait.h"
#include "kit/Workspace.h"
#include "runtime/InspectedContainer.h"

#include <QFileInfo>

#include <csignal>

using testing::IsEmpty;
using testing::SizeIs;

namespace {

struct PauseAndResume : testing::Test {
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout tree = shop.worktree(u"checkout"_s);
    const RuntimeScope project = RuntimeScope::project(shop.path + u"/.git"_s);
    const RuntimeScope worktree = RuntimeScope::worktree(project.projectID, tree.path);
    Host host = linuxHost();
    PauseRegistry registry;

    ActionMessage keep(const RuntimeActionOutcome &outcome)
    {
        registry = outcome.registry;
        return outcome.message;
    }
    ActionMessage pause(const RuntimeScope &scope)
    {
        return keep(RuntimeActionController::pause(host, scope, workspace.settings(), registry));
    }
    ActionMessage resume(const RuntimeScope &scope)
    {
        return keep(RuntimeActionController::resume(host, scope, workspace.settings(), registry));
    }

    Child server(const Checkout &checkout) const { return {u"node"_s, checkout.path, {u"listen"_s}}; }
    static bool freezes(const Child &child)
    {
        return waitUntil([&] { return child.isStopped(); });
    }

    /// The real client, except that it fails for the commands that match the shell pattern.
    void failDocker(const QByteArray &pattern)
    {
        const QByteArray real = linuxHost().programs.find(Tool::docker).value().toUtf8();
        host.programs.candidates[Tool::docker] = {
            script(u"docker"_s, "case \"$*\" in " + pattern + ") exit 1;; esac; exec " + real + " \"$@\"")};
    }
};

TEST_F(PauseAndResume, AWorktreeIsPausedWithoutItsNeighboursOrItsChat)
{
    const Child inside = server(tree);
    const Child neighbour = server(shop);
    const Child chat(u"claude"_s, tree.path);

    EXPECT_EQ(pause(worktree).detail, u"Paused 0 container(s) and 1 process(es). Ports and memory remain allocated."_s);
    ASSERT_TRUE(freezes(inside));
    EXPECT_FALSE(neighbour.isStopped());
    EXPECT_FALSE(chat.isStopped());
    EXPECT_EQ(registry.processes.value(0).worktreePath, tree.path);

    EXPECT_EQ(resume(project).detail, u"Resumed 0 container(s) and 0 process(es)."_s);
    EXPECT_TRUE(inside.isStopped());
    EXPECT_EQ(resume(worktree).detail, u"Resumed 0 container(s) and 1 process(es)."_s);
    EXPECT_FALSE(inside.isStopped());
    EXPECT_TRUE(registry.isEmpty());
}

TEST_F(PauseAndResume, WhatAChatStartedIsKnownByItsOwnFolder)
{
    const QString web = QFileInfo(tree.write(u"web/index.html"_s)).path();
    const Child chat(u"claude"_s, tree.path, {u"spawn"_s, Child::program(u"node"_s), u"cd"_s, web, u"listen"_s});

    EXPECT_EQ(pause(worktree).title, u"Paused"_s);
    ASSERT_TRUE(waitUntil([&] { return chat.spawned().isStopped(); }));
    EXPECT_EQ(registry.processes.value(0).workingDirectory, web);
    EXPECT_EQ(resume(worktree).title, u"Resumed"_s);
    EXPECT_FALSE(chat.spawned().isStopped());
}

TEST_F(PauseAndResume, WhatSomebodyElseStoppedIsNeitherAdoptedNorResumed)
{
    const Child debugged = server(tree);
    kill(debugged.pid(), SIGSTOP);
    ASSERT_TRUE(freezes(debugged));

    EXPECT_EQ(pause(worktree).title, u"Nothing to pause"_s);
    resume(worktree);
    EXPECT_TRUE(debugged.isStopped());
}

TEST_F(PauseAndResume, NothingIsPausedOnAScanThatCannotBeTrusted)
{
    const Child running = server(tree);
    EXPECT_THAT(pause(RuntimeScope::worktree(project.projectID, tree.path + u"-gone"_s)).detail,
                Says(u"That is gone now."_s));

    UnreliableProcesses::install(host).readableTables = 0;
    EXPECT_THAT(pause(worktree).detail, Says(u"could not tell what is running there"_s));
    EXPECT_TRUE(registry.isEmpty());
    EXPECT_FALSE(running.isStopped());
}

TEST_F(PauseAndResume, OneFailingTargetRollsThePauseBackAndWhatStaysFrozenKeepsAReceipt)
{
    const Child good = server(tree);
    const Child elusive = server(tree);
    UnreliableProcesses &processes = UnreliableProcesses::install(host);
    processes.unreadablePID = elusive.pid();
    const QString changed = u"PID %1 changed before it could be paused."_s.arg(elusive.pid());

    const ActionMessage message = pause(worktree);
    EXPECT_EQ(message.title, u"Pause incomplete"_s);
    EXPECT_EQ(message.detail, changed);
    EXPECT_FALSE(good.isStopped());
    EXPECT_TRUE(registry.isEmpty());

    processes.refusesToResume = true;
    EXPECT_EQ(pause(worktree).detail, changed + u" PID %1 remained suspended"_s.arg(good.pid()));
    ASSERT_TRUE(freezes(good));
    EXPECT_THAT(resume(worktree).detail, Says(u"could not resume PID"_s));

    processes.refusesToResume = false;
    EXPECT_EQ(resume(worktree).title, u"Resumed"_s);
    EXPECT_FALSE(good.isStopped());
}

TEST_F(PauseAndResume, AReceiptGoesOnlyWhenItsProcessIsProvenGoneOrAnother)
{
    const Child frozen = server(tree);
    pause(worktree);
    ASSERT_TRUE(freezes(frozen));
    const PauseRegistry receipts = registry;

    UnreliableProcesses &processes = UnreliableProcesses::install(host);
    processes.unreadablePID = frozen.pid();
    EXPECT_THAT(resume(worktree).detail, Says(u"Its pause receipt was kept"_s));
    EXPECT_EQ(registry, receipts);
    processes.unreadablePID = 0;

    registry.processes[0].startStamp += u'0';
    EXPECT_THAT(resume(worktree).detail, Says(u"Skipped stale PID receipt"_s));
    EXPECT_TRUE(registry.isEmpty());
    EXPECT_TRUE(frozen.isStopped());

    registry = receipts;
    kill(frozen.pid(), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return !frozen.isAlive(); }));
    EXPECT_EQ(resume(worktree).kind, ActionMessage::Kind::success);
    EXPECT_TRUE(registry.isEmpty());
}

TEST_F(PauseAndResume, ContainersPauseAndResumeOnTheRealEngine)
{
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    const QString web = engine.run(
        {.name = u"web"_s, .composeProject = u"shop"_s, .workingDirectory = tree.path, .mounts = {u"web-data"_s}});
    const QString job = engine.run({.name = u"job"_s, .mounts = {tree.path}});

    EXPECT_THAT(pause(worktree).detail, Says(u"Paused 2 container(s)"_s));
    EXPECT_EQ(pause(project).title, u"Paused"_s);
    resume(worktree);
    EXPECT_EQ(engine.state(web), u"paused"_s);
    EXPECT_EQ(engine.state(job), u"paused"_s);

    failDocker("*");
    EXPECT_THAT(resume(project).detail, Says(u"Could not verify web."_s));
    EXPECT_THAT(registry.containers, SizeIs(2));

    host = linuxHost();
    engine.docker({u"rm"_s, u"--force"_s, job});
    EXPECT_EQ(resume(project).detail, u"Resumed 1 container(s) and 0 process(es)."_s);
    EXPECT_EQ(engine.state(web), u"running"_s);
    EXPECT_THAT(registry.containers, IsEmpty());
    EXPECT_EQ(engine.docker({u"volume"_s, u"ls"_s, u"--quiet"_s}), u"web-data"_s);
}

TEST_F(PauseAndResume, AContainerThatWillNotPauseLetsTheRestRunAgain)
{
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    const QString web = engine.run({.name = u"web"_s, .composeProject = u"shop"_s, .workingDirectory = tree.path});
    const QString db = engine.run({.name = u"db"_s, .composeProject = u"shop"_s, .workingDirectory = tree.path});
    const Child running = server(tree);
    failDocker("'pause " + db.toUtf8() + "'");

    EXPECT_EQ(pause(worktree).detail, u"Docker could not pause db."_s);
    EXPECT_EQ(engine.state(web), u"running"_s);
    EXPECT_FALSE(running.isStopped());
    EXPECT_TRUE(registry.isEmpty());
}

TEST(InspectedContainer, OnlyAListOfFullIDsProvesAbsence)
{
    const QString id(64, u'a');
    const QByteArray other(64, 'b');
    EXPECT_TRUE(containerListingConfirmsAbsence(id, ""));
    EXPECT_TRUE(containerListingConfirmsAbsence(id, other + '\n'));
    EXPECT_FALSE(containerListingConfirmsAbsence(id, other + '\n' + id.toUtf8()));
    EXPECT_FALSE(containerListingConfirmsAbsence(id, other.left(12)));
    EXPECT_FALSE(containerListingConfirmsAbsence(id.toUpper(), other));
}

TEST(InspectedContainer, AFolderMayHoldTheSeparator)
{
    const auto container = parseInspectedContainer("4f2a|/web|shop|/srv/a|b|true|true\n");
    ASSERT_TRUE(container);
    EXPECT_EQ(container->workingDirectory, u"/srv/a|b"_s);
    EXPECT_TRUE(container->isRunning && container->isPaused);
    EXPECT_FALSE(parseInspectedContainer("4f2a|/web|shop|true|true"));
}

} // namespace
