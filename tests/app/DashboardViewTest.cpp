#include "AppFixture.h"
#include "kit/MadeUp.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "ui/common/KeyboardFocusAppearance.h"
#include "ui/common/Label.h"
#include "ui/monitor/MonitorScreen.h"
#include "ui/worktrees/WorktreesScreen.h"

namespace {

class MainWindow : public AppFixture
{
protected:
    /// One worktree that Smart Scan offers to clean.
    void launchWithFinishedWork()
    {
        show({.projects = {MadeUp::project(u"shop"_s, {MadeUp::mergedWorktree(u"done"_s)})}});
        launch();
    }

    ConfirmSpec confirmation(const QString &title)
    {
        return {.title = title, .buttonTitle = u"Do it"_s, .action = [this] {
                    window()->presentConfirm({});
                    ++confirmedCount;
                }};
    }

    int confirmedCount = 0;
};

} // namespace

TEST_F(MainWindow, APageIsMadeOnceAndBroughtUpToDateWhenItShowsAgain)
{
    state().pendingDashboardFilter.set(AppSection::worktrees);
    launchWithFinishedWork();
    EXPECT_FALSE(state().pendingDashboardFilter());
    const QPointer<QWidget> worktrees = window()->findChild<WorktreesScreen *>();
    ASSERT_TRUE(worktrees && worktrees->isVisible());

    click(sidebar(), u"Running"_s);
    const QPointer<QWidget> running = window()->findChild<MonitorScreen *>();
    ASSERT_TRUE(running && running->isVisible() && worktrees && !worktrees->isVisible());
    EXPECT_TRUE(waitUntil([&] {
        settleEvents();
        const QWidgetList shown =
            filtered(running->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly), &QWidget::isVisible);
        return shown == QWidgetList{running};
    })) << "The crossing ends.";

    show({.projects = {MadeUp::project(u"shop"_s, {MadeUp::mergedWorktree(u"done"_s), MadeUp::worktree(u"fresh"_s)})}});
    settleEvents();
    const auto hasWritten = [](QWidget *page, const QString &part) {
        return std::ranges::any_of(page->findChildren<Label *>(), [&](Label *label) { return label->text() == part; });
    };
    EXPECT_TRUE(hasWritten(worktrees, u"2 worktrees"_s));
    EXPECT_FALSE(hasWritten(worktrees, u"3 worktrees"_s)) << "A hidden page computes nothing.";
    state().pendingSearch.set(AppState::PendingSearch{AppSection::worktrees, u"fresh"_s});
    settleEvents();
    EXPECT_TRUE(state().pendingSearch());

    state().pendingDashboardFilter.set(AppSection::worktrees);
    settleEvents();
    EXPECT_EQ(window()->findChild<WorktreesScreen *>(), worktrees);
    EXPECT_TRUE(worktrees->isVisible() && showsText(worktrees, u"fresh"_s) && !showsText(worktrees, u"done"_s));
    EXPECT_FALSE(state().pendingSearch());

    window()->close();
    settleEvents();
    EXPECT_FALSE(worktrees);
    EXPECT_FALSE(running);
}

TEST_F(MainWindow, NoKeyStartsACleanUnderAConfirmationOrThePaletteOrFromAHiddenPage)
{
    options.operations.cleanupOperation = [](const auto &...) { return MassActionStatus(); };
    options.operations.diskScanOperation = [](const auto &) { return DiskScanResult(); };
    launchWithFinishedWork();
    state().showSmartScanResults();
    ASSERT_TRUE(waitUntil([&] { return showsText(window(), u"Clean up"_s); }));

    window()->presentConfirm(confirmation(u"Sure?"_s));
    press(Qt::CTRL | Qt::Key_Return);
    press(Qt::CTRL | Qt::Key_K);
    EXPECT_TRUE(state().showsCommandPalette());
    press(Qt::Key_Escape);
    press(Qt::CTRL | Qt::Key_Return);
    click(window(), u"Cancel"_s);
    press(Qt::CTRL | Qt::Key_F);
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_TRUE(state().showsCommandPalette());
    press(Qt::CTRL | Qt::Key_Return);
    EXPECT_FALSE(state().massCleanupRun());
    EXPECT_EQ(confirmedCount, 0);

    press(Qt::Key_Escape);
    click(sidebar(), u"Running"_s);
    press(Qt::CTRL | Qt::Key_Return);
    EXPECT_FALSE(state().massCleanupRun()) << "A hidden page takes no keys.";
    click(sidebar(), u"Smart Scan"_s);
    press(Qt::CTRL | Qt::Key_Return);
    EXPECT_TRUE(state().massCleanupRun());
}

TEST_F(MainWindow, ASecondConfirmationReplacesTheFirstAndADoubleClickActsOnce)
{
    launchWithFinishedWork();
    window()->presentConfirm(confirmation(u"First?"_s));
    window()->presentConfirm(confirmation(u"Second?"_s));
    EXPECT_FALSE(showsText(window(), u"First?"_s));
    doubleClick(findWidget(window(), u"Do it"_s));
    EXPECT_EQ(confirmedCount, 1);
    EXPECT_FALSE(showsText(window(), u"Second?"_s));
}

TEST_F(MainWindow, TabWalksTheSidebarWithARingThatAClickHides)
{
    launchWithFinishedWork();
    press(Qt::Key_Space);
    EXPECT_FALSE(QApplication::activePopupWidget());
    for (const QString &name :
         {u"Application menu"_s, u"Smart Scan"_s, u"Running"_s, u"Worktrees"_s, u"Disk"_s, u"shop"_s}) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), findButton(window(), name)) << name;
    }
    EXPECT_TRUE(KeyboardFocusAppearance::shared().showsKeyboardFocus());
    press(Qt::Key_Return);
    EXPECT_EQ(window()->section(), AppSection::worktrees);
    click(sidebar(), u"Running"_s);
    EXPECT_FALSE(KeyboardFocusAppearance::shared().showsKeyboardFocus());
}

TEST_F(MainWindow, ADockerThatHangsLeavesItResponsiveAndEndsInTheBanner)
{
    const Workspace workspace;
    workspace.repository(u"shop"_s);
    host.programs.candidates[Tool::docker] = {script(u"docker"_s, "exec sleep 600")};
    const SnapshotScanner scanner(host, {}, {.docker = 300ms});
    // The gate stands for the rest of the wait, however slow this machine is.
    options.operations.scanOperation = [scanner, gate = fullScans](const AppSettings &settings) {
        SnapshotScanResult found = scanner.scanResult(settings);
        gate.pass();
        return found;
    };
    state().settings.set(workspace.settings());
    fullScans.close();
    launch();

    EXPECT_FALSE(findWidget(window(), u"Scanning your worktrees…"_s)) << "Smart Scan has no banner.";
    click(sidebar(), u"Running"_s);
    EXPECT_TRUE(waitUntil([&] { return showsText(window(), u"Scanning your worktrees…"_s); }));
    fullScans.open();
    EXPECT_TRUE(waitUntil([&] { return showsText(window(), u"Docker daemon unreachable."_s); }));
    EXPECT_TRUE(showsText(sidebar(), u"shop"_s));

    fullScans.close();
    click(window(), u"Retry"_s);
    EXPECT_TRUE(waitUntil([&] { return showsText(window(), u"Scanning. Showing the last good data."_s); }));
}
