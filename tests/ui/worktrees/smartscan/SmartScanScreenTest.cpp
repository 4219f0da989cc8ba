#include "ui/worktrees/smartscan/SmartScanScreen.h"

#include "kit/Child.h"
#include "kit/DockerEngine.h"
#include "kit/TrashCan.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "platform/Trash.h"
#include "platform/Words.h"
#include "ui/common/Collapsible.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/Toggles.h"

#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using Stage = AppState::SmartScanStage;

namespace {

constexpr quint64 megabyte = 1 << 20;

class SmartScanPage : public StoreFixture
{
protected:
    using Window = PageHost<SmartScanScreen>;

    bool reaches(Stage stage)
    {
        return waitUntil([&] { return state().smartScanStage() == stage; });
    }

    /// The results of a machine whose one project has so many build folders of a megabyte each.
    void showResults(int cacheCount, const QList<WorktreeSnapshot> &worktrees = {})
    {
        if (!options.operations.cleanupOperation)
            options.operations.cleanupOperation = [](const auto &...) { return MassActionStatus::success({}); };
        show({.projects = {MadeUp::project(u"shop"_s, worktrees)}});
        findCaches(cacheCount);
        state().showSmartScanResults();
    }

    void findCaches(int count)
    {
        DiskScanResult found{.scannedAt = state().now()};
        const QString root = state().projects().first().rootPath;
        for (int number = 1; number <= count; ++number) {
            const QString name = u"app%1/target"_s.arg(number);
            found.caches.append({root + u'/' + name, name, u"shop"_s, root, root, megabyte});
        }
        state().diskScan.set(found);
    }

