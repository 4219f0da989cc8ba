#include "ui/monitor/MonitorScreen.h"

#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/common/Overlay.h"
#include "ui/common/ScrollPage.h"
#include "ui/monitor/MonitorRowView.h"
#include "ui/monitor/RuntimeDetail.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QScrollBar>

using namespace testing;

namespace {

using Window = PageHost<MonitorScreen>;

constexpr int firstPID = 1000;

/// Worktrees "tree-0", "tree-1"… with one server each, the first the busiest.
SnapshotScanResult runningTrees(int count)
{
    ProjectSnapshot shop = MadeUp::project(u"shop"_s);
    for (int index = 0; index < count; ++index) {
        shop.worktrees << MadeUp::worktree(u"tree-%1"_s.arg(index));
        shop.listeners << MadeUp::server(firstPID + index, 3000 + index, shop.worktrees.last().path, count - index);
    }
    return {.projects = {shop}};
}

QWidget *rowOf(Window &window, const QString &name)
{
    QWidget *widget = findWidget(&window, name);
    while (widget && !qobject_cast<MonitorRowView *>(widget))
        widget = widget->parentWidget();
    return widget;
}

/// Waits until the row's detail has slid fully open.
bool opens(QWidget *row)
{
    return waitUntil([row] {
        const auto *detail = row->findChild<RuntimeDetail *>();
        return detail && row->height() == MonitorRowView::lineHeight + detail->height();
    });
}

using MonitorScreens = StoreFixture;

} // namespace

TEST_F(MonitorScreens, ShowsOnlyTheWaitUntilTheFirstScan)
{
    Window window(state());
    EXPECT_TRUE(showsText(&window, u"Looking for what is running"_s));
    EXPECT_TRUE(showsText(&window, u"Scanning your worktrees…"_s));
    EXPECT_FALSE(showsText(&window, u"All quiet"_s));

    show({.issues = {{ScanSource::docker, u"Docker did not answer."_s}}});
    EXPECT_FALSE(showsText(&window, u"Scanning your worktrees…"_s));
    EXPECT_TRUE(showsText(&window, u"Nothing is running from your worktrees."_s));
    EXPECT_TRUE(showsText(&window, u"Docker did not answer."_s));
}

TEST_F(MonitorScreens, ASearchFromThePaletteShowsAsAChipThatClearsIt)
{
    show(runningTrees(2));
    state().pendingSearch.set({{AppSection::worktrees, u"tree-0"_s}});
    Window window(state());
    EXPECT_TRUE(state().pendingSearch());

    state().pendingSearch.set({{AppSection::monitor, u"tree-1"_s}});
    EXPECT_TRUE(showsText(&window, u"“tree-1”"_s));
    EXPECT_FALSE(rowOf(window, u"tree-0"_s));
    EXPECT_FALSE(state().pendingSearch());

    click(&window, u"Clear filter"_s);
    EXPECT_TRUE(rowOf(window, u"tree-0"_s));
    EXPECT_FALSE(findButton(&window, u"Clear filter"_s));

    click(&window, u"High resource"_s);
    EXPECT_TRUE(showsText(&window, u"Nothing is above your resource thresholds."_s));
    window.projectFilter().set(u"blog"_s);
    EXPECT_TRUE(findWidget(&window, u"Nothing running"_s));
}

TEST_F(MonitorScreens, TheSortOrderMovesTheRowsAndOutlivesThePage)
{
    SnapshotScanResult found = runningTrees(2);
    found.projects[0].listeners[1].cpuPercent = 50;
    show(found);
    {
        Window window(state());
        QWidget *first = rowOf(window, u"tree-0"_s);
        QWidget *second = rowOf(window, u"tree-1"_s);
        const int top = second->y();
        EXPECT_GT(first->y(), top);
        click(&window, u"Sort: Load"_s);
        click(&window, u"Name"_s);
        EXPECT_TRUE(waitUntil([&] { return first->y() == top && second->y() > first->geometry().bottom(); }));
    }
    Window window(state());
    EXPECT_TRUE(findButton(&window, u"Sort: Name"_s));
}

