#include "ui/common/Painting.h"

#include "ui/common/Tokens.h"

#include <QPainterPath>

#include <algorithm>

namespace {

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    const qreal fitting = std::clamp(std::min(rect.width(), rect.height()) / 2, 0., std::max(radius, 0.));
    QPainterPath path;
    path.addRoundedRect(rect, fitting, fitting);
    return path;
}

bool isInvisible(const QBrush &brush)
{
    return brush.style() == Qt::NoBrush || (brush.style() == Qt::SolidPattern && brush.color().alpha() == 0);
}

} // namespace

Painter::Painter(QPaintDevice *device) : QPainter(device)
{
    setRenderHints(Antialiasing | SmoothPixmapTransform);
    setPen(Qt::NoPen);
}

void fillRounded(QPainter &painter, const QRectF &rect, qreal radius, const QBrush &fill)
{
    if (!isInvisible(fill))
        painter.fillPath(roundedPath(rect, radius), fill);
}

bool isInsideRounded(const QRectF &rect, qreal radius, const QPointF &point)
{
    return roundedPath(rect, radius).contains(point);
}

void strokeRounded(QPainter &painter, const QRectF &rect, qreal radius, const QBrush &stroke, qreal width)
{
    if (isInvisible(stroke))
        return;
    // A filled ring is as smooth as any shape, while Qt draws thin pens by a coarser method.
    QPainterPath ring = roundedPath(rect, radius);
    ring.addPath(roundedPath(rect.adjusted(width, width, -width, -width), radius - width));
    painter.fillPath(ring, stroke);
}

void drawShadow(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color, qreal reach)
{
    // Nested shapes, closer together near the edge, add up to a blur.
    const int layers = std::clamp(qRound(reach), 4, 20);
    const QColor layerColor = DS::faded(color, 0.7 / layers);
    for (int layer = 1; layer <= layers; ++layer) {
        const qreal share = qreal(layer) / layers;
        const qreal grown = reach * share * (share + 0.5) / 1.5;
        fillRounded(painter, rect.adjusted(-grown, -grown, grown, grown), radius + grown, layerColor);
    }
}

QBrush verticalGradient(const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setStops({{0, top}, {1, bottom}});
    return gradient;
}

QRectF centeredSquare(const QRectF &within, qreal side)
{
    return {within.center() - QPointF(side, side) / 2, QSizeF(side, side)};
}
