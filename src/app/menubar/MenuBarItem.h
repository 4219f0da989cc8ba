#pragma once

#include "app/AppCommands.h"
#include "app/menubar/MenuBarLabel.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

/// The application's item in the menu bar or tray: its mark with a live figure, which opens the panel.
class MenuBarItem : public QObject
{
    Q_OBJECT

public:
    MenuBarItem(AppState &state, const AppCommands &commands, QObject *parent);
    ~MenuBarItem() override;

signals:
    /// Comes just before the panel shows.
    void panelOpening();

private:
    void addMenu();
    void renewLabel();
    void togglePanel();

    AppState &m_state;
    AppCommands m_commands;
    MenuBarLabel m_label;
    QMenu m_menu;
    QSystemTrayIcon m_tray;
    QPointer<QWidget> m_panel;
};
