#include "ui/common/KeyboardFocusAppearance.h"

#include "ui/common/Painting.h"
#include "ui/common/Tokens.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

constexpr char radiusProperty[] = "focusRingRadius";
constexpr int ringReach = 3;
constexpr QMargins ringMargins(ringReach, ringReach, ringReach, ringReach);

class Ring : public QWidget
{
public:
    explicit Ring(QWidget *window) : QWidget(window) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void surround(const QWidget *control)
    {
        const QRect frame(control->mapTo(parentWidget(), QPoint()), control->size());
        QRect unclipped = frame;
        for (const QWidget *outer = control; !outer->isWindow();) {
            outer = outer->parentWidget();
            unclipped &= QRect(outer->mapTo(parentWidget(), QPoint()), outer->size());
        }
        setGeometry(unclipped.marginsAdded(ringMargins));
        m_outline = frame.marginsAdded(ringMargins).translated(-pos());
        m_radius = control->property(radiusProperty).toReal() + ringReach;
        setVisible(!unclipped.isEmpty());
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        Painter painter(this);
        strokeRounded(painter, m_outline, m_radius, DS::faded(DS::accent, 0.85), 2);
    }

private:
    QRect m_outline;
    qreal m_radius = 0;
};

bool isNavigation(const QKeyEvent &event)
{
    static constexpr int keys[] = {Qt::Key_Tab,      Qt::Key_Backtab, Qt::Key_Home,  Qt::Key_End, Qt::Key_PageUp,
                                   Qt::Key_PageDown, Qt::Key_Left,    Qt::Key_Right, Qt::Key_Up,  Qt::Key_Down};
    // Qt calls the Command key Control.
    return !(event.modifiers() & Qt::ControlModifier) && std::ranges::find(keys, event.key()) != std::end(keys);
}

bool holdsFocus(const QObject *object)
{
    return object->isWidgetType() && static_cast<const QWidget *>(object)->isAncestorOf(QApplication::focusWidget());
}

} // namespace

KeyboardFocusAppearance &KeyboardFocusAppearance::shared()
{
    static auto *const appearance = new KeyboardFocusAppearance;
    return *appearance;
}

KeyboardFocusAppearance::KeyboardFocusAppearance() : QObject(qApp)
{
    qApp->installEventFilter(this);
    // Focus also moves while a window is being taken apart, which is no time to give it a child.
    connect(qApp, &QApplication::focusChanged, this, &KeyboardFocusAppearance::placeRing, Qt::QueuedConnection);
}

bool KeyboardFocusAppearance::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        setShowsKeyboardFocus(false);
        break;
    case QEvent::KeyPress:
        if (isNavigation(*static_cast<QKeyEvent *>(event)))
            setShowsKeyboardFocus(true);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_showsKeyboardFocus && holdsFocus(watched))
            placeRing();
        break;
    default:
        break;
    }
    return false;
}

void KeyboardFocusAppearance::setShowsKeyboardFocus(bool shows)
{
    if (shows == m_showsKeyboardFocus)
        return;
    m_showsKeyboardFocus = shows;
    placeRing();
}

void KeyboardFocusAppearance::placeRing()
{
    const QWidget *focused = QApplication::focusWidget();
    const bool isWanted = m_showsKeyboardFocus && focused && focused->property(radiusProperty).isValid();
    if (m_ring && (!isWanted || m_ring->parentWidget() != focused->window())) {
        m_ring->hide();
        m_ring->deleteLater();
        m_ring = nullptr;
    }
    if (!isWanted)
        return;
    if (!m_ring)
        m_ring = new Ring(focused->window());
    static_cast<Ring *>(m_ring.data())->surround(focused);
}

void setFocusRing(QWidget *widget, qreal cornerRadius)
{
    widget->setProperty(radiusProperty, cornerRadius);
}

void removeFocusRing(QWidget *widget)
{
    widget->setProperty(radiusProperty, {});
}