TEST_F(MonitorScreens, TheExpandSwitchOpensTheFirstRowOnceThereIsOne)
{
    qputenv("TESSARUNE_EXPAND", "1");
    const auto restore = qScopeGuard([] { qunsetenv("TESSARUNE_EXPAND"); });
    Window window(state());
    show(runningTrees(2));

    EXPECT_TRUE(opens(rowOf(window, u"tree-0"_s)));
    EXPECT_FALSE(showsText(&window, u"pid 1001"_s));
}

TEST_F(MonitorScreens, WhatOnlyTheUserCanStopGetsNoStopButItsCommand)
{
    ProjectSnapshot shop = MadeUp::project(u"shop"_s);
    const ContainerSnapshot redis{.id = u"c0ffee"_s,
                                  .name = u"redis"_s,
                                  .ports = u"0.0.0.0:6379->6379/tcp"_s,
                                  .state = u"running"_s,
                                  .filedUnder = shop.rootPath};
    const ContainerSnapshot web = MadeUp::container(u"web"_s, u"db"_s, shop.rootPath);
    ASSERT_TRUE(QDir().mkpath(shop.rootPath));
    // Docker refuses to take the stack down when it is asked to.
    options.operations.cleanupOperation = [](const MassActionItem &, const SnapshotScanResult &snapshot,
                                             const auto &...) {
        MassActionStatus failed = MassActionStatus::failure(u"could not stop web, which still runs: network "
                                                            "web_default has active endpoints"_s);
        failed.unstoppedStacks = {
            {snapshot.projects[0].composeStacks().first().id, u"network web_default has active endpoints"_s}};
        return failed;
    };
    const struct {
        const char *what;
        QList<ContainerSnapshot> containers;
        bool lacksCompose;
        bool stopFailed;
        QString command;
        QString why;
    } cases[]{
        {"a container outside Compose",
         {redis},
         false,
         false,
         u"docker stop redis"_s,
         u"not part of a Compose stack"_s},
        {"a stack without compose",
         {web},
         true,
         false,
         u"docker stop web-db-1"_s,
         u"docker compose is not available"_s},
        {"a stack whose stop failed",
         {web},
         false,
         true,
         u"docker stop web-db-1"_s,
         u"could not be stopped last time (network web_default has active endpoints)"_s},
    };
    for (const auto &example : cases) {
        SCOPED_TRACE(example.what);
        shop.containers = example.containers;
        show({.projects = {shop}, .lacksCompose = example.lacksCompose});
        if (example.stopFailed) {
            ASSERT_TRUE(state().stopRuntime(shop.rootPath));
            ASSERT_TRUE(settle());
            EXPECT_EQ(takeMessage().title, u"Stop did not run"_s);
            scan();
        }
        Window window(state());
        click(&window, u"main"_s);
        ASSERT_TRUE(opens(rowOf(window, u"main"_s)));

        EXPECT_FALSE(findButton(&window, u"Stop"_s));
        EXPECT_TRUE(showsText(&window, u"Stop by hand: "_s + example.command));
        const QAbstractButton *copy = findButton(&window, u"Copy command"_s);
        ASSERT_TRUE(copy);
        EXPECT_THAT(copy->toolTip().toStdString(), HasSubstr(example.why.toStdString()));
        click(&window, u"Copy command"_s);
        EXPECT_EQ(desktop->clipboard, example.command);
    }
}

TEST_F(MonitorScreens, AnOpenPopoverKeepsItsTargetWhileTicksReorderTheRows)
{
    constexpr int rowCount = 60;
    constexpr int scrolled = 100;
    SnapshotScanResult found = runningTrees(rowCount);
    show(found);
    Window window(state());
    const QPointer<QWidget> row = rowOf(window, u"tree-0"_s);
    click(&window, u"tree-0"_s);
    ASSERT_TRUE(opens(row));
    QScrollBar *scrollBar = window.findChild<ScrollPage *>()->verticalScrollBar();
    scrollBar->setValue(scrolled);
    click(row, u"Actions"_s);
    const QPointer<QWidget> popover = QApplication::activePopupWidget();
    ASSERT_TRUE(popover);

    // First a few rows down, then far out of view.
    for (const int place : {3, rowCount}) {
        found.projects[0].listeners[0].cpuPercent = rowCount - place + 0.5;
        setMachine(found);
        tickUsage();
        ASSERT_TRUE(waitUntil([&] { return !row || row->y() >= (place - 1) * MonitorRowView::lineHeight; }));
        ASSERT_TRUE(row && popover && popover->isVisible());
    }
    EXPECT_EQ(scrollBar->value(), scrolled);
    EXPECT_TRUE(showsText(row, u"pid 1000 · :3000"_s));

    click(popover, u"Quit node (pid 1000)…"_s);
    EXPECT_TRUE(showsText(&window, u"Sends SIGTERM to pid 1000 (shop › tree-0)"_s));
}

