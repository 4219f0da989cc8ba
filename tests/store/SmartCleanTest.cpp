#include "RealCleanupFixture.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Paths.h"
#include "cleanup/RemovalLog.h"
#include "kit/Child.h"
#include "kit/DockerEngine.h"
#include "kit/LastMomentTrash.h"
#include "kit/SessionLog.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/Volume.h"
#include "platform/Processes.h"

#include <QDir>

#include <unistd.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Stage = AppState::SmartScanStage;

namespace {

class SmartClean : public RealCleanupFixture
{
protected:
    void scanForResults()
    {
        state().settings.set(settings);
        state().startSmartScan();
        ASSERT_TRUE(waitUntil([&] {
            return state().smartScanStage() == Stage::results && !state().isDiskScanning()
                && !state().isScanningLeftovers();
        }));
    }

    SmartScanReport awaitReport()
    {
        EXPECT_TRUE(waitUntil([&] { return state().smartScanStage() == Stage::done; }));
        EXPECT_FALSE(state().isMutationInProgress());
        return state().smartScanReport().value_or(SmartScanReport());
    }

    QStringList plannedPaths() { return mapped(state().cleanupPlan().items, &CleanupPlanItem::path); }

    QList<QJsonObject> removals()
    {
        QByteArrayList lines = readFile(state().supportFile(RemovalLog::fileName)).value_or("").split('\n');
        lines.removeLast();
        return mapped(lines, [](const QByteArray &line) { return parseJsonObject(line).value(); });
    }
    QStringList removalsBy(QStringView key)
    {
        return mapped(removals(), [&](const QJsonObject &line) { return line[key].toString(); });
    }

    Checkout brokenRecord() const
    {
        const auto tree = shop.worktree(u"broken"_s);
        QDir(tree.path).removeRecursively();
        return tree;
    }

    /// Build output that is safe to move, in a project of its own.
    QString buildOutput() const
    {
        const auto blog = workspace.repository(u"blog"_s);
        blog.commit(u".gitignore"_s, "dist\n");
        blog.write(u"dist/CACHEDIR.TAG"_s, "Signature: 8a477f597d28d172789f06886806bc55");
        blog.write(u"dist/site.js"_s, QByteArray(2 << 20, 'x'));
        return blog.path + u"/dist"_s;
    }

