#include "app/menubar/MenuBarPanel.h"

#include "app/menubar/MenuBarModel.h"
#include "kit/Child.h"
#include "kit/MadeUp.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"

#include <QPointer>
#include <QScreen>

using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

class Panel : public StoreFixture
{
protected:
    ~Panel() override { delete panel; }

    void open(const QRect &item = {400, 0, 22, 22})
    {
        panel = new MenuBarPanel(state(), {.showMainWindow = [this] { hasShownWindow = true; }}, item);
        settleEvents();
    }

    /// Gives the worktree a server, and publishes the project.
    void addRunning(const WorktreeSnapshot &worktree, double cpuPercent, quint64 memory = 0)
    {
        const int number = int(project.listeners.size());
        project.worktrees << worktree;
        project.listeners << MadeUp::server(10 + number, 3000 + number, worktree.path, cpuPercent);
        project.listeners.last().residentMemoryBytes = memory;
        show({.projects = {project}, .unownedListeners = unowned});
    }

    ProjectSnapshot project = MadeUp::project(u"shop"_s);
    QList<ProcessListener> unowned;
    QPointer<MenuBarPanel> panel;
    bool hasShownWindow = false;
};

} // namespace

TEST_F(Panel, SaysThatNothingRunsOnlyAfterAScanThatCouldLook)
{
    open();
    EXPECT_THAT(visibleTexts(panel), IsSupersetOf({u"First scan in progress…"_s, u"Scanning your worktrees…"_s}));

    show({.issues = {{ScanSource::docker, u"Docker timed out."_s}}});
    EXPECT_TRUE(showsText(panel, u"Docker daemon unreachable."_s));
    EXPECT_FALSE(showsText(panel, u"Nothing running"_s));

    show({.issues = {{ScanSource::processUsage, u"No figures."_s, false}}});
    EXPECT_THAT(visibleTexts(panel),
                ElementsAre(u"Velk Zeduv"_s, u"Scanned just now · 0 running"_s,
                            u"Nothing running from your worktrees right now."_s, u"Running"_s, u"Open Velk Zeduv"_s));
}

TEST_F(Panel, ListsFinishedWorkThenHotRowsThenStrays)
{
    unowned = {MadeUp::server(50, 5000, u"/"_s), MadeUp::server(50, 5001, u"/"_s), MadeUp::server(51, 5002, u"/"_s),
               MadeUp::server(52, 5003, u"/"_s)};
    unowned[2].owningApp = u"Music"_s;
    unowned[3].executablePath = u"/usr/sbin/cupsd"_s;
    addRunning(MadeUp::worktree(u"busy"_s), 50);
    addRunning(MadeUp::worktree(u"large"_s), 1, state().settings().highMemoryThresholdBytes);
    addRunning(MadeUp::mergedWorktree(u"done"_s), 0);

    const auto names = [this](MonitorSortOrder order) {
        return mapped(menuBarModel(state(), order).liveRows, &WorkspaceRow::displayName).join(u' ');
    };
    EXPECT_EQ(names(MonitorSortOrder::load), u"done large busy"_s);
    EXPECT_EQ(names(MonitorSortOrder::name), u"busy done large"_s);

    open();
    EXPECT_THAT(visibleTexts(panel).filter(u" · pid "_s), ElementsAre(u"node · pid 50"_s));
    EXPECT_THAT(visibleTexts(panel),
                IsSupersetOf({u"DONE"_s, u"1 left running"_s, u"Pause all (3)"_s,
                              u"done (shop) is merged and idle but still running."_s}));
    EXPECT_EQ(toolTipOf(findWidget(panel, u"1.0 GB"_s)), u"Above your high-memory threshold"_s);

    click(panel, u"Review and clean up"_s);
    EXPECT_TRUE(hasShownWindow);
    EXPECT_EQ(state().smartScanStage(), AppState::SmartScanStage::results);
}

TEST_F(Panel, StaysWholeOnTheScreenAsItGrows)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect item(screen.bottomRight() - QPoint(21, 21), screen.bottomRight());
    unowned = {MadeUp::server(50, 5000, u"/"_s)};
    show({.unownedListeners = unowned});
    open(item);
    EXPECT_LT(panel->geometry().bottom(), item.top());

    click(panel, u"Quit…"_s);
    for (int number = 0; number < 12; ++number)
        addRunning(MadeUp::mergedWorktree(u"<b>& a branch with a name that goes on and on %1"_s.arg(number)), 1);
    const QWidget *const last = findWidget(panel, u"Open Velk Zeduv"_s);

    EXPECT_EQ(panel->width(), 360);
    EXPECT_TRUE(screen.contains(panel->geometry()));
    EXPECT_TRUE(panel->rect().contains(last->mapTo(panel, last->rect().bottomRight())));
}

TEST_F(Panel, APopoverOutlastsTicksThatReorderTheRows)
{
    addRunning(MadeUp::worktree(u"first"_s), 9);
    addRunning(MadeUp::worktree(u"second"_s), 5);
    open();
    click(panel, u"Actions"_s);

    project.listeners[1].cpuPercent = 60;
    setMachine({.projects = {project}});
    state().startUsageTickerIfNeeded();
    ASSERT_TRUE(waitUntil([this] { return usageScans.arrivals() > 2 && showsText(panel, u"60%"_s); }));
    click(panel, u"Quit node (pid 10)…"_s);

    EXPECT_TRUE(showsText(panel, u"Sends SIGTERM to pid 10 (shop › first)."_s));
}

TEST_F(Panel, LeavesTheKeyboardToATerminalThatItOpens)
{
    addRunning(MadeUp::worktree(u"feature"_s), 1);
    open();
    click(panel, u"Actions"_s);
    click(panel, u"Copy Path"_s);
    ASSERT_TRUE(panel);
    click(panel, u"Actions"_s);
    click(panel, u"Open in Terminal"_s);

    EXPECT_EQ(desktop->terminals.size(), 1);
    EXPECT_FALSE(panel);
}

TEST_F(Panel, QuitsARealStrayOnlyOnceConfirmed)
{
    REQUIRE_OWN_PROCESSES();
    useRealScans();
    const Child stray(u"node"_s, Sandbox::home(), {u"listen"_s});
    scan();
    open();
    EXPECT_TRUE(showsText(panel, u"Stray processes"_s));

    click(panel, u"Quit…"_s);
    press(Qt::Key_Return);
    EXPECT_FALSE(showsText(panel, u"Quit node?"_s));
    EXPECT_FALSE(state().isMutationInProgress());

    click(panel, u"Quit…"_s);
    click(panel, u"Quit Process"_s);
    EXPECT_EQ(takeMessage().title, u"Processes quit"_s);
    EXPECT_FALSE(stray.isAlive());
    EXPECT_FALSE(showsText(panel, u"node"_s));
}

TEST_F(Panel, CanResumeWhatHasLeftTheSnapshot)
{
    show({});
    publish(state().pauseRegistry,
            {.processes = {{.projectID = u"gone"_s, .owners = {RuntimeScope::project(u"gone"_s).ownerKey()}}}});
    open();
    EXPECT_TRUE(showsText(panel, u"Resume all"_s));
}
