#include "app/menubar/MenuBarItem.h"

#include "app/menubar/MenuBarIcon.h"
#include "app/menubar/MenuBarPanel.h"
#include "store/AppState.h"
#include "ui/common/FolderChooser.h"

#include <QGuiApplication>

namespace {

bool hasMacMenuBar()
{
    return QGuiApplication::platformName() == u"cocoa";
}

} // namespace

MenuBarItem::MenuBarItem(AppState &state, const AppCommands &commands, QObject *parent)
    : QObject(parent), m_state(state), m_commands(commands), m_tray(this)
{
    // On a Mac, a menu would take the click that is meant for the panel.
    if (!hasMacMenuBar())
        addMenu();
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
            togglePanel();
    });
    connect(&state, &AppState::changed, this, &MenuBarItem::renewLabel);
    renewLabel();
    m_tray.show();
}

MenuBarItem::~MenuBarItem()
{
    delete m_panel;
}

// Some trays deliver no click, and only ever show this menu.
void MenuBarItem::addMenu()
{
    m_menu.addAction(u"Show Overview"_s, this, &MenuBarItem::togglePanel, Qt::QueuedConnection);
    m_menu.addAction(u"Open Velk Zeduv"_s, this, m_commands.showMainWindow);
    m_menu.addSeparator();
    m_menu.addAction(u"Settings…"_s, this, m_commands.showSettings);
    m_menu.addSeparator();
    m_menu.addAction(u"Quit Velk Zeduv"_s, this, m_commands.quit);
    m_tray.setContextMenu(&m_menu);
}

void MenuBarItem::renewLabel()
{
    const MenuBarLabel label = menuBarLabelContent(m_state);
    if (label.figure != m_label.figure || m_tray.icon().isNull())
        m_tray.setIcon(hasMacMenuBar() ? MenuBarIcon::strip(label.figure) : MenuBarIcon::square(label.figure));
    if (label.toolTip != m_label.toolTip)
        m_tray.setToolTip(label.toolTip);
    m_label = label;
}

void MenuBarItem::togglePanel()
{
    if (m_panel && m_panel->isVisible()) {
        m_panel->close();
        return;
    }
    if (raiseChooserThatHoldsTheApplication())
        return;
    emit panelOpening();
    // A tray on the session bus does not say where the item lies, but the pointer is there.
    const QRect item = m_tray.geometry().isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : m_tray.geometry();
    m_panel = new MenuBarPanel(m_state, m_commands, item);
    m_panel->setAccessibleName(m_label.accessibleName);
}
