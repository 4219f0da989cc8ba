#pragma once

#include "app/AppCommands.h"

#include <QWidget>

class AppState;

/// The popup of the menu-bar item. It stays on the screen as its content grows, and deletes itself when closed.
class MenuBarPanel : public QWidget
{
    Q_OBJECT

public:
    /// Opens it at `item`, a rectangle of the screen. A command that shows a window closes the panel first.
    MenuBarPanel(AppState &state, AppCommands commands, const QRect &item);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QRect m_item;
    QWidget *m_content;
};