    AppState::NamedLeftover leftover(const Child &process, const QString &title) const
    {
        return {{LeftoverTarget::Process{host.processes->inspect(process.pid()).value().identity()}}, title};
    }
    bool awaitAdoption(const Child &orphan) const
    {
        return waitUntil([&] { return host.processes->inspect(orphan.pid()).value().parentPID == 1; });
    }
};

TEST_F(SmartClean, RunsInRankOrderSkipsWhatChangedAndKeepsItsRecordsInAgreement)
{
    REQUIRE_OWN_PROCESSES();
    const SessionLog log;
    const auto changing = shop.mergedWorktree(u"changing"_s);
    const auto finished = shop.mergedWorktree(u"finished"_s);
    const auto serving = shop.mergedWorktree(u"serving"_s);
    const auto unticked = shop.mergedWorktree(u"unticked"_s);
    const auto broken = brokenRecord();
    const QString output = buildOutput();
    const Child server(u"node"_s, serving.path, {u"listen"_s});
    const Child orphan(u"node"_s, parentPath(writeFile(Sandbox::home() + u"/site/watch.js"_s)), {u"orphan"_s});
    ASSERT_TRUE(awaitAdoption(orphan));
    advance(2h);
    const Gate executor;
    options.runtimeSettleAttempts = 100;
    options.operations.cleanupOperation =
        [executor, real = options.operations.completed(host).cleanupOperation](const auto &...arguments) {
            executor.pass();
            return real(arguments...);
        };
    scanForResults();
    state().smartScanExcluded.set({u"remove:"_s + unticked.path});
    const CleanupPlan plan = state().cleanupPlan();

    executor.close();
    state().startSmartClean();
    EXPECT_TRUE(waitUntil([&] { return executor.arrivals() == 1; }));
    changing.write(u"notes.txt"_s);
    EXPECT_FALSE(state().runGuardedAction(MassAction::PruneRecord{shopID, broken.path}, u"Fix broken record"_s));
    EXPECT_EQ(takeMessage().title, u"Fix broken record is waiting"_s);
    EXPECT_FALSE(state().stopAndRemoveWorktree(shopID, serving.path, serving.head()));
    executor.open();
    const SmartScanReport report = awaitReport();

    const QString orphanID = u"leftover:pid:%1"_s.arg(orphan.pid());
    EXPECT_THAT(mapped(state().massCleanupRun()->items, [](const MassActionItem &item) { return phaseKey(item.kind); }),
                ElementsAre(serving.path, orphanID, broken.path, changing.path, finished.path, output));
    EXPECT_FALSE(server.isAlive() || orphan.isAlive());
    EXPECT_THAT(trashedPaths(), UnorderedElementsAre(finished.path, output));
    EXPECT_THAT(report.done.values(), ElementsAre(2, 1, 1, 1));
    ASSERT_EQ(report.skipped.size(), 1);
    EXPECT_EQ(report.skipped[0].title, u"changing"_s);
    EXPECT_TRUE(report.skipped[0].changedSinceScan);
    EXPECT_FALSE(state().diskScan()->itemSizes().contains(output));
    const auto step = [](const QString &target, const QString &outcome) {
        return testing::ContainsRegex(
            (u"Smart Scan clean: [^\n]* for "_s + QRegularExpression::escape(target + u": "_s + outcome))
                .toStdString());
    };
    EXPECT_THAT(log.text(),
                testing::AllOf(testing::HasSubstr("Smart Scan clean started: 6 steps"),
                               step(serving.path + u" (pids %1)"_s.arg(server.pid()), u"quit 1 process"_s),
                               step(orphanID, u"quit"_s), step(finished.path, u""_s),
                               testing::HasSubstr("ERROR: Smart Scan clean: "),
                               testing::HasSubstr("Smart Scan clean ended: 5 done, 1 skipped or failed")));

    EXPECT_THAT(removalsBy(u"path"), ElementsAre(orphanID, finished.path, output));
    EXPECT_THAT(removalsBy(u"via"), testing::Each(u"Smart Scan"_s));
    EXPECT_GT(report.freedBytes, 2u << 20);
    EXPECT_EQ(report.freedBytes, plan.bytes({u"remove:"_s + finished.path, u"disk:"_s + output}));
    EXPECT_EQ(report.freedBytes,
              summed(removals(), [](const QJsonObject &line) { return quint64(line[u"bytes"].toInteger()); }));
    quit();
    EXPECT_EQ(state().smartScanHistory().totalFreedBytes, report.freedBytes);
    EXPECT_EQ(state().smartScanHistory().lastCleanAt, report.finishedAt);
}

TEST_F(SmartClean, AMoveWhoseLineCouldNotBeWrittenCountsAsMovedWithItsNoteAndAHistoryNotSavedIsTold)
{
    REQUIRE_OWN_PROCESSES();
    const SessionLog log;
    const auto finished = shop.mergedWorktree(u"finished"_s);
    const auto done = shop.mergedWorktree(u"done"_s);
    const auto broken = brokenRecord();
    const QString output = buildOutput();
    advance(2h);
    scanForResults();
    const Volume support(host.places.support);
    support.fill();

    state().startSmartClean();
    const SmartScanReport report = awaitReport();

    EXPECT_THAT(trashedPaths(), UnorderedElementsAre(finished.path, done.path, output));
    const QString unrecorded =
        u"Moved to the Trash, but its line in the removal log could not be written: No space left on device."_s;
    EXPECT_THAT(mapped(report.partlyDone, &SmartScanReport::Skipped::reason),
                ElementsAre(unrecorded, unrecorded, unrecorded));
    EXPECT_THAT(report.skipped, IsEmpty());
    EXPECT_EQ(report.done,
              (QMap<CleanupCategory, int>{
                  {CleanupCategory::records, 1}, {CleanupCategory::worktrees, 2}, {CleanupCategory::disk, 1}}));
    EXPECT_GT(report.freedBytes, 2u << 20);
    EXPECT_THAT(log.text(), testing::HasSubstr("Smart Scan clean ended: 4 done, 0 skipped or failed"));
    EXPECT_FALSE(state().diskScan()->itemSizes().contains(output));
    const ActionMessage message = takeMessage();
    EXPECT_EQ(message.title, u"Smart Scan history not saved"_s);
    EXPECT_EQ(message.detail,
              u"When Smart Scan last ran and what it freed are kept only until Velk Zeduv quits, "
              "because smart-scan.json could not be written: No space left on device."_s);
}

TEST_F(SmartClean, AStackThatTheClientCannotTakeDownIsLeftToTheUserAndNeverPlannedAgain)
{
    REQUIRE_OWN_PROCESSES();
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    host.programs.candidates[Tool::docker] = linuxHost().programs.candidates[Tool::docker];
    if (Shell::outputOf(host.programs.run(Tool::docker, {u"compose"_s, u"version"_s}, 20s)))
        GTEST_SKIP() << "This Docker client has compose, so a clean takes the stack down.";
    const auto serving = shop.mergedWorktree(u"serving"_s);
    const QString web = engine.run({.name = u"web"_s, .composeProject = u"velk"_s, .workingDirectory = serving.path});
    const Child server(u"node"_s, serving.path, {u"listen"_s});
    advance(2h);
    scanForResults();
    const QString advice = u"The stack velk cannot be stopped here, because docker compose is not available, so it "
                           "must be stopped by hand: docker stop web"_s;
    CleanupPlan plan = state().cleanupPlan();
    ASSERT_THAT(mapped(plan.items, &CleanupPlanItem::id), ElementsAre(u"stop:"_s + serving.path));
    EXPECT_EQ(plan.items[0].reason, u"Merged and pushed, but node still runs."_s);
    EXPECT_THAT(mapped(plan.byHand, &CleanupHandStep::reason), ElementsAre(advice));

    state().startSmartClean();
    const SmartScanReport report = awaitReport();

    // The server is ended, and the report says so with its pid, and that the stack runs on, with its command.
    const QString outcome =
        u"quit 1 process (pid %1) · The stack velk still runs. It cannot be stopped here, because "
        "docker compose is not available, so it must be stopped by hand: docker stop web"_s.arg(server.pid());
    EXPECT_THAT(report.partlyDone,
                ElementsAre(SmartScanReport::Skipped{u"stop:"_s + serving.path, u"serving"_s, outcome}));
    EXPECT_THAT(report.done, IsEmpty());
    EXPECT_THAT(report.skipped, IsEmpty());
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));
    EXPECT_EQ(engine.state(web), u"running"_s);
    EXPECT_TRUE(waitUntil([&] { return removalsBy(u"title") == QStringList{u"node (pid %1)"_s.arg(server.pid())}; }));

    ASSERT_TRUE(settle());
    state().finishSmartScan();
    scanForResults();
    plan = state().cleanupPlan();
    EXPECT_THAT(plan.items, IsEmpty());
    EXPECT_THAT(mapped(plan.byHand, &CleanupHandStep::command), ElementsAre(u"docker stop web"_s));
}

