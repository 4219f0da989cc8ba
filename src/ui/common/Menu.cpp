#include "ui/common/Menu.h"

#include "ui/common/PlainText.h"
#include "ui/common/Symbols.h"
#include "ui/common/ThemeStyle.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

class ItemMenu : public QMenu
{
public:
    ItemMenu(QWidget *owner, const MenuItems &items) : QMenu(owner)
    {
        setToolTipsVisible(true);
        for (const MenuItem &item : items)
            add(item);
    }

protected:
    /// Left to Qt, a shortcut would fire with the menu still open.
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return QMenu::event(event);
        event->accept();
        return true;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        for (QAction *action : actions()) {
            if (action->isEnabled() && action->shortcut() == QKeySequence(event->keyCombination())) {
                close();
                return action->trigger();
            }
        }
        QMenu::keyPressEvent(event);
    }

private:
    void add(const MenuItem &item)
    {
        if (item.separatorBefore)
            addSeparator();
        QAction *action = addAction(menuText(item.title));
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setShortcut(item.shortcut);
        action->setShortcutVisibleInContextMenu(true);
        action->setToolTip(toolTipMarkup(item.toolTip));
        action->setProperty(ThemeStyle::destructiveProperty, item.destructive);
        if (!item.symbol.isEmpty())
            action->setIcon(symbolPixmap(item.symbol, Font::regular(12, DS::inkSecondary), devicePixelRatioF()));
        if (!item.submenu.isEmpty())
            action->setMenu(new ItemMenu(this, item.submenu));
        if (item.action)
            connect(action, &QAction::triggered, this, item.action);
    }
};

} // namespace

MenuItems menuSections(const QList<MenuItems> &sections)
{
    MenuItems items;
    for (MenuItems section : sections) {
        if (!section.isEmpty())
            section.first().separatorBefore = !items.isEmpty();
        items << section;
    }
    return items;
}

QMenu *popUpMenu(QWidget *owner, const QPoint &position, const MenuItems &items)
{
    if (items.isEmpty())
        return nullptr;
    auto *menu = new ItemMenu(owner, items);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(position);
    return menu;
}

void setContextMenu(QWidget *widget, MenuSource source)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [widget, source = std::move(source)](const QPoint &position) {
                         popUpMenu(widget, widget->mapToGlobal(position), source());
                     });
}
