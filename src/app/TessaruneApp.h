#pragma once

#include "app/AppCommands.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AppState;
class DashboardView;
class QAction;
class QMenuBar;

/// The desktop application's windows and commands, all on one store. A closed window is deleted with all it shows.
class TessaruneApp : public QObject
{
    Q_OBJECT

public:
    TessaruneApp(AppState &state, const Action &quit);
    ~TessaruneApp() override;

    /// Opens the main window and the menu-bar item, and starts the updater.
    void launch();
    void showMainWindow();
    void showSettings();

    /// Null while it is closed.
    DashboardView *mainWindow() const;

private:
    void addMenuActions();
    void addMenuBarItem();
    void joinMacDesktop();
    void adopt(QWidget *window);
    void checkForUpdates();
    void reportUpdateCheck();
    void noteClosedWindow();
    void quitIfDue();

    AppState &m_state;
    AppCommands m_commands;
    QList<QAction *> m_menuActions;
    std::unique_ptr<QMenuBar> m_menuBar;
    QPointer<DashboardView> m_mainWindow;
    QPointer<QWidget> m_settingsWindow;
    bool m_awaitsUpdateCheck = false;
    /// The last window was closed, and no tray leads back to the application.
    bool m_isQuitDue = false;
};
