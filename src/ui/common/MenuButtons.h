#pragma once

#include "ui/common/Button.h"
#include "ui/common/Menu.h"

#include <QPointer>

class PopoverMenu;

/// A button that pops a menu up below itself.
class PillMenu : public Button
{
public:
    PillMenu(const QString &title, const ButtonLook &look, MenuSource source);
};

/// A button that opens menu items in a popover.
class ActionsButton : public Button
{
public:
    ActionsButton(const QString &title, const ButtonLook &look, MenuSource source, int minimumWidth = 230);

    /// While the popover is open, brings the enabled states of its rows up to date. Call it when the store changed.
    void refreshMenu();
    /// Does that too, and hides the button while something else stands in its place.
    void setAvailable(bool isAvailable);

private:
    MenuSource m_source;
    QPointer<PopoverMenu> m_menu;
};

/// The "…" of a row. A screen reader calls it "Actions".
ActionsButton *ellipsisButton(MenuSource source, qreal iconSize = 13, int minimumWidth = 230);

/// A pill with a title and a chevron.
ActionsButton *dropdownButton(const QString &title, MenuSource source, int height = 26, int minimumWidth = 230);
