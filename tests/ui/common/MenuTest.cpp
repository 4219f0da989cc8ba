#include "base/Literals.h"
#include "kit/ui/Widgets.h"
#include "ui/common/Layout.h"
#include "ui/common/MenuButtons.h"

#include <QApplication>
#include <QScreen>

#include <gmock/gmock.h>

using namespace testing;

namespace {

class Menus : public Test
{
protected:
    Menus()
    {
        setContextMenu(&window, [this] { return items; });
        vStack(0, {spacer(), hStack(0, {spacer(), button})}).into(&window);
        showWindow(window, {300, 200});
    }

    MenuItem item(const QString &title, const QKeySequence &shortcut = {})
    {
        const auto choose = [this, title] { chosen << (QApplication::activePopupWidget() ? u"still open"_s : title); };
        return {.title = title, .action = choose, .shortcut = shortcut};
    }

    QStringList chosen;
    MenuItems items = {item(u"a<b>&c"_s), item(u"Off"_s, u"Ctrl+O"_s), item(u"Terminal"_s, u"Ctrl+T"_s)};
    QWidget window;
    ActionsButton *button = ellipsisButton([this] { return items; });
};

} // namespace

TEST_F(Menus, TheSameItemsWorkAsPopoverAndAsContextMenu)
{
    items[1].enabled = false;
    for (const auto &open : QList<::Action>{[this] { click(button); }, [this] { rightClick(&window); }}) {
        chosen.clear();
        open();
        click(&window, u"Off"_s);
        press(u"Ctrl+O"_s);
        click(&window, u"a<b>&c"_s);
        open();
        press(u"Ctrl+T"_s);
        open();
        for (const auto key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
            press(key);
        open();
        press(Qt::Key_Escape);
        EXPECT_THAT(chosen, ElementsAre(u"a<b>&c"_s, u"Terminal"_s, u"Terminal"_s));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(Menus, ReturnChoosesTheRowUnderThePointer)
{
    click(button);
    hover(findWidget(&window, u"Off"_s));
    press(Qt::Key_Return);
    EXPECT_THAT(chosen, ElementsAre(u"Off"_s));
}

TEST_F(Menus, AnOpenPopoverFollowsAvailabilityButKeepsItsRows)
{
    click(button);
    items = {item(u"New"_s), item(u"Terminal"_s)};
    button->refreshMenu();
    EXPECT_FALSE(showsText(&window, u"New"_s));
    EXPECT_FALSE(findWidget(&window, u"Off"_s)->isEnabled());
    EXPECT_TRUE(findWidget(&window, u"Terminal"_s)->isEnabled());
}

TEST_F(Menus, APopoverInAPopupAtTheScreensCornerStaysOnScreen)
{
    const QRect screen = window.screen()->availableGeometry();
    window.setWindowFlags(Qt::Popup);
    window.move(screen.bottomRight() - QPoint(300, 200));
    window.show();
    click(button);

    const QRect popover = QApplication::activePopupWidget()->geometry();
    EXPECT_TRUE(screen.contains(popover));
    EXPECT_LT(popover.bottom(), button->mapToGlobal(QPoint()).y());
    click(&window, u"Terminal"_s);
    EXPECT_EQ(QApplication::activePopupWidget(), &window);
}
