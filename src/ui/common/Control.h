#pragma once

#include "ui/common/Animation.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

using Action = std::function<void()>;

/// The base of all that can be clicked. It follows the pointer, takes Space and Return, has a focus ring, and shrinks
/// a little while pressed. A subclass only paints.
class Control : public QAbstractButton
{
    Q_OBJECT

public:
    void setAction(Action action) { m_action = std::move(action); }
    bool isHovered() const { return m_hover.target() > 0; }

signals:
    void hoverChanged(bool isHovered);

protected:
    struct Feel {
        /// Of the focus ring.
        qreal cornerRadius = 0;
        bool shrinksWhenPressed = true;
        /// The press springs, a little past its mark and back, instead of easing out.
        bool pressSprings = false;
        bool hoverFades = true;
        qreal disabledOpacity = 0.4;
    };

    Control(Action action, const Feel &feel);

    void setFeel(const Feel &feel);
    /// Both go from 0 to 1 as the look fades in.
    qreal hover() const { return m_hover.value(); }
    qreal press() const { return m_press.value(); }

    static bool isPlainReturn(const QKeyEvent &event);

    virtual void paint(QPainter &painter) = 0;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setHovered(bool isHovered);
    bool looksDisabled() const;

    Action m_action;
    Feel m_feel;
    Animated m_hover;
    Animated m_press;
    /// When this control was last pressed; a double click needs the first click to have been its own.
    std::optional<quint64> m_pressedAt;
};