TEST_F(SmartClean, AStopThatEndsAServerAndThenFailsSaysWhichPidItEndedAndWhatStillRunsAndWhy)
{
    REQUIRE_OWN_PROCESSES();
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    // The real engine, with a Compose that is there but cannot take the stack down.
    const QString real = linuxHost().programs.find(Tool::docker).value_or(QString());
    host.programs.candidates[Tool::docker] = {script(u"docker"_s,
                                                     "case \"$1 $2\" in\n"
                                                     "'compose version') exit 0;;\n"
                                                     "compose*) echo 'network velk_default has active "
                                                     "endpoints' >&2; exit 1;;\n"
                                                     "esac\nexec "
                                                         + real.toUtf8() + " \"$@\"")};
    const SessionLog log;
    const auto serving = shop.mergedWorktree(u"serving"_s);
    const QString web = engine.run({.name = u"web"_s, .composeProject = u"velk"_s, .workingDirectory = serving.path});
    const Child server(u"node"_s, serving.path, {u"listen"_s});
    advance(2h);
    scanForResults();
    ASSERT_THAT(plannedPaths(), ElementsAre(serving.path));

    state().startSmartClean();
    const SmartScanReport report = awaitReport();

    const QString outcome = u"quit 1 process (pid %1) · could not stop velk, which still runs: network velk_default "
                            "has active endpoints"_s.arg(server.pid());
    EXPECT_THAT(report.partlyDone,
                ElementsAre(SmartScanReport::Skipped{u"stop:"_s + serving.path, u"serving"_s, outcome}));
    EXPECT_THAT(report.done, IsEmpty());
    EXPECT_THAT(report.skipped, IsEmpty());
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));
    EXPECT_EQ(engine.state(web), u"running"_s);
    EXPECT_THAT(log.text(),
                testing::AllOf(testing::HasSubstr(outcome.toStdString()),
                               testing::HasSubstr("Smart Scan clean ended: 0 done, 1 done in part, 0 "
                                                  "skipped or failed")));
    // What it ended is written down, as what a clean moves or ends is.
    ASSERT_EQ(removals().size(), 1);
    const QJsonObject line = removals()[0];
    EXPECT_EQ(line.keys(), (QStringList{u"action"_s, u"at"_s, u"bytes"_s, u"path"_s, u"title"_s, u"via"_s}));
    EXPECT_EQ(QStringList({line[u"action"].toString(), line[u"path"].toString(), line[u"title"].toString(),
                           line[u"via"].toString()}),
              (QStringList{u"process ended"_s, serving.path, u"node (pid %1)"_s.arg(server.pid()), u"Smart Scan"_s}));
    EXPECT_EQ(line[u"bytes"].toInteger(), 0);

    // The next plan does not offer the stop that failed as if new: it says why it failed, and the command.
    ASSERT_TRUE(settle());
    state().finishSmartScan();
    scanForResults();
    CleanupPlan plan = state().cleanupPlan();
    EXPECT_THAT(plan.items, IsEmpty());
    ASSERT_EQ(plan.byHand.size(), 1);
    EXPECT_EQ(plan.byHand[0].reason,
              u"The stack velk could not be stopped last time (network velk_default has active endpoints), so it "
              "must be stopped by hand: docker stop web"_s);
    EXPECT_EQ(plan.byHand[0].command, u"docker stop web"_s);

    // Once a scan has seen it stopped, a stack that runs again is offered as any other.
    engine.docker({u"stop"_s, web});
    state().finishSmartScan();
    scanForResults();
    engine.docker({u"start"_s, web});
    state().finishSmartScan();
    scanForResults();
    plan = state().cleanupPlan();
    EXPECT_THAT(mapped(plan.items, &CleanupPlanItem::id), ElementsAre(u"stop:"_s + serving.path));
    EXPECT_THAT(plan.byHand, IsEmpty());
}