    static void expand(Window &window, const QString &category)
    {
        click(&window, category);
        const Collapsible *list = findButton(&window, category)->parent()->findChild<Collapsible *>();
        ASSERT_TRUE(waitUntil([&] { return list->height() == list->findChild<QWidget *>()->height(); }));
    }
};

TEST_F(SmartScanPage, RunsByKeyboardAndLeavesAloneWhatChangedAfterReview)
{
    REQUIRE_OWN_PROCESSES();
    useRealScans();
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout finished = shop.mergedWorktree(u"finished"_s);
    const Checkout dirtied = shop.mergedWorktree(u"dirtied"_s);
    const Checkout unticked = shop.mergedWorktree(u"unticked"_s);
    QDir(shop.pushedWorktree(u"gone"_s).path).removeRecursively();
    state().settings.set(workspace.settings());
    Window window(state());
    EXPECT_TRUE(showsText(&window, u"Never"_s));

    press(Qt::CTRL | Qt::Key_R);
    ASSERT_TRUE(reaches(Stage::results) && waitUntil([&] { return !state().isDiskScanning(); }));
    EXPECT_TRUE(showsText(&window, u"3 merged, pushed and clean"_s));
    const auto pressOn = [&](const QString &name) {
        for (int tabs = 0; tabs < 20 && !findButton(&window, name)->hasFocus(); ++tabs)
            press(Qt::Key_Tab);
        press(Qt::Key_Space);
    };
    pressOn(u"Finished worktrees"_s);
    ASSERT_TRUE(waitUntil([&] { return findButton(&window, u"unticked"_s) != nullptr; }));
    pressOn(u"unticked"_s);
    EXPECT_TRUE(showsText(&window, u"2 of 3 picked"_s));

    dirtied.write(u"notes.txt"_s);
    press(Qt::CTRL | Qt::Key_Return);
    ASSERT_TRUE(reaches(Stage::done));
    EXPECT_THAT(visibleTexts(&window),
                IsSupersetOf({"Left alone", "dirtied", "moved to the Trash", "fixed",
                              "They changed after the scan, so Velk Zeduv did not touch them."}));
    EXPECT_TRUE(showsText(&window, u"1 item was left alone."_s));
    EXPECT_THAT(trashedPaths(), ElementsAre(finished.path));
    EXPECT_TRUE(dirtied.exists() && unticked.exists());

    click(&window, u"Open the Trash"_s);
    EXPECT_THAT(desktop->opened, ElementsAre(host.trash->location()));
    press(Qt::Key_Return);
    EXPECT_EQ(state().smartScanStage(), Stage::ready);
    EXPECT_EQ(findWidgets(&window, u"just now"_s).size(), 2);
    EXPECT_TRUE(showsText(&window, u" cleaned in total"_s));
}

TEST_F(SmartScanPage, ACleanThatFailsCountsOnlyWhatWasCleanedAndSaysWhy)
{
    const Gate second;
    second.close();
    const auto release = qScopeGuard([&] { second.open(); });
    options.operations.cleanupOperation = [second](const MassActionItem &item, const auto &...) {
        if (item.title == u"first")
            return MassActionStatus::failure(u"Git could not remove it: the folder is busy."_s);
        second.pass();
        return MassActionStatus::success({});
    };
    showResults(0, {MadeUp::mergedWorktree(u"first"_s), MadeUp::mergedWorktree(u"second"_s)});
    Window window(state());
    click(&window, u"Clean up"_s);
    EXPECT_TRUE(waitUntil([&] { return showsText(&window, u"1 left alone"_s); }));
    EXPECT_TRUE(showsText(&window, u"0 of 2 cleaned"_s));

    second.open();
    ASSERT_TRUE(reaches(Stage::done));
    EXPECT_THAT(visibleTexts(&window),
                IsSupersetOf({"Partly done", "1 item was left alone. The rest is taken care of.", "Left alone", "first",
                              "Git could not remove it: the folder is busy.",
                              "Each line says why Velk Zeduv could not clean it."}));
    EXPECT_FALSE(showsText(&window, u"changed after the scan"_s));
}

TEST_F(SmartScanPage, ClaimsNoAllClearAndNoNoteThatTheScanDidNotShow)
{
    show({.projects = {MadeUp::project(u"shop"_s)},
          .issues = {{ScanSource::processes, u"Processes could not be read."_s}}});
    state().showSmartScanResults();
    Window window(state());
    EXPECT_THAT(visibleTexts(&window), Contains("The scan is incomplete"));
    EXPECT_TRUE(showsText(&window, u"Processes could not be read."_s));
    EXPECT_FALSE(showsText(&window, u"All clean"_s));

    show({.projects = {MadeUp::project(u"shop"_s)}});
    publish(
        state().leftovers,
        LeftoversReport{.scannedAt = state().now(),
                        .orphans = {{.pid = 40, .summary = u"node watch"_s, .startedAt = state().now().addDays(-1)}}});
    EXPECT_TRUE(showsText(&window, u"1 still running"_s));
    EXPECT_FALSE(showsText(&window, u"merged work"_s) || showsText(&window, u"All clean"_s));
}

TEST_F(SmartScanPage, StartWaitsForAnActionAndEscapeStopsTheScan)
{
    Window window(state());
    {
        const auto guard = state().holdMutation(u"Busy"_s);
        press(Qt::CTRL | Qt::Key_R);
        EXPECT_FALSE(findButton(&window, u"Start Smart Scan"_s)->isEnabled());
    }
    fullScans.close();
    press(Qt::CTRL | Qt::Key_R);
    EXPECT_TRUE(showsText(&window, u"Scanning"_s));
    advance(1h);
    EXPECT_TRUE(waitUntil([&] { return !showsText(&window, u" 0 s so far."_s); }));

    press(Qt::Key_Escape);
    EXPECT_TRUE(showsText(&window, u"Clean up after your agents"_s));
}

TEST_F(SmartScanPage, TickingACategoryAgainPicksAllOfIt)
{
    showResults(3);
    Window window(state());
    auto *checkbox = qobject_cast<StudioCheckbox *>(findWidget(&window, u"Pick Caches and scratch"_s));
    expand(window, u"Caches and scratch"_s);
    click(&window, u"app2/target"_s);
    EXPECT_EQ(checkbox->checkState(), Qt::PartiallyChecked);
    EXPECT_THAT(visibleTexts(&window),
                IsSupersetOf({"2 MB ready to clean", "2 of 3 picked", "2 items · 2 MB to the Trash", "Clean up 2 MB"}));

    click(checkbox);
    click(&window, u"app1/target"_s);
    press(Qt::CTRL | Qt::Key_Return);
    EXPECT_EQ(state().smartScanExcluded().size(), 1);
    EXPECT_THAT(visibleTexts(&window), IsSupersetOf({"Nothing picked", "Tick a category to clean it"}));

    click(checkbox);
    EXPECT_EQ(checkbox->checkState(), Qt::Checked);

    QWidget *row = findButton(&window, u"app3/target"_s);
    EXPECT_EQ(toolTipOf(row), "~/Work/shop/app3/target");
    rightClick(row);
    click(&window, platformWords(u"Show in Finder"_s));
    EXPECT_TRUE(waitUntil([&] { return desktop->revealed == QStringList{state().diskScan()->caches[2].path}; }));
}

TEST_F(SmartScanPage, TabGoesFromTopToBottomAndSkipsEmptyCategories)
{
    showResults(2, {MadeUp::mergedWorktree(u"done"_s)});
    Window window(state());
    expand(window, u"Caches and scratch"_s);
    expand(window, u"Finished worktrees"_s);
    findButton(&window, u"Scan again"_s)->setFocus();
    for (const char *name : {"Finished worktrees", "Pick Finished worktrees", "done", "Caches and scratch",
                             "Pick Caches and scratch", "app1/target", "app2/target", "Clean up 2 MB"}) {
        press(Qt::Key_Tab);
        EXPECT_TRUE(findButton(&window, QString::fromUtf8(name))->hasFocus()) << name;
    }
}

TEST_F(SmartScanPage, CleansNothingThatItHasNotShownAsTicked)
{
    showResults(0, {MadeUp::mergedWorktree(u"done"_s)});
    Window window(state());
    QAbstractButton *clean = findButton(&window, u"Clean up"_s);
    findCaches(2);
    clean->click();
    EXPECT_EQ(state().smartScanStage(), Stage::results);

    click(&window, u"Clean up 2 MB"_s);
    EXPECT_EQ(state().massCleanupRun().value().items.size(), 3);
}

TEST_F(SmartScanPage, ListsFortyItemsAndThenThousandsWithFewWidgets)
{
    showResults(3000);
    Window window(state());
    expand(window, u"Caches and scratch"_s);
    QScrollBar *bar = window.findChild<ScrollPage *>()->verticalScrollBar();
    const auto endsWith = [&](const QString &text) {
        return waitUntil([&] {
            bar->setValue(bar->maximum());
            return findWidget(&window, text) != nullptr;
        });
    };
    ASSERT_TRUE(endsWith(u"app40/target"_s) && endsWith(u"Show all 3000"_s));
    EXPECT_FALSE(findWidget(&window, u"app41/target"_s));

    click(&window, u"Show all 3000"_s);
    ASSERT_TRUE(endsWith(u"app3000/target"_s));
    EXPECT_LT(visibleTexts(&window).size(), 200);
    click(&window, u"app3000/target"_s);
    EXPECT_TRUE(showsText(&window, u"2999 of 3000 picked"_s));
}

TEST_F(SmartScanPage, ReviewOpensTheWorktreesThatNeedADecision)
{
    WorktreeSnapshot unsaved = MadeUp::worktree(u"draft"_s);
    unsaved.unpushedCommitCount = 2;
    showResults(0, {unsaved});
    Window window(state());
    EXPECT_THAT(visibleTexts(&window), IsSupersetOf({"1 thing to decide", "1 worktree with unsaved work"}));
    click(&window, u"Review"_s);
    EXPECT_EQ(state().pendingWorktreeFilter(), WorktreeKindFilter::decision);
    EXPECT_THAT(window.navigations, ElementsAre(AppSection::worktrees));

    show({.projects = {MadeUp::project(u"shop"_s)}});
    EXPECT_THAT(visibleTexts(&window), ElementsAre("All clean", testing::_, "Scan again"));
}

TEST_F(SmartScanPage, PlansOnlyTheStopsThatACleanCanDoAndGivesTheCommandForTheRest)
{
    REQUIRE_OWN_PROCESSES();
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    host.programs.candidates[Tool::docker] = linuxHost().programs.candidates[Tool::docker];
    useRealScans();
    options.runtimeSettleDelay = 100ms;
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout lone = shop.mergedWorktree(u"lone"_s);
    const Checkout mixed = shop.mergedWorktree(u"mixed"_s);
    // Outside Compose, each is filed by the worktree that it mounts.
    const QString database = engine.run({.name = u"lone-db"_s, .mounts = {lone.path}});
    const QString cache = engine.run({.name = u"cache"_s, .mounts = {mixed.path}});
    const Child server(u"node"_s, mixed.path, {u"listen"_s});
    state().settings.set(workspace.settings());
    Window window(state());

    const auto scanAgain = [&] {
        press(Qt::CTRL | Qt::Key_R);
        ASSERT_TRUE(reaches(Stage::results) && waitUntil([&] { return !state().isDiskScanning(); }));
    };
    scanAgain();
    EXPECT_THAT(visibleTexts(&window),
                IsSupersetOf({"1 thing ready to clean", "1 still running for merged work", "1 item · 1 server stop",
                              "Stop by hand", "lone-db", "cache"}));
    const QString loneLine = u"shop › lone · The container lone-db is not part of a Compose stack, so it must be "
                             "stopped by hand: docker stop lone-db"_s;
    EXPECT_THAT(visibleTexts(&window), Contains(loneLine));
    click(&window, u"Copy command"_s);
    EXPECT_EQ(desktop->clipboard, u"docker stop lone-db"_s);

    press(Qt::CTRL | Qt::Key_Return);
    ASSERT_TRUE(reaches(Stage::done));
    // The report names what the stop ended, and what runs on with the command that stops it.
    const QString ended = u"quit 1 process (pid %1) · The container cache still runs. It is not part of a Compose "
                          "stack, so it must be stopped by hand: docker stop cache"_s.arg(server.pid());
    EXPECT_THAT(visibleTexts(&window),
                IsSupersetOf({"Partly done",
                              "1 item was not done in full. Each line below says what was done and what is left.",
                              "mixed", ended.toStdString().c_str()}));
    EXPECT_FALSE(showsText(&window, u"Left alone"_s));
    EXPECT_THAT(visibleTexts(&window), testing::Not(Contains("stopped")));
    EXPECT_TRUE(waitUntil([&] { return !server.isAlive(); }));
    EXPECT_EQ(engine.state(database), u"running"_s);
    EXPECT_EQ(engine.state(cache), u"running"_s);

    // What is left no clean can stop, and none is planned.
    press(Qt::Key_Return);
    scanAgain();
    EXPECT_THAT(visibleTexts(&window),
                IsSupersetOf({"2 containers to stop by hand", "Stop by hand", "lone-db", "cache"}));
    EXPECT_THAT(state().cleanupPlan().items, testing::IsEmpty());
    EXPECT_FALSE(showsText(&window, u"server stop"_s));
}

} // namespace

