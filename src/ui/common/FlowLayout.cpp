#include "ui/common/FlowLayout.h"

#include <algorithm>

FlowLayout::FlowLayout(int spacing, int lineSpacing) : m_spacing(spacing), m_lineSpacing(lineSpacing)
{
    setContentsMargins({});
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items << item;
    invalidate();
}

QSize FlowLayout::sizeHint() const
{
    // On one line, with the gap after the last child too, as the children's own spacing would have it.
    const QSize line = extentIn(QLAYOUTSIZE_MAX);
    const auto shown = std::ranges::count_if(m_items, [](const QLayoutItem *item) { return !item->isEmpty(); });
    return {line.width() + (shown > 0 ? m_spacing : 0), line.height()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QList<QRect> frames = framesIn(rect.width());
    for (qsizetype index = 0; index < frames.size(); ++index)
        m_items[index]->setGeometry(frames[index].translated(rect.topLeft()));
}

QList<QRect> FlowLayout::framesIn(int width) const
{
    QList<QRect> frames;
    QPoint next;
    int lineHeight = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty()) {
            frames << QRect();
            continue;
        }
        const QSize size = item->sizeHint();
        if (next.x() > 0 && next.x() + size.width() > width) {
            next = {0, next.y() + lineHeight + m_lineSpacing};
            lineHeight = 0;
        }
        frames << QRect(next, size);
        lineHeight = std::max(lineHeight, size.height());
        next.rx() += size.width() + m_spacing;
    }
    return frames;
}

QSize FlowLayout::extentIn(int width) const
{
    QRect extent;
    for (const QRect &frame : framesIn(width))
        extent |= frame;
    return extent.size();
}
