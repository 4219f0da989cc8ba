#include "AppFixture.h"
#include "app/FirstRunView.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "kit/Workspace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QSystemTrayIcon>

using testing::ElementsAre;

namespace {

class FirstRun : public AppFixture
{
protected:
    bool showsFirstRun() const
    {
        settleEvents();
        return window()->findChild<FirstRunView *>()->isVisible() && !sidebar()->isVisible();
    }

    QFileDialog *openChooser() const
    {
        click(window(), u"Choose folders to scan"_s);
        return window()->findChild<QFileDialog *>();
    }

    QStringList projectNames() { return mapped(state().projects(), &ProjectSnapshot::name); }
};

} // namespace

TEST_F(FirstRun, ShowsOnlyAfterAScanThatFoundNothingAndWhileNoneRuns)
{
    fullScans.close();
    launch();
    EXPECT_FALSE(showsFirstRun());
    fullScans.open();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(showsFirstRun());
    EXPECT_TRUE(findButton(window(), u"Application menu"_s));

    publish(state().guardedScanCount, 1);
    EXPECT_FALSE(showsFirstRun());
}

TEST_F(FirstRun, CancelChangesNothingAndTwoChosenFoldersSurviveARestart)
{
    const QString folder = Sandbox::home() + u"/Projects"_s;
    Workspace{folder + u"/clients"_s}.repository(u"shop"_s);
    Workspace{folder + u"/own"_s}.repository(u"blog"_s);
    useRealScans();
    launch();
    ASSERT_TRUE(settle());
    const AppSettings before = state().settings();

    click(openChooser(), u"Cancel"_s);
    EXPECT_EQ(state().settings(), before);
    EXPECT_FALSE(entryExists(state().settingsURL()));
    EXPECT_TRUE(showsFirstRun());

    QFileDialog *chooser = openChooser();
    chooser->setDirectory(folder);
    auto *view = chooser->findChild<QAbstractItemView *>(u"listView"_s);
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));
    view->selectAll();
    click(chooser, u"Scan"_s);
    ASSERT_TRUE(settle());
    EXPECT_THAT(projectNames(), ElementsAre(u"blog"_s, u"shop"_s));

    app.reset();
    quit();
    launch();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(showsText(sidebar(), u"blog"_s) && showsText(sidebar(), u"shop"_s));
}

TEST_F(FirstRun, TheChooserKeepsEveryWindowWaitingUntilItCloses)
{
    launch();
    ASSERT_TRUE(settle());
    QFileDialog *chooser = openChooser();
    EXPECT_EQ(chooser->windowModality(), Qt::ApplicationModal);
    const auto settingsAreOpen = [] {
        return std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget *window) {
            return window->isVisible() && window->windowTitle() == u"Velk Zeduv Settings"_s;
        });
    };

    app->showSettings();
    app->findChild<QSystemTrayIcon *>()->contextMenu()->actions().first()->trigger();
    settleEvents();
    EXPECT_FALSE(settingsAreOpen());
    EXPECT_FALSE(QApplication::activePopupWidget()) << "The tray's panel waits too.";
    EXPECT_TRUE(chooser->isVisible());

    click(chooser, u"Cancel"_s);
    app->showSettings();
    settleEvents();
    EXPECT_TRUE(settingsAreOpen());
}