TEST_F(SmartScanPage, TheReportCountsWhatMovedAndListsWhatWasDoneInPartApartFromWhatWasLeftAlone)
{
    const QString unrecorded =
        u"Moved to the Trash, but its line in the removal log could not be written: No space left on device."_s;
    const QString halfway = u"quit 1 process (pid 316) · could not stop velk-served, which still runs: network "
                            "velk-served_default has active endpoints"_s;
    const QString changed = u"1 uncommitted file appeared since the scan, so it was left alone."_s;
    options.operations.cleanupOperation = [=](const MassActionItem &item, const auto &...) {
        if (isAnyOf<MassAction::StopRuntime>(item.kind))
            return MassActionStatus::failure(halfway, MassActionStatus::Done::part);
        if (item.title == u"dirtied")
            return MassActionStatus::failure(changed);
        return MassActionStatus::failure(unrecorded, MassActionStatus::Done::all);
    };
    ProjectSnapshot shop =
        MadeUp::project(u"shop"_s,
                        {MadeUp::mergedWorktree(u"serving"_s), MadeUp::mergedWorktree(u"finished"_s),
                         MadeUp::mergedWorktree(u"checkout"_s), MadeUp::mergedWorktree(u"dirtied"_s)});
    shop.listeners = {MadeUp::server(316, 3000, shop.worktrees[1].path)};
    show({.projects = {shop}});
    state().showSmartScanResults();
    Window window(state());
    ASSERT_TRUE(reaches(Stage::results));

    press(Qt::CTRL | Qt::Key_Return);
    ASSERT_TRUE(reaches(Stage::done));

    EXPECT_THAT(
        visibleTexts(&window),
        IsSupersetOf({"Partly done", "3 items were not done in full. 1 item was left alone.", "Worktrees", "2",
                      "Partly done", "3", "finished", unrecorded.toStdString().c_str(), "serving",
                      halfway.toStdString().c_str(), "Left alone", "1", "dirtied", changed.toStdString().c_str()}));
}

