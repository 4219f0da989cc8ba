#include "app/menubar/MenuBarPanel.h"

#include "app/menubar/MenuBarContentView.h"
#include "base/Literals.h"
#include "ui/common/Painting.h"
#include "ui/common/Popover.h"
#include "ui/common/ScreenRoom.h"
#include "ui/common/Tokens.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainterPath>

namespace {

constexpr int panelWidth = 360;
constexpr int cornerRadius = 12;
constexpr int distance = 4;

/// Wayland shows a popup only over another window of ours, so there the panel is a window that closes like one.
Qt::WindowType panelWindowType()
{
    return QGuiApplication::platformName().startsWith(u"wayland") ? Qt::Window : Qt::Popup;
}

} // namespace

MenuBarPanel::MenuBarPanel(AppState &state, AppCommands commands, const QRect &item)
    : QWidget(nullptr, panelWindowType() | Qt::FramelessWindowHint), m_item(item)
{
    // Without the last, the click on the item that closes the panel would open it again.
    for (const auto attribute :
         {Qt::WA_TranslucentBackground, Qt::WA_DeleteOnClose, Qt::WA_AlwaysShowToolTips, Qt::WA_NoMouseReplay})
        setAttribute(attribute);
    setWindowTitle(u"Velk Zeduv Overview"_s);
    for (Action *command : {&commands.showMainWindow, &commands.showSettings}) {
        *command = [this, show = *command] {
            close();
            show();
        };
    }
    m_content = new MenuBarContentView(state, commands);
    m_content->setParent(this);
    show();
    setFocus();
}

bool MenuBarPanel::event(QEvent *event)
{
    switch (event->type()) {
    // The content fills itself as it is shown, which is before the window appears.
    case QEvent::Show:
    case QEvent::LayoutRequest:
        place();
        break;
    case QEvent::WindowDeactivate:
        if (!hasOpenPopup(this))
            close();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
            return close();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MenuBarPanel::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    fillRounded(painter, rect(), cornerRadius, DS::canvas);
    strokeRounded(painter, rect(), cornerRadius, DS::lineStrong);
}

void MenuBarPanel::place()
{
    const QRect room = screenRoomAround(m_item);
    const int roomBelow = room.bottom() - m_item.bottom() - distance;
    const int roomAbove = m_item.top() - room.top() - distance;
    const QSize size(panelWidth, std::min(settledHeight(m_content, panelWidth), room.height()));
    const int top = roomBelow >= roomAbove ? m_item.bottom() + 1 + distance : m_item.top() - distance - size.height();
    const QRect frame = keptWithin({{m_item.center().x() - panelWidth / 2, top}, size}, room);

    setFixedSize(size);
    move(frame.topLeft());
    m_content->setGeometry(rect());

    // Without a compositor, what is left transparent would show black.
    QPainterPath outline;
    outline.addRoundedRect(rect(), cornerRadius - 1, cornerRadius - 1);
    setMask(outline.toFillPolygon().toPolygon());
}
