#include "base/Files.h"
#include "kit/Child.h"
#include "kit/SessionLog.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"

#include <QDir>
#include <QFile>

namespace {

/// Settle attempts for a process that will end, however long a busy machine takes over it.
constexpr int untilItEnds = 10'000;

struct StopActions : StoreFixture {
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout tree = shop.mergedWorktree(u"checkout"_s);
    const SessionLog log;

    StopActions()
    {
        useRealScans();
        EXPECT_TRUE(writeFileAtomically(host.places.support + u"/settings.json"_s, workspace.settings().encode()));
    }

    ActionMessage quitAllListed()
    {
        EXPECT_TRUE(state().terminateProcesses(state().projects().value(0).listeners));
        return takeMessage();
    }
};

TEST_F(StopActions, AStopAskedForBeforeTheFirstScanRunsAfterIt)
{
    options.runtimeSettleAttempts = untilItEnds;
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    const QString link = Sandbox::home() + u"/link"_s;
    QFile::link(tree.path, link);

    EXPECT_FALSE(state().stopRuntime(link));

    EXPECT_EQ(takeMessage().title, u"Stop: done"_s);
    EXPECT_FALSE(server.isAlive());
    EXPECT_THAT(log.text(),
                testing::HasSubstr(
                    u"Stop done for %1 (pids %2): quit 1 process"_s.arg(tree.path).arg(server.pid()).toStdString()));
    EXPECT_FALSE(state().stopRuntime(workspace.root));
    EXPECT_EQ(state().actionMessage(), std::nullopt);
}

TEST_F(StopActions, APidWithAnotherStartTimeGetsNoSignal)
{
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    scan();
    EXPECT_FALSE(state().terminateProcesses({}));
    EXPECT_FALSE(state().terminateProcesses({MadeUp::server(1, 3000, tree.path)}));

    EXPECT_TRUE(state().terminateProcesses({MadeUp::server(server.pid(), server.port(), tree.path)}));
    EXPECT_EQ(state().guardedActionPhases().value(AppState::processPhaseKey(server.pid())), u"Quitting…"_s);
    EXPECT_FALSE(state().stopRuntime(tree.path));
    EXPECT_EQ(takeMessage().title, u"Another action is in progress"_s);
    EXPECT_THAT(takeMessage().detail, Says(u"node: PID changed identity; nothing was signalled"_s));
    EXPECT_TRUE(server.isAlive());
    EXPECT_TRUE(state().guardedActionPhases().isEmpty());
    EXPECT_FALSE(state().isMutationInProgress());
}

TEST_F(StopActions, ReviewedProcessesAreQuit)
{
    options.runtimeSettleAttempts = untilItEnds;
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    scan();

    EXPECT_EQ(quitAllListed().title, u"Processes quit"_s);
    EXPECT_FALSE(server.isAlive());
    EXPECT_THAT(
        log.text(),
        testing::ContainsRegex(u"quit pid %1 \\(started [^)]+\\): SIGTERM sent"_s.arg(server.pid()).toStdString()));
}

TEST_F(StopActions, AServerThatIgnoresTheRequestIsReportedAndNeverKilled)
{
    const Child willing(u"node"_s, tree.path, {u"listen"_s});
    const Child stubborn(u"node"_s, tree.path, {u"listen"_s, u"ignore-term"_s});
    scan();

    const ActionMessage message = quitAllListed();

    EXPECT_EQ(message.title, u"Quit incomplete"_s);
    EXPECT_THAT(message.detail, Says(u"no force-kill was sent"_s));
    EXPECT_TRUE(waitUntil([&] { return !willing.isAlive(); }));
    EXPECT_TRUE(stubborn.isAlive());
}

TEST_F(StopActions, AServerThatOnlyClosesItsPortIsNotGoneAndKeepsItsFolder)
{
    const Child server(u"node"_s, tree.path, {u"listen"_s, u"close-on-term"_s});
    scan();

    EXPECT_EQ(quitAllListed().title, u"Quit incomplete"_s);

    state().runGuardedAction(MassAction::RemoveWorktree{shop.path + u"/.git"_s, tree.path, tree.head()}, u"Remove"_s);
    EXPECT_EQ(takeMessage().kind, ActionMessage::Kind::failure);
    EXPECT_TRUE(tree.exists());
}

/// A project with a stack and a server outside its worktrees. What is stopped leaves the made-up machine.
struct ProjectStop : StoreFixture {
    /// No system hands out such a pid, so the real check finds it gone.
    static constexpr int serverPID = 10'000'000;
    const QString outside = Sandbox::home() + u"/elsewhere"_s;
    ProjectSnapshot shop = MadeUp::project(u"shop"_s);

