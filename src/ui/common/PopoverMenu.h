#pragma once

#include "ui/common/Menu.h"

class PopoverMenuRow;

/// Menu items as the rows of a popover. The arrow keys, Return and the items' shortcuts work in it.
class PopoverMenu : public QWidget
{
    Q_OBJECT

public:
    static PopoverMenu *open(QWidget *anchor, const MenuItems &items, int minimumWidth = 230);

    /// Enables each row as the item of its title is. The rows themselves never change under the pointer.
    void updateAvailability(const MenuItems &items);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit PopoverMenu(const MenuItems &items);

    QList<PopoverMenuRow *> m_rows;
};
