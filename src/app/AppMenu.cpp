#include "app/AppMenu.h"

#include "base/Literals.h"
#include "store/AppState.h"
#include "ui/common/BrandAssets.h"
#include "ui/common/HoverRow.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/Layout.h"

MenuItems appMenuItems(AppState &state, const AppCommands &commands)
{
    const auto search = [&state, commands] {
        state.showsCommandPalette.set(true);
        commands.showMainWindow();
    };
    return menuSections({
        {{.title = u"Search Velk Zeduv…"_s, .action = search, .shortcut = Qt::CTRL | Qt::Key_K}},
        {{.title = u"Check for Updates…"_s, .action = commands.checkForUpdates},
         {.title = u"Settings…"_s, .action = commands.showSettings, .shortcut = Qt::CTRL | Qt::Key_Comma}},
        {{.title = u"Quit Velk Zeduv"_s, .action = commands.quit, .shortcut = Qt::CTRL | Qt::Key_Q}},
    });
}

QWidget *appMenuButton(const MenuItems &items)
{
    auto *button = new HoverRow([] {}, {.hoverFill = DS::hovered, .radius = 8});
    button->setAction(
        [button, items] { popUpMenu(button, button->mapToGlobal(QPoint(0, button->height() + 4)), items); });
    button->setAccessibleName(u"Application menu"_s);
    return hStack(8,
                  {new AppMark(22), new Label(u"Velk Zeduv"_s, Font::semibold(13, DS::inkLabel), Label::rigid),
                   new Icon(u"chevron.down"_s, Font::semibold(9, DS::white(0.42)))})
        .padded(8, 4)
        .into(button);
}
