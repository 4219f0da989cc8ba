#include "ui/common/MenuButtons.h"

#include "base/Literals.h"
#include "ui/common/Buttons.h"
#include "ui/common/PopoverMenu.h"

#include <QMenu>

PillMenu::PillMenu(const QString &title, const ButtonLook &look, MenuSource source) : Button(title, look)
{
    setAction([this, source = std::move(source)] {
        QMenu *menu = popUpMenu(this, mapToGlobal(QPoint(0, height() + 4)), source());
        if (!menu)
            return;
        // The click that closes the menu must not open it again.
        menu->setAttribute(Qt::WA_NoMouseReplay);
        setOpen(true);
        connect(menu, &QMenu::aboutToHide, this, [this] { setOpen(false); });
    });
}

ActionsButton::ActionsButton(const QString &title, const ButtonLook &look, MenuSource source, int minimumWidth)
    : Button(title, look), m_source(std::move(source))
{
    setAction([this, minimumWidth] {
        if (const MenuItems items = m_source(); !items.isEmpty())
            m_menu = PopoverMenu::open(this, items, minimumWidth);
    });
}

void ActionsButton::refreshMenu()
{
    if (m_menu && m_menu->isVisible())
        m_menu->updateAvailability(m_source());
}

void ActionsButton::setAvailable(bool isAvailable)
{
    // Focus must not slip to another row's button, where the next key would act on the wrong thing.
    if (!isAvailable && window()->focusWidget() == this)
        parentWidget()->setFocus();
    setVisible(isAvailable);
    refreshMenu();
}

ActionsButton *ellipsisButton(MenuSource source, qreal iconSize, int minimumWidth)
{
    const ButtonLook look{.text = Font::semibold(iconSize),
                          // Only the open popover brings the symbol forward; the pointer brings the fill.
                          .ink = {DS::white(0.4), DS::white(0.4), DS::ink},
                          .fill = {DS::clear, DS::white(0.1), DS::white(0.12)},
                          .radius = 6,
                          .width = 28,
                          .height = 26};
    auto *button = new ActionsButton({}, look, std::move(source), minimumWidth);
    button->setSymbol(u"ellipsis"_s);
    button->setAccessibleName(u"Actions"_s);
    return button;
}

ActionsButton *dropdownButton(const QString &title, MenuSource source, int height, int minimumWidth)
{
    ButtonLook look = PillButtonStyle().look();
    look.height = height;
    look.spacing = 5;
    look.symbol = Font::bold(8.5, DS::gray);
    auto *button = new ActionsButton(title, look, std::move(source), minimumWidth);
    button->setTrailingSymbol(u"chevron.down"_s);
    return button;
}
