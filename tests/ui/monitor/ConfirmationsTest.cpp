#include "kit/SessionLog.h"
#include "model/Wording.h"
#include "ui/monitor/RowFixture.h"
#include "ui/monitor/RuntimeConfirmations.h"
#include "ui/monitor/WorktreeConfirmations.h"

#include <QDir>

using testing::ElementsAre;

namespace {

class Confirmations : public RowFixture
{
protected:
    Confirmations()
    {
        options.operations.cleanupOperation = [steps = steps](const MassActionItem &item, const auto &...) {
            steps->with([&](QList<MassActionKind> &all) { all << item.kind; });
            return MassActionStatus::failure(u"Only noted."_s);
        };
    }

    /// The step that reaches the executor when the user confirms.
    std::optional<MassActionKind> stepOf(const std::optional<ConfirmSpec> &spec)
    {
        dismissals = 0;
        steps->with([](QList<MassActionKind> &all) { all.clear(); });
        spec.value().action();
        EXPECT_TRUE(settle());
        EXPECT_EQ(dismissals, 1);
        return steps->value().isEmpty() ? std::nullopt : std::optional(steps->value().first());
    }

    /// Each with "+", "-" or "?" before it.
    static QStringList checksOf(const std::optional<ConfirmSpec> &spec)
    {
        return mapped(spec.value().checks, [](const CleanupCheck &check) {
            return (!check.ok ? u"? "_s : *check.ok ? u"+ "_s : u"- "_s) + check.text;
        });
    }

    const std::shared_ptr<Locked<QList<MassActionKind>>> steps = std::make_shared<Locked<QList<MassActionKind>>>();
    int dismissals = 0;
    const Action dismiss = [this] { ++dismissals; };
};

} // namespace

TEST_F(Confirmations, EachHandsItsReviewedTargetToTheStore)
{
    using namespace MassAction;
    const QString id = project.id();
    const QString path = worktree().path;
    const QString head = worktree().head;

    EXPECT_EQ(stepOf(trashConfirmSpec(row(), state(), dismiss)), MassActionKind(TrashWorktree{id, path, head, true}));
    worktree().mergedInto = u"origin/main"_s;
    EXPECT_EQ(stepOf(trashConfirmSpec(row(), state(), dismiss)), MassActionKind(TrashWorktree{id, path, head, false}));
    EXPECT_EQ(stepOf(removeConfirmSpec(row(), state(), dismiss)), MassActionKind(RemoveWorktree{id, path, head}));
    EXPECT_EQ(stepOf(archiveConfirmSpec(project, rows(), state(), dismiss)),
              MassActionKind(ArchiveProject{id, project.rootPath}));

    addContainer(u"web"_s, u"app"_s);
    const QString stackID = row().runtime.composeStacks().first().id;
    EXPECT_EQ(stepOf(runtimeStopConfirmSpec(row(), state(), dismiss)), MassActionKind(StopRuntime{id, path}));
    EXPECT_EQ(stepOf(quickActionConfirmSpec({RuntimeQuickAction::StopStack{id, stackID, {}}}, state(), dismiss)),
              MassActionKind(StopStack{id, stackID}));

    // Only a broken record can be dropped without knowing what runs.
    issues = {{ScanSource::docker, u"Docker timed out."_s}};
    EXPECT_EQ(stepOf(removeConfirmSpec(row(), state(), dismiss)), std::nullopt);
    EXPECT_EQ(stepOf(pruneConfirmSpec(row(), state(), dismiss)), MassActionKind(PruneRecord{id, path}));
}

TEST_F(Confirmations, AStopSaysWhatEndsAndWhatStays)
{
    addContainer(u"web"_s, u"app"_s);
    addServer(10, 3000, 5);
    addServer(11, -1);
    addServer(12, 3002).state = u"T"_s;
    project.listeners << MadeUp::agentChat(13, worktree().path);

    const ConfirmSpec unfinished = runtimeStopConfirmSpec(row(), state(), dismiss).value();
    EXPECT_EQ(unfinished.message,
              u"This stops web (docker compose down, volumes kept) and quits 2 processes (SIGTERM, identity "
              "re-verified). The worktree and its files are untouched; everything can be started again. Your open "
              "agent chat keeps running."_s);
    EXPECT_THAT(
        unfinished.files,
        ElementsAre(ConfirmSpec::File{u"node · pid 10"_s, u":3000"_s}, ConfirmSpec::File{u"node · pid 11"_s, u"-"_s}));

    worktree().mergedInto = u"origin/main"_s;
    project.containers.clear();
    project.listeners.removeFirst();
    Wording::setCurrent(true);
    const ConfirmSpec finished = runtimeStopConfirmSpec(row(), state(), dismiss).value();
    EXPECT_EQ(finished.message,
              u"This quits 1 listening process. The project copy and its files are untouched. Your open agent chat "
              "keeps running. Velk Zeduv never touches a chat. 1 paused item stays paused. The work here looks "
              "finished:"_s);
    EXPECT_EQ(finished.checks, row().doneEvidence());

    project.listeners.removeFirst();
    EXPECT_FALSE(runtimeStopConfirmSpec(row(), state(), dismiss));
}

