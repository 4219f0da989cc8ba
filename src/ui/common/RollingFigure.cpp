#include "ui/common/RollingFigure.h"

#include "base/Literals.h"
#include "base/Text.h"

#include <QPainter>

#include <algorithm>

RollingFigure::RollingFigure(const TextStyle &style, const LabelOptions &options)
    : Label(style, options), m_alignment(options.alignment), m_roll(this, 400ms, 1)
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
    int keptWidth = textWidth(text().first(keptLength), textStyle());
    // At the right edge, the digits that stay the same stand still only while the length does.
    if (m_alignment & Qt::AlignRight)
        keptWidth = text().size() == m_former.size() ? width() - sizeHint().width() + keptWidth : 0;
    const qreal travel = (naturalLess(m_former, text()) ? 1 : -1) * height() / 3.;
    QPainter painter(this);
    const auto draw = [&](const QString &figure, qreal distance) {
        // A painter with an opacity of its own takes a far slower way to draw text.
        const TextStyle style = textStyle().colored(DS::faded(textStyle().color, 1 - std::abs(distance)));
        drawText(painter, QRectF(rect()).translated(0, distance * travel), figure, style, m_alignment, Qt::ElideNone);
    };
    painter.setClipRect(0, 0, keptWidth, height());
    draw(text(), 0);
    painter.setClipRect(rect().adjusted(keptWidth, 0, 0, 0));
    draw(m_former, -m_roll.value());
    draw(text(), 1 - m_roll.value());
}
