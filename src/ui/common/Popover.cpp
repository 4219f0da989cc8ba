#include "ui/common/Popover.h"

#include "ui/common/Button.h"
#include "ui/common/ScreenRoom.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int cornerRadius = 10;
constexpr int arrowHeight = 7;
constexpr int arrowHalfWidth = 8;
constexpr int distance = 2;

} // namespace

Popover *Popover::open(QWidget *anchor, const StackItem &content, int width)
{
    auto *popover = new Popover(anchor, content.widget(), width);
    popover->place();
    popover->show();
    return popover;
}

void Popover::closeAround(QWidget *widget)
{
    if (auto *popover = qobject_cast<Popover *>(widget->window()))
        popover->close();
}

Popover::Popover(QWidget *anchor, QWidget *content, int width)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint),
      m_content(content),
      m_width(width),
      m_anchorFrame(anchor->mapToGlobal(QPoint()), anchor->size())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    content->setParent(this);
    anchor->installEventFilter(this);
}

bool Popover::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        place();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        setAnchorOpen(event->type() == QEvent::Show);
        break;
    case QEvent::ContextMenu:
        // It would otherwise be offered to the row that the anchor lies in.
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

bool Popover::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Hide || (event->type() == QEvent::EnabledChange && !parentWidget()->isEnabled()))
        close();
    return false;
}

void Popover::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    painter.setBrush(DS::floating);
    painter.setPen(QPen(DS::mixed(DS::floating, DS::white(), 0.14), 1.01));
    painter.drawPath(outline());
}

void Popover::mousePressEvent(QMouseEvent *event)
{
    // The click that closes it must not reach the anchor, which would open it again.
    if (!rect().contains(event->position().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay);
    QWidget::mousePressEvent(event);
}

void Popover::place()
{
    const QRect screen = screenRoomAround(m_anchorFrame);
    settleLayout(m_content);
    const int natural =
        m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize()).width();
    const int width = std::min(m_width > 0 ? m_width : natural, screen.width());
    const int height = settledHeight(m_content, width) + arrowHeight;

    const int roomBelow = screen.bottom() - m_anchorFrame.bottom() - distance;
    m_isBelow = height <= roomBelow || roomBelow >= m_anchorFrame.top() - screen.top();
    const int top = m_isBelow ? m_anchorFrame.bottom() + 1 + distance : m_anchorFrame.top() - distance - height;
    setGeometry(keptWithin({m_anchorFrame.center().x() - width / 2, top, width, height}, screen));
    m_content->setGeometry(0, m_isBelow ? arrowHeight : 0, width, height - arrowHeight);

    // Without a compositor, what is left transparent would show black.
    QPainterPathStroker rim;
    rim.setWidth(2);
    setMask(QRegion(rim.createStroke(outline()).united(outline()).toFillPolygon().toPolygon(), Qt::WindingFill));
    update();
}

void Popover::setAnchorOpen(bool isOpen)
{
    if (auto *button = qobject_cast<Button *>(parentWidget()))
        button->setOpen(isOpen);
}

QPainterPath Popover::outline() const
{
    const QRectF body = QRectF(m_content->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const int arrowLeft = keptWithin(m_anchorFrame.center().x() - x() - arrowHalfWidth, 2 * arrowHalfWidth,
                                     cornerRadius, width() - cornerRadius);
    const qreal base = m_isBelow ? body.top() + 1 : body.bottom() - 1;

    QPainterPath arrow({qreal(arrowLeft), base});
    arrow.lineTo(arrowLeft + arrowHalfWidth, m_isBelow ? 0.5 : height() - 0.5);
    arrow.lineTo(arrowLeft + 2 * arrowHalfWidth, base);
    QPainterPath card;
    card.addRoundedRect(body, cornerRadius, cornerRadius);
    return card.united(arrow);
}

bool hasOpenPopup(const QWidget *widget)
{
    for (const QWidget *owner = QApplication::activePopupWidget(); owner; owner = owner->parentWidget()) {
        if (owner == widget)
            return true;
    }
    return false;
}

void closeAllPopups()
{
    while (QWidget *const popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            return;
    }
}