TEST_F(MonitorScreens, OnlyTheContextMenuOffersToStopEverything)
{
    SnapshotScanResult found = runningTrees(1);
    found.projects[0].listeners << MadeUp::server(2000, 4000, found.projects[0].worktrees[1].path);
    show(found);
    Window window(state());

    click(&window, u"Actions"_s);
    EXPECT_FALSE(showsText(&window, u"Stop what's running…"_s));
    press(Qt::Key_Escape);
    rightClick(findWidget(&window, u"tree-0"_s));
    click(&window, u"Stop what's running…"_s);
    EXPECT_TRUE(showsText(&window, u"Stop what “tree-0” is running?"_s));
}

TEST_F(MonitorScreens, QuitAllCountsAndSignalsAServerWithTwoPortsOnce)
{
    const auto signalled = std::make_shared<Locked<QList<int>>>();
    const Gate quits;
    quits.close();
    const auto release = qScopeGuard([&] { quits.open(); });
    options.operations.quitOperation = [signalled, quits](const ProcessIdentity &process) {
        quits.pass();
        signalled->with([&](QList<int> &pids) { pids << process.pid; });
        return MassActionStatus::success({});
    };
    SnapshotScanResult found{.unownedListeners = {MadeUp::server(70, 8000, {}), MadeUp::server(70, 8001, {})}};
    show(found);
    Window window(state());
    EXPECT_FALSE(showsText(&window, u"Quit all"_s));

    found.unownedListeners << MadeUp::server(71, 9000, {});
    show(found);
    window.resize(Window::defaultSize * 1.5);
    click(&window, u"Quit all 2…"_s);
    EXPECT_TRUE(showsText(&window, u"Quit 2 stray processes?"_s));
    click(&window, u"Quit All"_s);
    EXPECT_THAT(findWidgets(&window, u"Quitting…"_s), AllOf(SizeIs(4), Each(Property(&QWidget::isEnabled, false))));

    setMachine({});
    quits.open();
    ASSERT_TRUE(settle());
    EXPECT_THAT(signalled->value(), ElementsAre(70, 71));
}

TEST_F(MonitorScreens, EndingAllLeftoversLeavesOutOneThatIsInUse)
{
    show({});
    publish(state().leftovers,
            LeftoversReport{.scannedAt = state().now(),
                            .simulators = {{.udid = u"a"_s, .name = u"Phone"_s},
                                           {.udid = u"b"_s, .name = u"Watch"_s, .inUse = u"Xcode is using it"_s},
                                           {.udid = u"c"_s, .name = u"Pad"_s}}});
    Window window(state());
    EXPECT_TRUE(findWidget(&window, u"in use"_s));

    click(&window, u"Shut down…"_s);
    EXPECT_TRUE(showsText(&window, u"Shut down Phone simulator?"_s));
    click(&window, u"Cancel"_s);
    ASSERT_TRUE(waitUntil([&] { return !window.findChild<Overlay *>(); }));
    click(&window, u"Shut down all 2…"_s);
    EXPECT_TRUE(showsText(&window, u"Shut down 2 leftovers?"_s));
    EXPECT_THAT(visibleTexts(window.findChild<Overlay *>()).filter(u"simulator"_s),
                ElementsAre("Phone simulator", "Pad simulator"));
    click(&window, u"Shut down All"_s);
    EXPECT_EQ(takeMessage().title, "All 2 ended");
}