TEST_F(SmartScanPage, AStackThatTheClientCannotTakeDownIsListedToStopByHandAndNotPlanned)
{
    ProjectSnapshot shop = MadeUp::project(u"shop"_s, {MadeUp::mergedWorktree(u"serving"_s)});
    shop.containers = {MadeUp::container(u"velk-served"_s, u"web"_s, shop.worktrees[1].path),
                       MadeUp::container(u"velk-served"_s, u"db"_s, shop.worktrees[1].path)};
    ASSERT_TRUE(QDir().mkpath(shop.worktrees[1].path));
    show({.projects = {shop}, .lacksCompose = true});
    state().showSmartScanResults();
    Window window(state());
    ASSERT_TRUE(reaches(Stage::results));

    EXPECT_THAT(
        visibleTexts(&window),
        IsSupersetOf({"2 containers to stop by hand", "Stop by hand", "velk-served",
                      "shop › serving · The stack velk-served cannot be stopped here, because docker compose is "
                      "not available, so it must be stopped by hand: docker stop velk-served-web-1 "
                      "velk-served-db-1"}));
    EXPECT_THAT(state().cleanupPlan().items, testing::IsEmpty());
    click(&window, u"Copy command"_s);
    EXPECT_EQ(desktop->clipboard, u"docker stop velk-served-web-1 velk-served-db-1"_s);
}

