#include "ui/common/Animation.h"

#include "base/Literals.h"
#include "ui/common/FadingPicture.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace {

constexpr auto frameTime = 40ms;

std::chrono::milliseconds clockTime()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

Animated::Animated(QWidget *owner, std::chrono::milliseconds duration, qreal value, QEasingCurve::Type curve)
    : m_owner(owner), m_duration(duration), m_curve(curve), m_value(value), m_target(value)
{
}

Animated::~Animated() = default;

void Animated::animateTo(qreal target)
{
    if (target == m_target)
        return;
    if (!m_owner->isVisible() || target == m_value)
        return jumpTo(target);
    m_target = target;
    m_animation = std::make_unique<QVariantAnimation>();
    m_animation->setDuration(int(m_duration.count()));
    m_animation->setEasingCurve(m_curve);
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    QObject::connect(m_animation.get(), &QVariantAnimation::valueChanged, m_owner,
                     [this](const QVariant &value) { setValue(value.toReal()); });
    m_animation->start();
}

void Animated::setTiming(std::chrono::milliseconds duration, QEasingCurve::Type curve)
{
    m_duration = duration;
    m_curve = curve;
}

void Animated::jumpTo(qreal target)
{
    m_animation.reset();
    m_target = target;
    setValue(target);
}

void Animated::setValue(qreal value)
{
    m_value = value;
    m_owner->update();
    if (onChange)
        onChange(value);
}

Loop::Loop(QWidget *owner, std::chrono::milliseconds period) : m_period(period)
{
    m_nextFrame.setSingleShot(true);
    m_nextFrame.setTimerType(Qt::PreciseTimer);
    m_nextFrame.callOnTimeout(owner, [owner] { owner->update(); });
}

qreal Loop::phase()
{
    // All loops tick on the same beat, so that a window full of them repaints once a frame.
    const std::chrono::milliseconds now = clockTime();
    if (!m_nextFrame.isActive())
        m_nextFrame.start(frameTime - now % frameTime);
    return qreal((now % m_period).count()) / qreal(m_period.count());
}

qreal Loop::swing()
{
    return (1 - std::cos(2 * std::numbers::pi * phase())) / 2;
}

void setOpacity(QWidget *widget, qreal opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect && opacity >= 1)
        return;
    if (!effect)
        widget->setGraphicsEffect(effect = new QGraphicsOpacityEffect);
    // An effect paints through a buffer, which an opaque widget is spared.
    effect->setEnabled(opacity < 0.99);
    effect->setOpacity(opacity);
}

namespace {

/// Brings a shown widget up from nothing.
void fadeFromNothing(QWidget *widget, std::chrono::milliseconds duration)
{
    auto *fade = new QVariantAnimation(widget);
    fade->setDuration(int(duration.count()));
    fade->setEasingCurve(QEasingCurve::OutQuad);
    fade->setStartValue(0.);
    fade->setEndValue(1.);
    QObject::connect(fade, &QVariantAnimation::valueChanged, widget,
                     [widget](const QVariant &opacity) { setOpacity(widget, opacity.toReal()); });
    setOpacity(widget, 0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void fadeIn(QWidget *widget, std::chrono::milliseconds duration)
{
    if (!widget->isHidden())
        return;
    widget->show();
    if (widget->isVisible())
        fadeFromNothing(widget, duration);
}

void fadeOut(QWidget *widget, std::chrono::milliseconds duration)
{
    if (widget->isVisible())
        FadingPicture::beneath(widget, duration)->raise();
    widget->hide();
}

void crossFade(QWidget *widget, const std::function<void()> &change, std::chrono::milliseconds duration)
{
    if (!widget->isVisible())
        return change();
    FadingPicture::beneath(widget, duration);
    change();
    fadeFromNothing(widget, duration);
}

void setShownFading(QWidget *widget, bool isShown)
{
    if (isShown)
        fadeIn(widget);
    else
        widget->hide();
}
