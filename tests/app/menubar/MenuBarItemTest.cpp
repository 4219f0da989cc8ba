#include "app/AppFixture.h"
#include "app/Launch.h"
#include "app/menubar/MenuBarLabel.h"
#include "app/menubar/MenuBarPanel.h"
#include "kit/Child.h"
#include "kit/DesktopSession.h"
#include "kit/MadeUp.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace {

class TrayItem : public AppFixture
{
protected:
    void showProject(double cpuPercent)
    {
        ProjectSnapshot project = MadeUp::project(u"shop"_s, {MadeUp::mergedWorktree(u"done"_s)});
        project.listeners = {MadeUp::server(10, 3000, project.rootPath, cpuPercent)};
        show({.projects = {project}});
        settleEvents();
    }

    void setMode(const QString &mode)
    {
        state().settings.edit([&](AppSettings &settings) { settings.menuBarDisplay = mode; });
    }

    QSystemTrayIcon &tray() const { return *app->findChild<QSystemTrayIcon *>(); }
    static MenuBarPanel *panel() { return qobject_cast<MenuBarPanel *>(QApplication::activePopupWidget()); }
};

int heightOf(const QString &window)
{
    return xdotool(u"getwindowgeometry "_s + window).section(u'x', -1).toInt();
}

void clickAt(const QString &window, int x, int y)
{
    xdotool(u"mousemove --window %1 %2 %3 click 1"_s.arg(window).arg(x).arg(y));
}

} // namespace

TEST_F(TrayItem, ShowsTheFigureThatTheSettingsAskFor)
{
    setMode(u"cleanup"_s);
    EXPECT_EQ(menuBarLabelContent(state()).figure, QString());

    showProject(9.96);
    for (const auto &[mode, figure] : QList<std::pair<QString, QString>>{{"icon", ""},
                                                                         {"Icon", "1"},
                                                                         {"running", "1"},
                                                                         {"cpu", "10.0%"},
                                                                         {"memory", "100 MB"},
                                                                         {"suggestions", "1"}}) {
        setMode(mode);
        EXPECT_EQ(menuBarLabelContent(state()).figure, figure) << mode;
    }
    EXPECT_EQ(menuBarLabelContent(state()).toolTip, u"1 thing ready to clean"_s);
}

TEST_F(TrayItem, IsRepaintedOnlyWhenItsFigureChanges)
{
    setMode(u"cpu"_s);
    showProject(41.9);
    launch();
    const qint64 painted = tray().icon().cacheKey();
    showProject(42.1);
    EXPECT_EQ(tray().icon().cacheKey(), painted);
    showProject(43);
    EXPECT_NE(tray().icon().cacheKey(), painted);
}

TEST_F(TrayItem, ItsMenuOpensThePanelWhichScansAndLeadsBackToTheWindow)
{
    launch();
    ASSERT_TRUE(settle());
    setMachine({.projects = {MadeUp::project(u"shop"_s)}});

    tray().contextMenu()->actions().first()->trigger();
    ASSERT_TRUE(waitUntil([this] { return panel() && !state().projects().isEmpty(); }));
    const QPointer<QWidget> opened = panel();
    click(panel(), u"Running"_s);

    EXPECT_FALSE(opened);
    EXPECT_EQ(window()->section(), AppSection::monitor);
}

TEST(RealTray, WithTheWindowClosedThePanelPausesAndResumesAServer)
{
    REQUIRE_OWN_PROCESSES();
    constexpr int heightWithARow = 200;
    constexpr int pauseRowFromBottom = 68;
    const Workspace workspace;
    const Child server(u"node"_s, workspace.repository(u"shop"_s).path, {u"listen"_s, u"work"_s, u"10"_s});
    writeFile(linuxHost().places.support + u'/' + AppSettings::fileName.toString(), workspace.settings().encode());
    const DesktopSession desktop;
    Launch application(u"xcb"_s);
    QStringList windows;
    const auto windowCount = [&] {
        const QString found = xdotool(u"search --onlyvisible --pid %1"_s.arg(application.processId()));
        windows = found.split(u'\n', Qt::SkipEmptyParts);
        return windows.size();
    };

    ASSERT_TRUE(waitUntil(mainWindowIsActive));
    xdotool(u"key ctrl+w"_s);
    ASSERT_TRUE(waitUntil([&] { return !mainWindowIsActive() && windowCount() == 1; }));
    const QString item = windows.first();
    clickAt(item, 10, 10);
    ASSERT_TRUE(waitUntil([&] { return windowCount() == 2; }));
    const QString panel = windows.first() == item ? windows.last() : windows.first();
    ASSERT_TRUE(waitUntil([&] { return heightOf(panel) > heightWithARow; }));

    // Past the overflow menu to the row's actions.
    xdotool(u"key Tab Tab space"_s);
    ASSERT_TRUE(waitUntil([&] { return windowCount() == 3; }));
    EXPECT_FALSE(waitUntil([&] { return windowCount() < 3; }, 2 * StoreOptions().usageInterval + 1s));
    xdotool(u"key Escape"_s);
    ASSERT_TRUE(waitUntil([&] { return windowCount() == 2; }));

    const auto clickPauseRow = [&] { clickAt(panel, 100, heightOf(panel) - pauseRowFromBottom); };
    clickPauseRow();
    ASSERT_TRUE(waitUntil([&] { return server.isStopped(); }));
    // "Resume all" takes its place, and takes clicks once the pause is complete.
    EXPECT_TRUE(waitUntil([&] { return !server.isStopped() || (clickPauseRow(), false); }));

    clickAt(item, 10, 10);
    EXPECT_TRUE(waitUntil([&] { return windowCount() == 1; }));
    application.terminate();
    EXPECT_TRUE(application.endsCleanly());
}