TEST_F(Confirmations, AContainerOutsideComposeMustBeStoppedByHand)
{
    addContainer({}, {}).name = u"redis"_s;
    requestRuntimeStop(row(), state(), [](const std::optional<ConfirmSpec> &spec) { EXPECT_FALSE(spec); });
    EXPECT_TRUE(takeMessage().detail.endsWith(u"must be stopped by hand: docker stop redis"));
}

TEST_F(Confirmations, AStackThatTheClientCannotTakeDownMustBeStoppedByHand)
{
    addContainer(u"web"_s, u"db"_s);
    lacksCompose = true;
    ASSERT_TRUE(QDir().mkpath(worktree().path));
    const QString advice = u"The stack web cannot be stopped here, because docker compose is not available, so it must "
                           "be stopped by hand: docker stop web-db-1"_s;
    const SessionLog log;
    requestRuntimeStop(row(), state(), [](const std::optional<ConfirmSpec> &spec) { EXPECT_FALSE(spec); });
    const ActionMessage message = takeMessage();
    EXPECT_EQ(message.title, u"Nothing was stopped"_s);
    EXPECT_EQ(message.detail, advice);
    // A stop that did nothing is in the session log too.
    EXPECT_THAT(log.text(), testing::HasSubstr((u"nothing was stopped: "_s + advice).toStdString()));

    addServer(10, 3000);
    EXPECT_EQ(
        runtimeStopConfirmSpec(row(), state(), dismiss)->message,
        u"This quits 1 process (SIGTERM, identity re-verified). "_s + advice
            + u". The %1 and its files are untouched; everything can be started again."_s.arg(Wording::worktree()));
}

TEST_F(Confirmations, TheTrashListsWhatTravelsWithTheFolder)
{
    worktree().unpushedCommitCount = 2;
    worktree().dirtyEntries = {{u"notes.txt"_s, DirtyEntry::Kind::conflict},
                               {u"node_modules/"_s, DirtyEntry::Kind::untracked, true}};
    const auto unmerged = trashConfirmSpec(row(), state(), dismiss);
    EXPECT_THAT(checksOf(unmerged),
                ElementsAre(u"? Not merged into main"_s, u"? 2 unpushed commits stay on the local branch"_s,
                            u"+ No containers or processes running"_s,
                            u"+ 2 uncommitted files travel to the Trash with the folder"_s));
    EXPECT_THAT(mapped(unmerged->files, &ConfirmSpec::File::state), ElementsAre(u"conflict"_s, u"build cache"_s));

    worktree().unpushedCommitCount = 0;
    worktree().mergedInto = u"origin/main"_s;
    project.listeners << MadeUp::agentChat(13, worktree().path);
    EXPECT_THAT(checksOf(trashConfirmSpec(row(), state(), dismiss)),
                ElementsAre(u"+ Branch merged into origin/main"_s, u"+ No unpushed commits"_s,
                            u"- Containers or processes still running here"_s,
                            u"+ 1 uncommitted file travels to the Trash with the folder"_s));
}

TEST_F(Confirmations, WhatCouldNotBeReadIsNeverShownAsPassed)
{
    const auto archive = [this] { return checksOf(archiveConfirmSpec(project, rows(), state(), dismiss)); };
    for (WorktreeSnapshot &each : project.worktrees)
        each.lastActivity = state().now().addDays(-30);
    EXPECT_THAT(archive(),
                ElementsAre(u"+ No Git activity for 30 days"_s, u"+ Nothing is running from this project"_s,
                            u"+ All work is committed and pushed"_s, u"+ Files are moved, never deleted"_s));

    worktree().unpushedCommitCount.reset();
    worktree().isDirty.reset();
    issues = {{ScanSource::processes, u"Processes could not be read."_s}};
    EXPECT_THAT(archive().mid(1, 2),
                ElementsAre(u"? Could not verify that nothing is running"_s,
                            u"? Could not verify that all work is committed and pushed"_s));
    EXPECT_THAT(mapped(trashConfirmSpec(row(), state(), dismiss)->checks, &CleanupCheck::ok),
                testing::Each(std::nullopt));
}

TEST_F(Confirmations, PlainWordingNamesTheFolderAProjectCopyButKeepsGitsCommand)
{
    state().settings.edit([](AppSettings &settings) { settings.plainLanguage = true; });
    state().saveSettings();
    const RuntimeQuickAction stopAndRemove{
        RuntimeQuickAction::StopAndRemoveWorktree{project.id(), worktree().path, worktree().head, worktree().branch}};
    QStringList messages{stopAndRemove.texts().confirmMessage, trashConfirmSpec(row(), state(), dismiss)->message};
    worktree().mergedInto = u"origin/main"_s;
    messages << trashConfirmSpec(row(), state(), dismiss)->message
             << archiveConfirmSpec(project, rows(), state(), dismiss).message;

    for (const QString &message : messages) {
        EXPECT_TRUE(message.contains(u"project copy"_s)) << message.toStdString();
        EXPECT_FALSE(QString(message).remove(u"git worktree repair"_s).contains(u"worktree"_s))
            << message.toStdString();
    }
}
