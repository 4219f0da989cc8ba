#include "ui/common/Control.h"

#include "base/Literals.h"
#include "ui/common/KeyboardFocusAppearance.h"
#include "ui/common/Painting.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QKeyEvent>

Control::Control(Action action, const Feel &feel)
    : m_action(std::move(action)), m_hover(this, 120ms), m_press(this, 100ms)
{
    setFeel(feel);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, [this] { m_press.animateTo(1); });
    connect(this, &QAbstractButton::released, this, [this] { m_press.animateTo(0); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy, because the action may replace itself.
        if (const Action action = m_action)
            action();
    });
}

void Control::setFeel(const Feel &feel)
{
    // A spring that settles in about 0.3 s and overshoots by a tenth, as a firm, lively press does.
    constexpr auto springTime = 300ms;
    constexpr auto easeTime = 100ms;
    m_feel = feel;
    if (feel.pressSprings)
        m_press.setTiming(springTime, QEasingCurve::OutBack);
    else
        m_press.setTiming(easeTime, QEasingCurve::OutCubic);
    setFocusRing(this, feel.cornerRadius);
}

bool Control::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        setHovered(isEnabled());
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        setHovered(false);
        break;
    case QEvent::EnabledChange:
        setHovered(isEnabled() && underMouse());
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void Control::paintEvent(QPaintEvent *)
{
    constexpr qreal pressedShrink = 0.03;
    Painter painter(this);
    if (looksDisabled())
        painter.setOpacity(m_feel.disabledOpacity);
    // A spring's release swings a hair past the rest size, and back.
    if (m_feel.shrinksWhenPressed && press() != 0) {
        const qreal shrink = pressedShrink * press();
        painter.translate(QRectF(rect()).center() * shrink);
        painter.scale(1 - shrink, 1 - shrink);
    }
    paint(painter);
}

bool Control::isPlainReturn(const QKeyEvent &event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && !(event.modifiers() & ~Qt::KeypadModifier);
}

void Control::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space)
        QAbstractButton::keyPressEvent(event);
    else if (!isPlainReturn(*event))
        event->ignore();
    // A key that is held down must not go on to answer the question that it raised.
    else if (!event->isAutoRepeat())
        click();
}

void Control::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->timestamp();
    QAbstractButton::mousePressEvent(event);
}

void Control::mouseDoubleClickEvent(QMouseEvent *event)
{
    // When the first click took a card away or brought one up, the second was not meant for what lies here now.
    if (m_pressedAt && event->timestamp() - *m_pressedAt <= quint64(QApplication::doubleClickInterval()))
        mousePressEvent(event);
}

void Control::setHovered(bool isHovered)
{
    if (isHovered == this->isHovered())
        return;
    if (m_feel.hoverFades)
        m_hover.animateTo(isHovered ? 1 : 0);
    else
        m_hover.jumpTo(isHovered ? 1 : 0);
    emit hoverChanged(isHovered);
}

bool Control::looksDisabled() const
{
    if (isEnabled())
        return false;
    // What is dimmed as a whole is not dimmed twice.
    for (const QWidget *widget = this; widget && !widget->isEnabled(); widget = widget->parentWidget()) {
        if (widget->graphicsEffect() && widget->graphicsEffect()->isEnabled())
            return false;
    }
    return true;
}