TEST_F(SmartClean, AFolderThatCannotBePutBackIsReportedInTheTrashAndItsRecordIsNeverRepairedOntoAnother)
{
    REQUIRE_OWN_PROCESSES();
    const auto trash = LastMomentTrash::in(host);
    const auto finished = shop.mergedWorktree(u"finished"_s);
    advance(2h);
    scanForResults();
    trash->beforeMove = [&] { finished.write(u".tessarune-keep"_s); };
    trash->afterMove = [&] { QDir().mkpath(finished.path + u"/new"_s); };

    state().startSmartClean();
    const SmartScanReport report = awaitReport();

    ASSERT_THAT(trashedPaths(), ElementsAre(finished.path));
    const QString inTrash = host.trash->notesNaming(finished.path).value(0).item;
    ASSERT_FALSE(inTrash.isEmpty());
    EXPECT_THAT(report.skipped, IsEmpty());
    ASSERT_EQ(report.partlyDone.size(), 1);
    EXPECT_THAT(report.partlyDone[0].reason,
                Says(u"But it could not be put back where it was (File exists), so it is in the Trash at "_s + inTrash
                     + u". Git's record of it was kept."_s));

    // Git now calls the record broken, and it is the folder's way back from the Trash, so no clean offers to fix it.
    state().finishSmartScan();
    scanForResults();
    EXPECT_THAT(plannedPaths(), IsEmpty());
    const QList<WorkspaceRow> rows = state().rows();
    const WorkspaceRow *const row = findBy(rows, &WorkspaceRow::path, finished.path);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->worktree->folderInTrash, inTrash);
    EXPECT_THAT(shop.git({u"worktree"_s, u"list"_s}), Says(finished.path));
}