    ProjectStop()
    {
        shop.containers = {MadeUp::container(u"shop"_s, u"db"_s, outside)};
        shop.listeners = {MadeUp::server(serverPID, 3000, outside)};
        options.operations.cleanupOperation = [machine = machine](const auto &...) {
            machine->with([](SnapshotScanResult &found) { found.projects[0].containers.clear(); });
            return MassActionStatus::success({});
        };
        options.operations.quitOperation = [machine = machine](const ProcessIdentity &process) {
            machine->with([&](SnapshotScanResult &found) {
                found.projects[0].listeners.removeIf(
                    [&](const ProcessListener &one) { return one.pid == process.pid; });
            });
            return MassActionStatus::success({});
        };
    }

    ActionMessage stop(const QList<ScanIssue> &issues = {})
    {
        setMachine({.projects = {shop}, .issues = issues});
        EXPECT_TRUE(state().stopProjectRuntime(shop.id()));
        const ActionMessage message = takeMessage();
        EXPECT_TRUE(settle());
        return message;
    }
};

TEST_F(ProjectStop, SaysThatNothingRunsOnlyWhenItsWorktreesAreIdleToo)
{
    EXPECT_EQ(stop().detail, u"Nothing from that project is running now."_s);

    const ProcessListener inWorktree = MadeUp::server(serverPID + 1, 3001, shop.rootPath);
    shop.listeners << inWorktree;
    const ActionMessage message = stop();
    EXPECT_EQ(message.title, u"Stopped"_s);
    EXPECT_THAT(message.detail, Says(u"outside its worktrees"_s));
    EXPECT_EQ(state().projects()[0].listeners, QList{inWorktree});
}

TEST_F(ProjectStop, LeavesAloneWhatIsPausedAndAllThatItCannotSee)
{
    EXPECT_EQ(stop({ScanIssue()}).title, u"Stop blocked"_s);
    EXPECT_EQ(machine->value().projects[0], shop);

    shop.listeners[0].state = u"T"_s;
    EXPECT_THAT(stop().detail, Says(u"It is still running."_s));
    EXPECT_EQ(machine->value().projects[0].listeners, shop.listeners);
}

TEST_F(ProjectStop, AStopThatDidNothingSaysWhyInTheSessionLogToo)
{
    const SessionLog log;
    options.operations.cleanupOperation = nullptr;
    options.operations.cleanupOperation = options.operations.completed(host).cleanupOperation;
    ASSERT_TRUE(QDir().mkpath(outside));
    shop.listeners.clear();
    setMachine({.projects = {shop}, .lacksCompose = true});
    ASSERT_TRUE(state().stopProjectRuntime(shop.id()));
    const ActionMessage message = takeMessage();
    ASSERT_TRUE(settle());

    const QString advice = u"The stack shop cannot be stopped here, because docker compose is not available, so it "
                           "must be stopped by hand: docker stop shop-db-1"_s;
    EXPECT_EQ(message.title, u"Stop incomplete"_s);
    EXPECT_THAT(message.detail, Says(advice));
    EXPECT_THAT(log.text(), testing::HasSubstr((u"Stop incomplete: "_s + advice).toStdString()));
}

TEST_F(ProjectStop, WaitsForAProcessThatScansNoLongerList)
{
    const Child server(u"node"_s, Sandbox::home());
    shop.listeners[0].pid = server.pid();
    shop.listeners[0].startTime = host.processes->inspect(server.pid())->startTime;

    EXPECT_EQ(stop().title, u"Stop incomplete"_s);
}

} // namespace
