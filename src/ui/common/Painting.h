#pragma once

#include <QPainter>

/// A corner radius that rounds the short sides fully.
inline constexpr qreal capsule = 1000;

/// A painter for smooth shapes, with no pen.
class Painter : public QPainter
{
public:
    explicit Painter(QPaintDevice *device);
};

void fillRounded(QPainter &painter, const QRectF &rect, qreal radius, const QBrush &fill);
/// Whether the point lies in the shape that `fillRounded` fills.
bool isInsideRounded(const QRectF &rect, qreal radius, const QPointF &point);

/// The line lies inside the shape's edge.
void strokeRounded(QPainter &painter, const QRectF &rect, qreal radius, const QBrush &stroke, qreal width = 1);

/// A soft shadow or glow around the shape, which has faded out `reach` beyond its edge.
void drawShadow(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color, qreal reach);

/// A gradient from the top to the bottom of whatever it fills.
QBrush verticalGradient(const QColor &top, const QColor &bottom);

QRectF centeredSquare(const QRectF &within, qreal side);
