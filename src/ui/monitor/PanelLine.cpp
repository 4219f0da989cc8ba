#include "ui/monitor/PanelLine.h"

#include "ui/common/Surface.h"

#include <utility>

namespace {

constexpr int sideInset = 18;

} // namespace

PanelLine::PanelLine(int height) : m_dot(swatch(7, DS::needsYou))
{
    setFixedHeight(height);
}

void PanelLine::setPosition(qsizetype position)
{
    if (std::exchange(m_isFirst, position == 0) != (position == 0))
        update();
}

void PanelLine::setContent(const QList<StackItem> &items)
{
    hStack(12, QList<StackItem>{centeredIn(18, 18, m_dot)} + items).padded(sideInset, 0).into(this);
}

void PanelLine::setDotColor(const QColor &color)
{
    m_dot->setFill(color);
}

void PanelLine::paintEvent(QPaintEvent *)
{
    if (!m_isFirst)
        QPainter(this).fillRect(sideInset, 0, width(), 1, DS::line);
}
