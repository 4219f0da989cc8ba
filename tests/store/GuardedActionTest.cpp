#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <thread>

using testing::IsEmpty;

namespace {

/// A made-up machine, and an executor that does nothing and answers `outcome`.
class GuardedAction : public StoreFixture
{
protected:
    GuardedAction()
    {
        options.operations.cleanupOperation = [gate = executor, outcome = outcome](const auto &...) {
            gate.pass();
            return outcome->value();
        };
    }
    ~GuardedAction() override { executor.open(); }

    SnapshotScanResult serving() const
    {
        ProjectSnapshot busy = shop;
        busy.containers = {MadeUp::container(u"web"_s, u"app"_s, tree.path)};
        return {.projects = {busy}};
    }

    QString label() { return state().guardedActionPhases().value(tree.path); }

    /// Runs the action to its end, and checks that it gave the guard back.
    ActionMessage outcomeOf(const MassActionKind &kind,
                            AppState::RuntimeEvidence evidence = AppState::RuntimeEvidence::required)
    {
        EXPECT_TRUE(state().runGuardedAction(kind, u"Step"_s, evidence));
        const ActionMessage message = takeMessage();
        EXPECT_FALSE(state().isMutationInProgress());
        EXPECT_EQ(state().guardedScanCount(), 0);
        EXPECT_TRUE(settle());
        return message;
    }

