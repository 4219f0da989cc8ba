#include "ui/common/Spinner.h"

#include "base/Literals.h"
#include "ui/common/Painting.h"

#include <algorithm>

Spinner::Spinner(int side, const QColor &color) : m_color(color), m_loop(this, period)
{
    setFixedSize(side, side);
    setAccessibleName(u"In progress"_s);
}

void Spinner::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    drawSpinner(painter, rect(), m_color, m_loop.phase());
}

void drawSpinner(QPainter &painter, const QRectF &box, const QColor &color, qreal phase)
{
    constexpr int fullCircle = 360 * 16;
    const qreal lineWidth = std::max(1.5, box.width() / 9);
    const QRectF circle = centeredSquare(box, box.width() - lineWidth);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(DS::faded(color, 0.22), lineWidth));
    painter.drawEllipse(circle);
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(circle, -qRound(phase * fullCircle), fullCircle * 3 / 10);
    painter.restore();
}
