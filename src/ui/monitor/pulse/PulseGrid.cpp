#include "ui/monitor/pulse/PulseGrid.h"

#include "base/Lists.h"
#include "ui/common/Underlay.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int cornerRadius = 12;
constexpr int cellHeight = 112;
constexpr int lineWidth = 1;
constexpr int oneRowWidth = 860;
constexpr int twoRowsWidth = 440;
constexpr std::array leastCellWidths{170, 250, 160, 220};
constexpr qsizetype cpuCell = 1;

int columnsIn(int width)
{
    if (width >= oneRowWidth)
        return 4;
    return width >= twoRowsWidth ? 2 : 1;
}

/// The cells of a row are as equal as their least widths let them be. The last takes what is left. In one row the
/// CPU cell takes all that is spare instead, since only its history has a use for it: the 24 bars would otherwise be
/// hairlines. Two rows stay even, so that their dividers line up.
QList<int> cellWidths(const QList<int> &least, int width)
{
    const int room = width - lineWidth * int(least.size() - 1);
    if (least.size() == std::ssize(leastCellWidths)) {
        QList<int> widths = least;
        widths[cpuCell] += room - summed(least, std::identity());
        return widths;
    }
    int level = room / int(least.size());
    const auto leveled = [&level](int leastWidth) { return std::max(leastWidth, level); };
    while (level > 0 && summed(least, leveled) > room)
        --level;
    QList<int> widths = mapped(least, leveled);
    widths.last() += room - summed(least, leveled);
    return widths;
}

} // namespace

PulseGrid::PulseGrid(const std::array<QWidget *, 4> &cells)
    : Surface({.fill = DS::cardFill, .radius = cornerRadius, .stroke = DS::hairline}), m_cells(cells)
{
    for (QWidget *cell : cells)
        cell->setParent(this);
    addShadow(this, cornerRadius, 0.05, 3, 1);
}

QSize PulseGrid::sizeHint() const
{
    return {oneRowWidth, cellHeight};
}

int PulseGrid::heightForWidth(int width) const
{
    return int(m_cells.size()) / columnsIn(width) * (cellHeight + lineWidth) - lineWidth;
}

void PulseGrid::paintEvent(QPaintEvent *event)
{
    Surface::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(rect().adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth));
    for (const QWidget *cell : m_cells) {
        if (cell->x() > 0)
            painter.fillRect(cell->x() - lineWidth, cell->y(), lineWidth, cellHeight, DS::line);
        else
            painter.fillRect(0, cell->y() - lineWidth, width(), lineWidth, DS::line);
    }
}

void PulseGrid::resizeEvent(QResizeEvent *)
{
    const int columns = columnsIn(width());
    QPoint corner;
    for (size_t next = 0; next < m_cells.size(); corner = {0, corner.y() + cellHeight + lineWidth}) {
        const auto first = leastCellWidths.begin() + next;
        for (const int cellWidth : cellWidths(QList<int>(first, first + columns), width())) {
            m_cells[next++]->setGeometry({corner, QSize(cellWidth, cellHeight)});
            corner.rx() += cellWidth + lineWidth;
        }
    }
}
