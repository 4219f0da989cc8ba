#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"
#include "ui/common/ActionPhase.h"
#include "ui/common/Buttons.h"
#include "ui/common/DangerButton.h"
#include "ui/common/DegradedScanBanner.h"
#include "ui/common/FadingPicture.h"
#include "ui/common/FolderChooser.h"
#include "ui/common/HoverRow.h"
#include "ui/common/KeyboardFocusAppearance.h"
#include "ui/common/Label.h"
#include "ui/common/PortLink.h"
#include "ui/common/SegmentedFilter.h"
#include "ui/common/Toggles.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

using namespace testing;

namespace {

class Controls : public StoreFixture
{
protected:
    void showAll(const QList<StackItem> &items)
    {
        vStack(8, items).into(&window);
        showWindow(window);
    }

    ::Action counting()
    {
        return [this] { ++clicks; };
    }

    int clicks = 0;
    QWidget window;
};

class CountingView : public StoreView
{
public:
    using StoreView::StoreView;

    int rebuilds = 0;

protected:
    void rebuild() override { ++rebuilds; }
};

} // namespace

TEST_F(Controls, ABusyOrDisabledButtonActsNeitherItselfNorThroughItsRow)
{
    auto *button = new DSButton(u"Quit"_s, counting());
    showAll({hStack(0, {button}).into(new HoverRow(counting()))});
    button->setFocus();
    button->setBusy(true, u"Quitting…"_s);
    click(&window, u"Quitting…"_s);
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    button->setBusy(false);
    button->setEnabled(false);
    click(&window, u"Quit"_s);
    EXPECT_EQ(clicks, 0);

    button->setEnabled(true);
    button->setFocus();
    click(button);
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    EXPECT_EQ(clicks, 3);
}

TEST_F(Controls, APillTakesClicksInsideItsCapsuleOnly)
{
    auto *pill = new DSButton(u"Open the report"_s, counting());
    auto *text = plainButton(u"Details"_s, Font::regular(12), counting());
    showAll({pill, text});
    for (QWidget *button : {static_cast<QWidget *>(pill), static_cast<QWidget *>(text)}) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    EXPECT_EQ(clicks, 3) << "The pill's corner lies outside its round end; a text button has no shape but its box.";
}

TEST_F(Controls, ABusyDangerButtonDimsFurtherWhileAnotherActionRuns)
{
    QPalette black;
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
    auto *danger = new DangerButton(state(), u"Stop"_s, counting(), 13);
    showAll({danger});
    const auto redBeside = [&] {
        settleEvents();
        const QPoint end = danger->geometry().topLeft() + QPoint(5, danger->height() / 2);
        return window.grab().toImage().pixelColor(end).redF();
    };
    danger->setBusy(true);
    EXPECT_NEAR(redBeside(), 0.85, 0.02);
    const MutationGuard guard = state().holdMutation(u"Cleanup run"_s);
    EXPECT_NEAR(redBeside(), 0.85 * 0.45, 0.02);
}

TEST_F(Controls, ACheckboxLooksTheSameUnderThePointer)
{
    auto *box = new StudioCheckbox(counting(), 16);
    showAll({box});
    const QImage resting = box->grab().toImage();
    QTest::mouseMove(box, box->rect().center());
    ASSERT_TRUE(waitUntil([&] { return box->isHovered(); }));
    QTest::qWait(200);
    EXPECT_EQ(box->grab().toImage(), resting);
}

TEST_F(Controls, APhaseFadesOutAsItFadesInAndItsTextCrossFades)
{
    auto *indicator = new ActionPhaseIndicator;
    showAll({indicator});
    const auto fadingPictures = [&] {
        return std::ranges::count_if(window.findChildren<QWidget *>(),
                                     [](QWidget *widget) { return dynamic_cast<FadingPicture *>(widget); });
    };
    indicator->setPhase(u"Stopping…"_s);
    settleEvents();
    EXPECT_EQ(fadingPictures(), 0) << "What appears from nothing has no former look.";

    indicator->setPhase(u"Stopped"_s);
    EXPECT_TRUE(showsText(&window, u"Stopped"_s));
    EXPECT_EQ(fadingPictures(), 2) << "The spinner and the former text fade away.";
    indicator->setPhase(std::nullopt);
    EXPECT_TRUE(indicator->isHidden()) << "Its room is free at once.";
    EXPECT_EQ(fadingPictures(), 3);
    EXPECT_TRUE(waitUntil([&] { return fadingPictures() == 0; }));
}

