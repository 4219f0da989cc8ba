#include "base/Files.h"
#include "kit/Child.h"
#include "kit/SessionLog.h"
#include "kit/TimeZone.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"

#include <QDir>

namespace {

struct PauseActions : StoreFixture {
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout tree = shop.worktree(u"checkout"_s);
    const RuntimeScope project = RuntimeScope::project(shop.path + u"/.git"_s);
    const RuntimeScope worktree = RuntimeScope::worktree(project.projectID, tree.path);
    const Child server{u"node"_s, tree.path, {u"listen"_s}};
    const SessionLog log;

    PauseActions()
    {
        useRealScans();
        EXPECT_TRUE(writeFileAtomically(host.places.support + u"/settings.json"_s, workspace.settings().encode()));
    }

    ActionMessage perform(RuntimeTransition transition, const QList<RuntimeScope> &scopes)
    {
        state().performRuntimeActions(transition, scopes);
        return takeMessage();
    }

    bool freezes() const
    {
        return waitUntil([&] { return server.isStopped(); });
    }
};

TEST_F(PauseActions, APauseHeldByTwoScopesSurvivesARestartInAnotherTimeZone)
{
    perform(RuntimeTransition::pause, {worktree});
    ASSERT_TRUE(freezes());
    EXPECT_EQ(perform(RuntimeTransition::pause, {project}).title, u"Paused"_s);
    quit();

    const TimeZone elsewhere("NZST-12");
    EXPECT_TRUE(state().scopeOwnsPause(project));
    perform(RuntimeTransition::resume, {project});
    EXPECT_TRUE(server.isStopped());
    EXPECT_FALSE(state().scopeOwnsPause(project));

    EXPECT_EQ(perform(RuntimeTransition::resume, {worktree}).detail, u"Resumed 0 container(s) and 1 process(es)."_s);
    EXPECT_FALSE(server.isStopped());
    const auto logged = [&](const char *transition, const char *outcome) {
        return testing::ContainsRegex(u"%1 [^\n]*checkout \\(pids %2\\): %3"_s.arg(QLatin1StringView(transition))
                                          .arg(server.pid())
                                          .arg(QRegularExpression::escape(QLatin1StringView(outcome)))
                                          .toStdString());
    };
    EXPECT_THAT(log.text(),
                testing::AllOf(logged("pause", "Paused: Paused 0 container(s) and 1 process(es)."),
                               logged("resume", "Resumed: Resumed 0 container(s) and 1 process(es).")));
}

TEST_F(PauseActions, ResumingAllThawsAProcessWhoseWorktreeHasLeftTheSnapshot)
{
    scan();
    state().pauseAllRunning();
    EXPECT_EQ(takeMessage().title, u"Paused"_s);
    ASSERT_TRUE(freezes());
    shop.git({u"worktree"_s, u"move"_s, tree.path, Sandbox::root() + u"/moved"_s});
    scan();

    state().resumeAllPaused();

    EXPECT_EQ(takeMessage().detail, u"Resumed 0 container(s) and 1 process(es)."_s);
    EXPECT_FALSE(server.isStopped());
    EXPECT_TRUE(state().pauseRegistry().isEmpty());
}

TEST_F(PauseActions, QuittingInTheMiddleLeavesNothingFrozenWithoutAReceipt)
{
    state().performRuntimeActions(RuntimeTransition::pause, {worktree});
    quit();
    ASSERT_TRUE(freezes());

    state().resumeAllPaused();
    EXPECT_EQ(takeMessage().title, u"Resumed"_s);
    EXPECT_FALSE(server.isStopped());
}

TEST_F(PauseActions, ARegistryThatCannotBeSavedIsReportedAndStillResumes)
{
    QDir().mkpath(state().pauseRegistryURL() + u"/in-the-way"_s);

    const ActionMessage message = perform(RuntimeTransition::pause, {worktree});

    EXPECT_EQ(message.kind, ActionMessage::Kind::failure);
    EXPECT_THAT(message.detail, Says(u"could not be saved"_s));
    ASSERT_TRUE(freezes());
    perform(RuntimeTransition::resume, {worktree});
    EXPECT_FALSE(server.isStopped());
}

TEST_F(PauseActions, ScopesAreBusyUntilAllAreDoneAndTheSummaryNamesThoseThatFailed)
{
    scan();
    const auto gone = RuntimeScope::worktree(project.projectID, workspace.root + u"/gone"_s);

    state().performRuntimeActions(RuntimeTransition::pause, {gone, worktree, gone});
    EXPECT_EQ(state().runtimeActionScopes(), (QSet{gone.ownerKey(), worktree.ownerKey()}));
    EXPECT_EQ(state().guardedActionPhases().value(tree.path), u"Pausing runtime…"_s);
    EXPECT_EQ(perform(RuntimeTransition::resume, {worktree}).title, u"Another action is in progress"_s);

    const ActionMessage summary = takeMessage();
    EXPECT_EQ(summary.title, u"Pause incomplete"_s);
    EXPECT_EQ(summary.detail,
              u"1 of 2 runtime scopes need attention. shop / gone: That is gone now. Scan again and try once more."_s);
    EXPECT_TRUE(freezes());
    EXPECT_TRUE(state().runtimeActionScopes().isEmpty());
    EXPECT_TRUE(state().guardedActionPhases().isEmpty());
    EXPECT_FALSE(state().isMutationInProgress());
}

} // namespace