TEST_F(SmartScanPage, AStackWhoseStopFailedIsListedToStopByHandWithWhyAndNotPlannedAgain)
{
    ProjectSnapshot shop = MadeUp::project(u"shop"_s, {MadeUp::mergedWorktree(u"serving"_s)});
    shop.containers = {MadeUp::container(u"velk-served"_s, u"web"_s, shop.worktrees[1].path)};
    const QString reason = u"network velk-served_default has active endpoints"_s;
    options.operations.cleanupOperation = [&](const auto &...) {
        MassActionStatus failed =
            MassActionStatus::failure(u"could not stop velk-served, which still runs: "_s + reason);
        failed.unstoppedStacks = {{shop.composeStacks().first().id, reason}};
        return failed;
    };
    show({.projects = {shop}});
    state().showSmartScanResults();
    Window window(state());
    ASSERT_TRUE(reaches(Stage::results));
    ASSERT_THAT(mapped(state().cleanupPlan().items, &CleanupPlanItem::title), ElementsAre("serving"));
    press(Qt::CTRL | Qt::Key_Return);
    ASSERT_TRUE(reaches(Stage::done));
    EXPECT_THAT(visibleTexts(&window), Contains(u"could not stop velk-served, which still runs: "_s + reason));

    press(Qt::Key_Return);
    press(Qt::CTRL | Qt::Key_R);
    ASSERT_TRUE(reaches(Stage::results));
    EXPECT_THAT(visibleTexts(&window),
                IsSupersetOf({"1 container to stop by hand", "Stop by hand", "velk-served",
                              "shop › serving · The stack velk-served could not be stopped last time (network "
                              "velk-served_default has active endpoints), so it must be stopped by hand: docker stop "
                              "velk-served-web-1"}));
    EXPECT_THAT(state().cleanupPlan().items, testing::IsEmpty());
    click(&window, u"Copy command"_s);
    EXPECT_EQ(desktop->clipboard, u"docker stop velk-served-web-1"_s);
}