TEST_F(Controls, AnExclusiveActionDisablesAControlWithoutForgettingItsOwnState)
{
    const auto button = [this] { return mutationDisabled(state(), new DSButton(u"Stop"_s, {})); };
    const QWidgetList buttons = {button(), button(), button(), button()};
    buttons[1]->setEnabled(false);
    buttons[2]->setEnabled(false);
    showAll({buttons[0], buttons[1], buttons[2], buttons[3]});
    {
        const MutationGuard guard = state().holdMutation(u"Stopping"_s);
        settleEvents();
        buttons[2]->setEnabled(true);
        buttons[3]->setEnabled(false);
        EXPECT_THAT(mapped(buttons, &QWidget::isEnabled), Each(false));
    }
    settleEvents();
    EXPECT_THAT(mapped(buttons, &QWidget::isEnabled), ElementsAre(true, false, true, false));
}

TEST_F(Controls, AViewOfTheStoreRebuildsOnlyWhileItShows)
{
    CountingView view(state());
    state().markChanged();
    settleEvents();
    EXPECT_EQ(view.rebuilds, 0);
    showWindow(view);
    state().markChanged();
    state().markChanged();
    settleEvents();
    EXPECT_EQ(view.rebuilds, 2);
}

TEST_F(Controls, FocusRingsShowFromANavigationKeyUntilAClick)
{
    showAll({new DSButton(u"One"_s, {}), new DSButton(u"Two"_s, {})});
    click(&window, u"One"_s);
    const qsizetype withoutRing = window.children().size();
    type(u"a"_s);
    press(u"Ctrl+Down"_s);
    EXPECT_FALSE(KeyboardFocusAppearance::shared().showsKeyboardFocus());
    press(Qt::Key_Tab);
    settleEvents();
    EXPECT_EQ(window.children().size(), withoutRing + 1);
    click(&window, u"Two"_s);
    EXPECT_EQ(window.children().size(), withoutRing);
}

TEST_F(Controls, FilterChipsReportTheirValue)
{
    QList<MonitorFilter> picked;
    auto *filter = new SegmentedFilter([&](MonitorFilter value) { picked << value; });
    filter->setFilters({MonitorFilter::all, MonitorFilter::stale}, {{MonitorFilter::all, 3}}, MonitorFilter::all);
    showAll({filter});
    click(&window, u"Done"_s);
    EXPECT_THAT(picked, ElementsAre(MonitorFilter::stale));
    EXPECT_TRUE(findButton(&window, u"All"_s)->isChecked());
    EXPECT_EQ(findButton(&window, u"Done"_s)->accessibleDescription(), u"0"_s);
}

TEST_F(Controls, TheBannerSaysWhatIsDegradedAndWhetherCleanupIsPaused)
{
    const ScanIssue usage{ScanSource::processUsage, u"No figures."_s, false};
    showAll({new DegradedScanBanner(state())});
    show({.issues = {usage}});
    EXPECT_TRUE(showsText(&window, u"Some data sources are degraded. No figures. Some resource details may be"_s));
    show({.issues = {usage, {ScanSource::docker, u"Refused."_s}}});
    EXPECT_TRUE(showsText(&window, u"Docker daemon unreachable. No figures. Refused. Cleanup and stop actions"_s));
    window.resize(320, window.height());
    settleEvents();
    const QWidget *retry = findButton(&window, u"Retry"_s);
    const auto *text = window.findChild<Label *>();
    ASSERT_GT(text->height(), 3 * retry->height() / 2) << "The text wraps.";
    EXPECT_EQ(retry->mapTo(&window, QPoint()).y(), text->mapTo(&window, QPoint()).y()) << "Retry stands at the top.";

    setMachine({});
    click(&window, u"Retry"_s);
    EXPECT_TRUE(waitUntil([this] { return state().scanIssues().isEmpty(); }));
}

TEST_F(Controls, APortLinkAsksBeforeItOpensTheBrowser)
{
    publish(state().webPorts, {{3000, u"https"_s}});
    showAll({new PortLink(state(), 3000)});
    for (const QString &answer : {u"Cancel"_s, u"Open"_s}) {
        click(&window, u":3000"_s);
        EXPECT_TRUE(showsText(&window, u"This will open https://localhost:3000 in your browser."_s));
        EXPECT_THAT(desktop->opened, IsEmpty());
        click(&window, answer);
        EXPECT_THAT(visibleTexts(&window), ElementsAre(u":3000"_s));
    }
    EXPECT_THAT(desktop->opened, SizeIs(1));
}

TEST_F(Controls, TheChooserTakesSeveralFolders)
{
    const QTemporaryDir folder;
    QDir(folder.path()).mkdir(u"code"_s);
    QDir(folder.path()).mkdir(u"work"_s);
    showAll({});
    QStringList chosen;
    QFileDialog *chooser =
        chooseFolders(&window, u"Choose"_s, u"Scan"_s, [&](const QStringList &paths) { chosen = paths; });
    chooser->setDirectory(folder.path());
    auto *view = chooser->findChild<QAbstractItemView *>(u"listView"_s);
    ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));
    view->selectAll();
    click(chooser, u"Scan"_s);
    EXPECT_THAT(chosen, UnorderedElementsAre(folder.filePath(u"code"_s), folder.filePath(u"work"_s)));
}
