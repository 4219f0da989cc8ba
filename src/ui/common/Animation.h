#pragma once

#include <QEasingCurve>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QVariantAnimation;
class QWidget;

/// A number that glides to its target and repaints its widget on the way. In a hidden widget it jumps.
class Animated
{
public:
    Animated(QWidget *owner, std::chrono::milliseconds duration, qreal value = 0,
             QEasingCurve::Type curve = QEasingCurve::OutCubic);
    ~Animated();

    qreal value() const { return m_value; }
    qreal target() const { return m_target; }
    void animateTo(qreal target);
    void jumpTo(qreal target);
    /// For the next glide.
    void setTiming(std::chrono::milliseconds duration, QEasingCurve::Type curve);

    /// Called with every new value.
    std::function<void(qreal)> onChange;

private:
    void setValue(qreal value);

    QWidget *m_owner;
    std::chrono::milliseconds m_duration;
    QEasingCurve::Type m_curve;
    qreal m_value;
    qreal m_target;
    std::unique_ptr<QVariantAnimation> m_animation;
};

/// The clock of an endless animation. Reading it while painting asks for the next frame, so it rests by itself as
/// soon as the widget is hidden or scrolled away.
class Loop
{
public:
    Loop(QWidget *owner, std::chrono::milliseconds period);

    /// From 0 to 1, over and over.
    qreal phase();
    /// From 0 to 1 and back within a period, easing at both ends.
    qreal swing();

private:
    std::chrono::milliseconds m_period;
    QTimer m_nextFrame;
};

/// Draws the widget and all it holds at this opacity.
void setOpacity(QWidget *widget, qreal opacity);

/// Shows the widget with a fade, unless it shows already.
void fadeIn(QWidget *widget, std::chrono::milliseconds duration = std::chrono::milliseconds(180));

/// Hides the widget at once, so that its room is free for what takes its place, and leaves a picture of it that fades
/// away where it was.
void fadeOut(QWidget *widget, std::chrono::milliseconds duration = std::chrono::milliseconds(180));

/// Makes a change to a shown widget, whose former look fades away as the new one fades in.
void crossFade(QWidget *widget, const std::function<void()> &change,
               std::chrono::milliseconds duration = std::chrono::milliseconds(180));

/// Fades the widget in, or hides it at once so that its room is free for what takes its place.
void setShownFading(QWidget *widget, bool isShown);