    const Gate executor;
    const std::shared_ptr<Locked<MassActionStatus>> outcome =
        std::make_shared<Locked<MassActionStatus>>(MassActionStatus::success(u"did it"_s));
    const WorktreeSnapshot tree = MadeUp::mergedWorktree(u"done"_s);
    const ProjectSnapshot shop = MadeUp::project(u"shop"_s, {tree});
    const MassActionKind stop = MassAction::StopRuntime{shop.id(), tree.path};
    const MassActionKind removal = MassAction::RemoveWorktree{shop.id(), tree.path, tree.head};
};

TEST_F(GuardedAction, LabelsItsTargetUntilAScanShowsTheResult)
{
    options.settledLabelLifetime = 1h;
    show({.projects = {shop}});
    executor.close();
    ASSERT_TRUE(state().runGuardedAction(removal, u"Remove worktree"_s));
    EXPECT_EQ(label(), u"Verifying safety…"_s);
    ASSERT_TRUE(waitUntil([&] { return executor.arrivals() == 1; }));

    EXPECT_FALSE(state().runGuardedAction(stop, u"Stop"_s));
    const ActionMessage refusal = takeMessage();
    EXPECT_EQ(refusal.title, u"Stop is already running"_s);
    EXPECT_EQ(refusal.detail, u"Removing worktree…"_s);

    executor.open();
    EXPECT_EQ(takeMessage().title, u"Remove worktree: done"_s);
    scan();
    EXPECT_EQ(label(), u"Removed"_s);
    EXPECT_EQ(outcomeOf(removal).title, u"Step: done"_s) << "A settled label blocks nothing.";

    show({.projects = {MadeUp::project(u"shop"_s)}});
    EXPECT_EQ(label(), QString());
}

TEST_F(GuardedAction, AStoppedMainCheckoutIsConfirmedByItsOwnRowNotByTheProjectsRuntimeOutside)
{
    options.settledLabelLifetime = 1h;
    const MassActionKind stopMain = MassAction::StopRuntime{shop.id(), shop.rootPath};
    const auto runningIn = [&](const QString &folder) {
        ProjectSnapshot busy = shop;
        busy.containers = {MadeUp::container(u"db"_s, u"db"_s, folder)};
        return SnapshotScanResult{.projects = {busy}};
    };
    show(runningIn(shop.rootPath));
    setMachine(runningIn(Sandbox::home() + u"/elsewhere"_s));
    EXPECT_EQ(outcomeOf(stopMain).title, u"Step: done"_s);
    EXPECT_EQ(state().guardedActionPhases().value(shop.rootPath), QString())
        << "The checkout runs nothing; the project's own runtime shares its key but is another row.";
}

TEST_F(GuardedAction, ASettledLabelThatNoScanConfirmsExpires)
{
    options.settledLabelLifetime = 5ms;
    show({.projects = {shop}});
    EXPECT_EQ(outcomeOf(removal).title, u"Step: done"_s);
    EXPECT_TRUE(waitUntil([&] { return label().isEmpty(); }));
}

TEST_F(GuardedAction, NeverReachesTheExecutorWithIncompleteEvidenceOrAnIgnoredTarget)
{
    show({.projects = {shop}});
    setMachine({.projects = {shop}, .issues = {ScanIssue()}});
    EXPECT_EQ(outcomeOf(removal).title, u"Safety check blocked cleanup"_s);

    setMachine({.projects = {shop}});
    const MassActionKind archive = MassAction::ArchiveProject{shop.id(), shop.rootPath};
    state().ignoreCleanupTarget(tree.path);
    EXPECT_THAT(outcomeOf(removal).detail, Says("This worktree's cleanup suggestion is ignored"));
    EXPECT_THAT(outcomeOf(archive).detail, Says("A worktree in this project has an ignored"));
    state().ignoreAbandonedProject(shop.rootPath);
    EXPECT_THAT(outcomeOf(archive).detail, Says("This project is marked as not abandoned"));
    EXPECT_EQ(executor.arrivals(), 0);
    EXPECT_THAT(state().guardedActionPhases(), IsEmpty());

    state().clearIgnoredCleanupTargets();
    setMachine({.projects = {shop}, .issues = {ScanIssue()}});
    EXPECT_EQ(outcomeOf(MassAction::PruneRecord{shop.id(), tree.path}, AppState::RuntimeEvidence::notNeeded).title,
              u"Step: done"_s);
}

TEST_F(GuardedAction, AStopSucceedsOnlyOnceAScanShowsItsTargetGone)
{
    SnapshotScanResult paused = serving();
    paused.projects[0].containers[0].state = u"paused"_s;
    show(paused);
    const MassActionKind stopStack = MassAction::StopStack{shop.id(), paused.projects[0].composeStacks().first().id};
    EXPECT_THAT(outcomeOf(stop).detail, Says("It is still running"));
    EXPECT_EQ(runtimeScans.arrivals(), options.runtimeSettleAttempts);
    EXPECT_THAT(outcomeOf(stopStack).detail, Says("It is still running"));
    EXPECT_THAT(state().guardedActionPhases(), IsEmpty());

    const auto stopFinding = [&](const SnapshotScanResult &afterwards) {
        setMachine(serving());
        const int earlier = executor.arrivals();
        executor.close();
        state().runGuardedAction(stop, u"Stop"_s);
        EXPECT_TRUE(waitUntil([&] { return executor.arrivals() > earlier; }));
        setMachine(afterwards);
        executor.open();
        return takeMessage().detail;
    };
    EXPECT_THAT(stopFinding({.projects = {shop}, .issues = {ScanIssue()}}), Says("Could not confirm it stopped"));
    EXPECT_EQ(stopFinding({.projects = {shop}}), u"did it"_s);
}

TEST_F(GuardedAction, ReportsTheExecutorsRefusalAndLeavesNoLabel)
{
    outcome->with([](MassActionStatus &status) { status = MassActionStatus::failure(u"It changed."_s); });
    show({.projects = {shop}});

    const ActionMessage message = outcomeOf(removal);
    EXPECT_EQ(message.title, u"Step did not run"_s);
    EXPECT_EQ(message.detail, u"It changed."_s);
    EXPECT_EQ(label(), QString());
}

TEST_F(GuardedAction, TheStoreMayGoInTheMiddleOfAnyAction)
{
    const auto item = MassActionItem::single(stop, u"Stop"_s);
    const std::function<bool()> actions[]{
        [&] { return state().runGuardedAction(stop, u"Stop"_s); },
        [&] { return state().stopAndRemoveWorktree(shop.id(), tree.path, tree.head); },
        [&] { return state().startMassCleanup({item, item}); },
    };
    options.runtimeSettleDelay = 1h;
    for (const auto &start : actions) {
        for (const int callsBeforeQuit : {0, 1}) {
            show(serving());
            const int expectedCalls = executor.arrivals() + callsBeforeQuit;
            ASSERT_TRUE(start());
            ASSERT_TRUE(waitUntil([&] { return executor.arrivals() >= expectedCalls; }));
            quit();
            QCoreApplication::processEvents();
            EXPECT_EQ(executor.arrivals(), expectedCalls);
        }
    }
}

TEST_F(GuardedAction, EveryOtherActionMayLoseItsStoreWhileItsWorkerRuns)
{
    const Gate worker;
    options.operations.runtimeOperation = [worker](auto, const auto &, const auto &, const PauseRegistry &registry) {
        worker.pass();
        return RuntimeActionOutcome{registry, {}, ActionMessage::info(u"Nothing to pause"_s, {})};
    };
    options.operations.priorityOperation = [worker](auto, const auto &) {
        worker.pass();
        return ActionMessage::info(u"Already low priority"_s, {});
    };
    options.operations.quitOperation = [worker](const ProcessIdentity &) {
        worker.pass();
        return MassActionStatus::success(u"SIGTERM sent"_s);
    };
    ProjectSnapshot busy = shop;
    // No system hands out such pids, and the second one runs outside the project's worktrees.
    busy.listeners = {MadeUp::server(10'000'000, 3000, tree.path),
                      MadeUp::server(10'000'001, 4000, Sandbox::home() + u"/elsewhere"_s)};
    const auto rowOf = [&](const QString &path) {
        const auto rows = state().rows();
        return *std::ranges::find(rows, path, &WorkspaceRow::path);
    };
    const std::function<bool()> actions[]{
        [&] {
            state().performRuntimeActions(RuntimeTransition::pause, {RuntimeScope::project(shop.id())});
            return state().isMutationInProgress();
        },
        [&] { return state().changePriority(PriorityChange::lower, rowOf(tree.path)); },
        [&] { return state().terminateProcesses(rowOf(tree.path).runtime.listeners); },
        [&] { return state().stopProjectRuntime(shop.id()); },
    };
    options.runtimeSettleDelay = 1h;
    worker.close();
    for (const auto &start : actions) {
        show({.projects = {busy}});
        const int expectedArrivals = worker.arrivals() + 1;
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitUntil([&] { return worker.arrivals() >= expectedArrivals; }));
        // Some work is waited for, and some is abandoned; either way its answer must find no store.
        std::jthread opener([worker] {
            std::this_thread::sleep_for(100ms);
            worker.open();
        });
        quit();
        opener.join();
        QCoreApplication::processEvents();
        worker.close();
    }
    worker.open();
}

