#pragma once

#include "ui/common/Animation.h"

#include <QColor>
#include <QWidget>

#include <optional>

class Underlay;

struct DotStyle {
    QColor fill;
    /// A dashed dot never glows.
    std::optional<QColor> dashedBorder;
    bool glows = false;
    /// The glow breathes.
    bool pulses = false;

    bool operator==(const DotStyle &) const = default;
};

/// A small coloured dot. Its glow takes no room.
class StatusDot : public QWidget
{
    Q_OBJECT

public:
    explicit StatusDot(const DotStyle &style, int size = 8);

    const DotStyle &dotStyle() const { return m_style; }
    void setDotStyle(const DotStyle &style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintGlow(QPainter &painter, const QRectF &dot);

    DotStyle m_style;
    Underlay *m_glow;
    Loop m_breath;
};
