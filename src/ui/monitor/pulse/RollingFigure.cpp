#include "ui/monitor/pulse/RollingFigure.h"

#include "base/Literals.h"

#include <QPainter>

#include <algorithm>

RollingFigure::RollingFigure()
    : Label(Font::semibold(30, DS::textPrimary).tabular().tracked(-0.9), {.minimumScale = 0.7}), m_roll(this, 400ms, 1)
{
}

void RollingFigure::rollTo(const QString &figure)
{
    if (figure == text())
        return;
    m_former = text();
    setText(figure);
    if (m_former.isEmpty())
        return;
    m_roll.jumpTo(0);
    m_roll.animateTo(1);
}

void RollingFigure::paintEvent(QPaintEvent *event)
{
    if (m_roll.value() >= 1 || width() < sizeHint().width())
        return Label::paintEvent(event);

    const qsizetype keptLength = std::ranges::mismatch(text(), std::as_const(m_former)).in1 - text().begin();
    const int keptWidth = textWidth(text().first(keptLength), textStyle());
    const qreal travel = (text().toDouble() > m_former.toDouble() ? 1 : -1) * height() / 3.;
    QPainter painter(this);
    const auto draw = [&](const QString &figure, qreal distance) {
        painter.setOpacity(1 - std::abs(distance));
        drawText(painter, QRectF(rect()).translated(0, distance * travel), figure, textStyle(), Qt::AlignLeft,
                 Qt::ElideNone);
    };
    painter.setClipRect(0, 0, keptWidth, height());
    draw(text(), 0);
    painter.setClipRect(rect().adjusted(keptWidth, 0, 0, 0));
    draw(m_former, -m_roll.value());
    draw(text(), 1 - m_roll.value());
}