using IgnoreLists = StoreFixture;

TEST_F(IgnoreLists, HoldEachFolderOnceSurviveARestartAndRestDuringAnAction)
{
    const QString folder = Workspace().repository(u"shop"_s).path;
    const QString link = Sandbox::home() + u"/link"_s;
    ASSERT_TRUE(QFile::link(folder, link));
    for (const QString &path : {link, folder, QString()})
        state().ignoreCleanupTarget(path);
    state().ignoreAbandonedProject(folder);
    state().ignoreAbandonedProject(u"/srv/old"_s);
    quit();
    EXPECT_EQ(state().settings().ignoredCleanupTargets, QStringList{folder});
    EXPECT_EQ(state().settings().ignoredAbandonedProjectPaths, QStringList{u"/srv/old"_s});

    {
        const auto guard = state().holdMutation(u"Cleanup run"_s);
        state().unignoreCleanupTarget(folder);
        EXPECT_EQ(takeMessage().title, u"Cleanup action in progress"_s);
        EXPECT_TRUE(state().settings().isCleanupTargetIgnored(folder));
    }
    state().unignoreCleanupTarget(link);
    state().ignoreCleanupTarget(u"/srv/old"_s);
    state().restoreAbandonedProject(u"/srv/old/"_s);
    quit();
    EXPECT_THAT(state().settings().ignoredCleanupTargets + state().settings().ignoredAbandonedProjectPaths, IsEmpty());
}

} // namespace
