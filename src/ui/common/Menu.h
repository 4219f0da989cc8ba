#pragma once

#include "ui/common/Control.h"

#include <QKeySequence>
#include <QList>

class QMenu;

/// One entry of a context menu, a pop-up menu or an action popover. Its action runs after the menu has closed.
struct MenuItem {
    QString title;
    Action action;
    QString symbol;
    /// Works while the menu is open.
    QKeySequence shortcut;
    bool enabled = true;
    bool checked = false;
    bool destructive = false;
    bool separatorBefore = false;
    /// In an action popover, a heading above the item.
    QString captionBefore;
    QString toolTip;
    QList<MenuItem> submenu;
};

using MenuItems = QList<MenuItem>;

/// Asked each time a menu opens. What it gives stays as it is while the menu shows, so each action keeps its target.
using MenuSource = std::function<MenuItems()>;

/// The sections one after another, with a separator between those that are not empty.
MenuItems menuSections(const QList<MenuItems> &sections);

/// Opens a menu at a point of the screen. Null when there is nothing to show.
QMenu *popUpMenu(QWidget *owner, const QPoint &position, const MenuItems &items);

/// Gives the widget a context menu. Call it once.
void setContextMenu(QWidget *widget, MenuSource source);