TEST_F(SmartClean, SaysInWhichTrashOfAnotherDriveAWorktreeLies)
{
    REQUIRE_OWN_PROCESSES();
    const Volume drive(Sandbox::root() + u"/drive"_s);
    const auto away = shop.mergedWorktree(u"away"_s, drive.path() + u"/away"_s);
    const auto near = shop.mergedWorktree(u"near"_s);
    advance(2h);
    scanForResults();

    state().startSmartClean();
    const SmartScanReport report = awaitReport();

    EXPECT_EQ(report.done.value(CleanupCategory::worktrees), 2);
    const QString volumeTrash = drive.path() + u"/.Trash-"_s + QString::number(::getuid());
    EXPECT_THAT(report.volumeTrashes, ElementsAre(volumeTrash));
    EXPECT_TRUE(QDir(volumeTrash + u"/files/away"_s).exists());
    EXPECT_THAT(trashedPaths(), UnorderedElementsAre(away.path, near.path));
}

TEST_F(SmartClean, LeavesDetachedLockedNestedAndProtectedWorktreesAndEveryCommit)
{
    REQUIRE_OWN_PROCESSES();
    shop.write(u".git/info/exclude"_s, "inner\n.tessarune-keep\n");
    const auto plain = shop.mergedWorktree(u"plain"_s);
    const auto locked = shop.mergedWorktree(u"locked"_s);
    shop.git({u"worktree"_s, u"lock"_s, locked.path});
    shop.worktree(u"nested"_s, shop.mergedWorktree(u"holder"_s).path + u"/inner"_s).write(u"notes.txt"_s);
    shop.mergedWorktree(u"marked"_s).write(u".tessarune-keep"_s);
    settings.diskProtectedPaths = {shop.mergedWorktree(u"never"_s).path};
    const auto protectedLater = shop.mergedWorktree(u"later"_s);
    const auto detached = shop.worktree(u"detached"_s);
    const auto detachedAndGone = shop.worktree(u"gone"_s);
    for (const Checkout &tree : {detached, detachedAndGone}) {
        tree.git({u"checkout"_s, u"--detach"_s});
        tree.commit(lastPathComponent(tree.path));
    }
    QDir(detachedAndGone.path).removeRecursively();
    // Back on its branch, it leaves the commit in its own reflog alone.
    const auto leftBehind = shop.mergedWorktree(u"left"_s);
    leftBehind.git({u"checkout"_s, u"--detach"_s});
    leftBehind.commit(u"aside.txt"_s);
    leftBehind.git({u"checkout"_s, u"--quiet"_s, u"left"_s});
    scanForResults();
    // The checks of the move find the commit that only its reflog holds, so the plan does not offer it.
    EXPECT_THAT(plannedPaths(), UnorderedElementsAre(plain.path, protectedLater.path, detachedAndGone.path));

    state().startSmartClean();
    state().settings.edit([&](AppSettings &edited) { edited.diskProtectedPaths << protectedLater.path; });
    const SmartScanReport report = awaitReport();

    EXPECT_THAT(trashedPaths(), ElementsAre(plain.path));
    EXPECT_THAT(mapped(report.skipped, &SmartScanReport::Skipped::reason),
                UnorderedElementsAre(Says("on no branch"), Says("never be cleaned")));
    EXPECT_TRUE(leftBehind.exists());
    EXPECT_THAT(shop.git({u"fsck"_s, u"--unreachable"_s}), testing::Not(Says("commit")));
}

TEST_F(SmartClean, KeepsAWorktreeThatAnotherProgramProtectedAfterThePlanHoweverLateTheWatch)
{
    REQUIRE_OWN_PROCESSES();
    shop.mergedWorktree(u"first"_s);
    shop.mergedWorktree(u"second"_s);
    options.settingsSettleDelay = 24h;
    const Gate executor;
    options.operations.cleanupOperation =
        [executor, real = options.operations.completed(host).cleanupOperation](const auto &...arguments) {
            executor.pass();
            return real(arguments...);
        };
    state().settings.set(settings);
    ASSERT_TRUE(state().saveSettings());
    scanForResults();
    ASSERT_EQ(plannedPaths().size(), 2);

    executor.close();
    state().startSmartClean();
    ASSERT_TRUE(waitUntil([&] { return executor.arrivals() == 1; }));
    const QList<MassActionItem> steps = state().massCleanupRun()->items;
    const QString moved = phaseKey(steps[0].kind);
    const QString protectedMeanwhile = phaseKey(steps[1].kind);
    AppSettings edited = settings;
    edited.diskProtectedPaths = {protectedMeanwhile};
    ASSERT_TRUE(writeFileAtomically(state().settingsURL(), edited.encode()));
    executor.open();
    const SmartScanReport report = awaitReport();

    EXPECT_THAT(trashedPaths(), ElementsAre(moved));
    EXPECT_TRUE(QFileInfo(protectedMeanwhile).isDir());
    EXPECT_THAT(mapped(report.skipped, &SmartScanReport::Skipped::reason), ElementsAre(Says("never be cleaned")));
    EXPECT_EQ(state().settings().diskProtectedPaths, QStringList{protectedMeanwhile});
}

