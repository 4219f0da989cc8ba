#include "AppFixture.h"
#include "app/StartSwitches.h"
#include "kit/MadeUp.h"

#include <QScopeGuard>

namespace {

class Application : public AppFixture
{
protected:
    Application() { show({.projects = {MadeUp::project(u"shop"_s)}}); }

    void reopen()
    {
        window()->close();
        app->showMainWindow();
        awaitMainWindow();
        ASSERT_TRUE(settle());
    }
};

} // namespace

TEST_F(Application, AWindowThatOpensScansOnlyWhenTheLastScanIsOld)
{
    launch();
    EXPECT_TRUE(state().isAutomaticRefreshRunning());
    EXPECT_EQ(fullScans.arrivals(), 0);
    advance(61s);
    app->showMainWindow();
    EXPECT_FALSE(state().isRefreshing()) << "It was open all along.";
    reopen();
    EXPECT_EQ(fullScans.arrivals(), 1);
    EXPECT_FALSE(hasQuit);
}

TEST_F(Application, WithoutATrayTheLastWindowQuitsItOnceNoActionRuns)
{
    launch();
    const QPointer<QWidget> first = window();
    press(Qt::CTRL | Qt::Key_Comma);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() && QApplication::activeWindow() != first; }));
    first->close();
    settleEvents();
    EXPECT_TRUE(first.isNull());
    settleEvents();
    EXPECT_FALSE(hasQuit) << "Settings is still open.";

    {
        const MutationGuard cleanup = state().holdMutation(u"Cleaning"_s);
        press(Qt::CTRL | Qt::Key_W);
        settleEvents();
        EXPECT_FALSE(hasQuit);
    }
    EXPECT_TRUE(waitUntil([&] { return hasQuit; }));
}

TEST_F(Application, ItsMenuAnswersACheckForUpdatesAndQuits)
{
    launch();
    click(window(), u"Application menu"_s);
    click(window(), u"Check for Updates…"_s);
    EXPECT_TRUE(waitUntil([&] { return showsText(window(), u"This copy can't update itself."_s); }));
    window()->activateWindow();
    awaitMainWindow();

    press(Qt::CTRL | Qt::Key_Q);
    EXPECT_TRUE(hasQuit);
}

TEST_F(Application, StartSwitchesSetUpEachNewWindow)
{
    const QMap<QByteArray, QByteArray> switches = {{"TESSARUNE_SECTION", "disk"},
                                                   {"TESSARUNE_PROJECT", "shop"},
                                                   {"TESSARUNE_PALETTE", "true"},
                                                   {"TESSARUNE_TOAST", "1"},
                                                   {"TESSARUNE_WINSIZE", "1440x900"}};
    for (const auto &[name, value] : switches.asKeyValueRange())
        qputenv(name, value);
    const auto restore = qScopeGuard([&] { std::ranges::for_each(switches.keys(), qunsetenv); });
    launch();
    click(sidebar(), u"Running"_s);
    reopen();

    EXPECT_EQ(window()->section(), AppSection::disk);
    EXPECT_EQ(window()->projectFilter().name(), u"shop"_s);
    EXPECT_FALSE(state().showsCommandPalette());
    EXPECT_TRUE(showsText(window(), u"Move worktree to Trash: done"_s));
    EXPECT_TRUE(waitUntil([&] { return window()->size() == QSize(1440, 900); }));
}

TEST(StartSwitches, AWindowSizeIsExactlyTwoNumbers)
{
    for (const QString &text : {u"1440x900"_s, u"x1440x900"_s, u"1440.2xwidex900"_s})
        EXPECT_EQ(StartSwitches::windowSize(text), QSize(1440, 900)) << text;
    for (const QString &text : {QString(), u"1440X900"_s, u"1440x"_s, u"1440x900x2"_s, u"infxnan"_s})
        EXPECT_FALSE(StartSwitches::windowSize(text)) << text;
}
