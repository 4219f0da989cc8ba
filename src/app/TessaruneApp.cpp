#include "app/TessaruneApp.h"

#include "app/AppMenu.h"
#include "app/DashboardView.h"
#include "app/StartSwitches.h"
#include "app/menubar/MenuBarItem.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "store/AppState.h"
#include "ui/common/FolderChooser.h"
#include "ui/settings/SettingsView.h"
#include "update/Updater.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>

namespace {

constexpr auto longestScanAge = 60s;
constexpr QSize settingsSize(720, 560);

void startLoops(AppState &state)
{
    if (!state.isAutomaticRefreshRunning())
        state.restartAutomaticRefresh();
    state.startUsageTickerIfNeeded();
    state.startDiskScanSchedulerIfNeeded();
}

bool needsFullScan(const AppState &state)
{
    const std::optional<QDateTime> last = state.lastFullScanAt();
    return state.projects().isEmpty() || !last
        || std::chrono::milliseconds(last->msecsTo(state.now())) > longestScanAge;
}

/// A closed window lingers until the event loop deletes it.
bool isOpen(const QWidget *window)
{
    return window && window->isVisible();
}

void bringToFront(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

/// Over the main window, or else in the middle of the screen, and whole on the screen: left to itself, a window
/// manager puts a window wherever it finds room, even half below the screen's edge.
void placeOver(QWidget *window, const QWidget *anchor)
{
    const bool hasAnchor = isOpen(anchor);
    const QScreen *screen = hasAnchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect frame({}, window->size());
    frame.moveCenter(hasAnchor ? anchor->frameGeometry().center() : room.center());
    const auto within = [](int start, int length, int first, int roomLength) {
        return std::clamp(start, first, first + std::max(0, roomLength - length));
    };
    window->move(within(frame.left(), frame.width(), room.left(), room.width()),
                 within(frame.top(), frame.height(), room.top(), room.height()));
}

} // namespace

TessaruneApp::TessaruneApp(AppState &state, const Action &quit)
    : m_state(state),
      m_commands{.showMainWindow = [this] { showMainWindow(); },
                 .showSettings = [this] { showSettings(); },
                 .checkForUpdates = [this] { checkForUpdates(); },
                 .quit = quit}
{
    addMenuActions();
    if (QApplication::platformName() == u"cocoa")
        joinMacDesktop();
    connect(&state, &AppState::changed, this, &TessaruneApp::reportUpdateCheck);
    connect(&state, &AppState::changed, this, &TessaruneApp::quitIfDue);
}

TessaruneApp::~TessaruneApp()
{
    // Those that were closed a moment ago must not outlive the store either.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_settingsWindow;
    delete m_mainWindow;
}

void TessaruneApp::launch()
{
    Log::info(u"UI launched"_s);
    m_state.updater().startAtLaunch();
    addMenuBarItem();
    showMainWindow();
}

void TessaruneApp::showMainWindow()
{
    if (!isOpen(m_mainWindow)) {
        startLoops(m_state);
        if (needsFullScan(m_state))
            m_state.refresh();
        m_mainWindow = new DashboardView(m_state, m_commands, StartSwitches::section());
        StartSwitches::apply(m_state, *m_mainWindow);
        adopt(m_mainWindow);
    }
    bringToFront(m_mainWindow);
    m_state.updater().mainWindowHasShown();
}

void TessaruneApp::showSettings()
{
    if (raiseChooserThatHoldsTheApplication())
        return;
    if (!isOpen(m_settingsWindow)) {
        m_settingsWindow = new SettingsView(m_state);
        m_settingsWindow->setWindowTitle(u"Velk Zeduv Settings"_s);
        m_settingsWindow->setFixedSize(settingsSize);
        placeOver(m_settingsWindow, m_mainWindow);
        adopt(m_settingsWindow);
    }
    bringToFront(m_settingsWindow);
}

DashboardView *TessaruneApp::mainWindow() const
{
    return m_mainWindow;
}

void TessaruneApp::addMenuActions()
{
    for (const MenuItem &item : appMenuItems(m_state, m_commands)) {
        auto *action = new QAction(item.title, this);
        action->setShortcut(item.shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, item.action);
        m_menuActions << action;
    }
}

void TessaruneApp::addMenuBarItem()
{
    const auto *item = new MenuBarItem(m_state, m_commands, this);
    connect(item, &MenuBarItem::panelOpening, this, [this] {
        startLoops(m_state);
        if (m_state.projects().isEmpty())
            m_state.refresh();
    });
}

void TessaruneApp::joinMacDesktop()
{
    m_menuBar = std::make_unique<QMenuBar>();
    // Qt moves Settings and Quit into the application menu by their titles.
    m_menuBar->addMenu(u"Edit"_s)->addActions(m_menuActions);
    for (QAction *action : std::as_const(m_menuActions)) {
        if (action->shortcut().isEmpty())
            action->setMenuRole(QAction::ApplicationSpecificRole);
    }
    // Qt passes a reopen (a click on the Dock icon, or opening the application again) on as "active" while the
    // application already is active; it comes after the activation itself. Merely coming to the front, by the
    // keyboard or through another window, opens nothing. The main window comes forward even when Settings is open.
    connect(qApp, &QApplication::applicationStateChanged, this,
            [this, last = QGuiApplication::applicationState()](Qt::ApplicationState state) mutable {
                const bool isReopen = state == Qt::ApplicationActive && last == Qt::ApplicationActive;
                last = state;
                if (isReopen)
                    showMainWindow();
            });
}

void TessaruneApp::adopt(QWidget *window)
{
    m_isQuitDue = false;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->addActions(m_menuActions);
    new QShortcut(Qt::CTRL | Qt::Key_W, window, window, &QWidget::close);
    connect(window, &QObject::destroyed, this, &TessaruneApp::noteClosedWindow, Qt::QueuedConnection);
}

void TessaruneApp::checkForUpdates()
{
    m_awaitsUpdateCheck = true;
    m_state.updater().checkNow();
    reportUpdateCheck();
}

// Otherwise only the Settings window would show that the command did anything.
void TessaruneApp::reportUpdateCheck()
{
    using Kind = Updater::Outcome::Kind;
    const Updater::Outcome &outcome = m_state.updater().outcome();
    if (outcome.kind == Kind::checking || !std::exchange(m_awaitsUpdateCheck, false) || !outcome.message)
        return;
    const bool hasFailed = outcome.kind == Kind::failed || outcome.kind == Kind::unreachable;
    const auto message = hasFailed ? ActionMessage::failure : ActionMessage::info;
    m_state.actionMessage.set(message(u"Check for Updates"_s, *outcome.message));
}

void TessaruneApp::noteClosedWindow()
{
    m_isQuitDue = !m_mainWindow && !m_settingsWindow && !QSystemTrayIcon::isSystemTrayAvailable();
    quitIfDue();
}

void TessaruneApp::quitIfDue()
{
    // Closing a window is no reason to cut a cleanup short.
    if (m_isQuitDue && !m_state.isMutationInProgress())
        m_commands.quit();
}