TEST_F(SmartClean, WithABlockingScanIssueOnlyRecordFixesAndLeftoverEndsRun)
{
    REQUIRE_OWN_PROCESSES();
    const auto finished = shop.mergedWorktree(u"finished"_s);
    const auto serving = shop.mergedWorktree(u"serving"_s);
    brokenRecord();
    buildOutput();
    const Child server(u"node"_s, serving.path, {u"listen"_s});
    const Child orphan(u"node"_s, parentPath(writeFile(Sandbox::home() + u"/site/watch.js"_s)), {u"orphan"_s});
    ASSERT_TRUE(awaitAdoption(orphan));
    advance(2h);
    host.programs.candidates[Tool::docker] = {script(u"docker"_s, "[ ! -e \"$HOME/docker-is-down\" ]")};
    qputenv("DOCKER_HOST", "tcp://localhost:1");
    scanForResults();

    writeFile(Sandbox::home() + u"/docker-is-down"_s);
    state().startSmartClean();
    const SmartScanReport report = awaitReport();

    EXPECT_THAT(report.done.keys(), ElementsAre(CleanupCategory::servers, CleanupCategory::records));
    EXPECT_THAT(mapped(report.skipped, &SmartScanReport::Skipped::reason),
                testing::AllOf(testing::SizeIs(3), testing::Each(Says("Part of the scan failed"))));
    EXPECT_TRUE(server.isAlive() && finished.exists());
    EXPECT_FALSE(orphan.isAlive());
    EXPECT_THAT(trashedPaths(), IsEmpty());
}

TEST_F(SmartClean, EndingLeftoversTriesEachAndLogsThoseThatEnded)
{
    REQUIRE_OWN_PROCESSES();
    const Child adopted(u"node"_s, shop.path);
    const Child orphan(u"node"_s, shop.path, {u"orphan"_s});
    ASSERT_TRUE(awaitAdoption(orphan));
    EXPECT_FALSE(state().endLeftovers({}));

    ASSERT_TRUE(state().endLeftovers({leftover(adopted, u"A"_s), leftover(orphan, u"B"_s)}));
    EXPECT_THAT(state().guardedActionPhases().values(), ElementsAre("Stopping…", "Stopping…"));
    const ActionMessage message = takeMessage();

    EXPECT_EQ(message.title, u"Some were left running"_s);
    EXPECT_EQ(message.detail, u"A: Something adopted this process since you looked, so it was left alone."_s);
    EXPECT_TRUE(adopted.isAlive());
    EXPECT_FALSE(orphan.isAlive());
    EXPECT_THAT(removalsBy(u"title") + removalsBy(u"via"), ElementsAre("B", "Running"));
    EXPECT_THAT(state().guardedActionPhases(), IsEmpty());
    EXPECT_FALSE(state().isMutationInProgress());
}

TEST_F(SmartClean, ALeftoverEndedWithoutItsLineIsToldSo)
{
    REQUIRE_OWN_PROCESSES();
    const Child orphan(u"node"_s, shop.path, {u"orphan"_s});
    ASSERT_TRUE(awaitAdoption(orphan));
    state();
    const Volume support(host.places.support);
    support.fill();

    ASSERT_TRUE(state().endLeftovers({leftover(orphan, u"B"_s)}));
    const ActionMessage message = takeMessage();

    EXPECT_FALSE(orphan.isAlive());
    EXPECT_EQ(message.kind, ActionMessage::Kind::failure);
    EXPECT_EQ(message.title, u"Done"_s);
    EXPECT_EQ(message.detail,
              u"That memory is free again. B: Ended, but its line in the removal log could not be "
              u"written: No space left on device."_s);
}

} // namespace
