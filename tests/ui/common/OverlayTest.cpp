#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"
#include "ui/common/Buttons.h"
#include "ui/common/ConfirmOverlay.h"
#include "ui/common/TextFields.h"
#include "ui/common/ToastCard.h"

#include <QApplication>
#include <QShortcut>
#include <QTest>

#include <gmock/gmock.h>

using namespace testing;

namespace {

class Overlays : public StoreFixture
{
protected:
    Overlays()
    {
        vStack(0, {field, stretched(page)}).into(&window);
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        new QShortcut(QKeySequence(u"Ctrl+Return"_s), &window, [this] { ++pageActions; });
        showWindow(window);
        field->setFocus();
    }

    void confirm(ConfirmSpec spec = {})
    {
        spec.buttonTitle = u"Move to Trash"_s;
        spec.action = [this] {
            overlay->dismiss();
            ++confirmed;
        };
        overlay = new ConfirmOverlay(state(), spec, [this] { overlay->dismiss(); });
        overlay->present(&window);
    }

    int confirmed = 0;
    int pageActions = 0;
    QWidget window;
    TextField *field = new TextField(u"Search"_s);
    Button *page = new DSButton(u"Page"_s, [this] { ++pageActions; });
    QPointer<Overlay> overlay;
};

} // namespace

TEST_F(Overlays, NoKeyReachesThePageAndTheFocusComesBack)
{
    confirm();
    press(u"Ctrl+Return"_s);
    type(u"x"_s);
    for (const auto key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Down}) {
        press(key);
        EXPECT_TRUE(overlay->isAncestorOf(QApplication::focusWidget()));
    }
    field->setFocus();
    press(Qt::Key_Return);

    EXPECT_FALSE(overlay) << "Return is Cancel's at first";
    EXPECT_EQ(confirmed + pageActions, 0);
    EXPECT_EQ(field->text(), QString());
    EXPECT_TRUE(field->hasFocus());
    press(u"Ctrl+Return"_s);
    EXPECT_EQ(pageActions, 1);
}

TEST_F(Overlays, ADoubleClickConfirmsOnceAndSparesWhatLiesBeneath)
{
    confirm();
    doubleClick(findButton(&window, u"Move to Trash"_s));
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(pageActions, 0);
}

TEST_F(Overlays, TheBackdropCancelsAndTheCardDoesNot)
{
    confirm({.title = u"Remove?"_s});
    click(&window, u"Remove?"_s);
    ASSERT_TRUE(overlay);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, {20, 600});
    settleEvents();
    EXPECT_FALSE(overlay);
    EXPECT_EQ(confirmed + pageActions, 0);
}

TEST_F(Overlays, ALongConfirmationListsEightFilesAndKeepsItsButtonsInReach)
{
    window.resize(600, 300);
    confirm({.title = u"Remove <b>&?"_s,
             .message = u"Long. "_s.repeated(200),
             .checks = {{true, u"Merged"_s}, {std::nullopt, u"Unread"_s}},
             .files = QList<ConfirmSpec::File>(11, {u"notes.txt"_s, u"new"_s})});
    const QStringList texts = visibleTexts(&window);
    EXPECT_THAT(texts, IsSupersetOf({u"Remove <b>&?"_s, u"✓"_s, u"?"_s, u"+ 3 more"_s}));
    EXPECT_EQ(texts.count(u"notes.txt"_s), 8);
    click(&window, u"Move to Trash"_s);
    EXPECT_EQ(confirmed, 1);
}

TEST_F(Overlays, ASheetAboveAnotherHandsTheFocusBackToIt)
{
    confirm();
    auto *query = new TextField(u"Query"_s);
    auto *sheet = new Overlay;
    sheet->setContent(query);
    sheet->present(&window);
    type(u"ab"_s);
    EXPECT_EQ(query->text(), u"ab"_s);
    press(Qt::Key_Escape);
    EXPECT_TRUE(findButton(&window, u"Cancel"_s)->hasFocus());
}

TEST_F(Overlays, EachToastMessageGetsItsOwnTime)
{
    int dismissals = 0;
    auto *toast = new ToastCard(&window, [&](const QUuid &) { ++dismissals; }, 1ms);
    const auto first = ActionMessage::success(u"Stopped"_s, {});
    toast->setMessage(first);
    ASSERT_TRUE(waitUntil([&] { return dismissals == 1; }));

    // The card has not left, and its first message's time is up.
    toast->setMessage(ActionMessage::failure(u"Failed"_s, u"Why"_s));
    ASSERT_TRUE(waitUntil([&] { return dismissals == 2; }));
    EXPECT_THAT(visibleTexts(toast), ElementsAre(u"Failed"_s, u"Why"_s));

    toast->setMessage({});
    EXPECT_TRUE(waitUntil([&] { return toast->isHidden(); }));
}

TEST_F(Overlays, AMessageThatStaysUntilDismissedOutlastsItsTimeAndComesBackAfterABriefOne)
{
    auto *toast = new ToastCard(&window, [&](const QUuid &id) { state().actionMessage.dismiss(id); }, 1ms);
    QObject::connect(&state(), &AppState::changed, toast, [&] { toast->setMessage(state().actionMessage()); });
    const auto shows = [&](const QStringList &texts) {
        return waitUntil([&] { return toast->isVisible() && visibleTexts(toast) == texts; });
    };
    const QStringList putBack = {u"The update was put back"_s, u"Velk Zeduv 2.0 could not start."_s};
    state().actionMessage.set(ActionMessage::failure(putBack[0], putBack[1]).untilDismissed());
    ASSERT_TRUE(shows(putBack));

    state().actionMessage.set(ActionMessage::success(u"Stopped"_s, u"node (pid 12)"_s));
    ASSERT_TRUE(shows({u"Stopped"_s, u"node (pid 12)"_s}));
    ASSERT_TRUE(shows(putBack));
    QTest::qWait(50);
    EXPECT_EQ(visibleTexts(toast), putBack) << "It had its brief time many times over, and stays.";

    click(toast, u"Dismiss"_s);
    EXPECT_TRUE(waitUntil([&] { return toast->isHidden(); }));
    EXPECT_EQ(state().actionMessage(), std::nullopt);
}
