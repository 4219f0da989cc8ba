#include "ui/common/StatusDot.h"

#include "base/Literals.h"
#include "ui/common/Painting.h"
#include "ui/common/Tokens.h"
#include "ui/common/Underlay.h"

#include <cmath>

StatusDot::StatusDot(const DotStyle &style, int size)
    : m_style(style),
      m_glow(new Underlay(this, size + 2, [this](QPainter &painter, const QRectF &dot) { paintGlow(painter, dot); })),
      m_breath(m_glow, 3200ms)
{
    setFixedSize(size, size);
}

void StatusDot::setDotStyle(const DotStyle &style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
    m_glow->update();
}

void StatusDot::paintEvent(QPaintEvent *)
{
    constexpr qreal lineWidth = 1.5;
    Painter painter(this);
    fillRounded(painter, rect(), capsule, m_style.fill);
    if (!m_style.dashedBorder)
        return;
    QPen pen(*m_style.dashedBorder, lineWidth, Qt::SolidLine, Qt::FlatCap);
    pen.setDashPattern({2.5 / lineWidth, 2 / lineWidth});
    painter.setPen(pen);
    painter.drawEllipse(centeredSquare(rect(), width() - lineWidth));
}

void StatusDot::paintGlow(QPainter &painter, const QRectF &dot)
{
    if (!m_style.glows || m_style.dashedBorder)
        return;
    const qreal breath = m_style.pulses ? m_breath.swing() : 0;
    const qreal scale = m_style.pulses ? std::lerp(1.5, 2.4, breath) : 1.8;
    const qreal opacity = m_style.pulses ? std::lerp(0.35, 0.05, breath) : 0.2;
    const qreal blur = 1.5 * scale;
    const qreal radius = dot.width() * scale / 2 + blur;

    QRadialGradient glow(dot.center(), radius);
    glow.setStops({{1 - 2 * blur / radius, DS::faded(m_style.fill, opacity)}, {1, DS::faded(m_style.fill, 0)}});
    fillRounded(painter, centeredSquare(dot, 2 * radius), capsule, glow);
}
