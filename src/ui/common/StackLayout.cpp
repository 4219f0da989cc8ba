#include "ui/common/StackLayout.h"

#include "base/Lists.h"
#include "ui/common/Label.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

struct Claim {
    int least = 0;
    int most = 0;
    int weight = 1;
};

int total(const QList<int> &lengths)
{
    return std::reduce(lengths.begin(), lengths.end());
}

/// Raises all claims together, like water in joined vessels, until the room is used up or none wants more.
QList<int> shared(const QList<Claim> &claims, int room)
{
    const auto lengthAt = [](const Claim &claim, int level) {
        return std::max(claim.least, std::min(level * claim.weight, claim.most));
    };
    int level = 0;
    for (int ceiling = room; level < ceiling;) {
        const int trial = (level + ceiling + 1) / 2;
        if (summed(claims, [&](const Claim &claim) { return qint64(lengthAt(claim, trial)); }) <= room)
            level = trial;
        else
            ceiling = trial - 1;
    }
    QList<int> lengths = mapped(claims, [&](const Claim &claim) { return lengthAt(claim, level); });
    int rest = room - total(lengths);
    for (qsizetype index = 0; index < claims.size() && rest > 0; ++index) {
        const int more = std::min(rest, lengthAt(claims[index], level + 1) - lengths[index]);
        lengths[index] += more;
        rest -= more;
    }
    return lengths;
}

int offsetFor(Qt::Alignment alignment, int spare)
{
    if (alignment & (Qt::AlignRight | Qt::AlignBottom))
        return spare;
    return alignment & Qt::AlignCenter ? spare / 2 : 0;
}

/// What is not a label is taken to hold a line of small text in its middle.
int baselineOf(QLayoutItem *item, int height)
{
    constexpr int halfCapHeight = 4;
    const auto *label = qobject_cast<Label *>(item->widget());
    return label ? label->baseline() : height / 2 + halfCapHeight;
}

} // namespace

StackLayout::StackLayout(Qt::Orientation orientation, int spacing) : m_orientation(orientation), m_spacing(spacing)
{
    setContentsMargins({});
}

StackLayout::~StackLayout()
{
    for (const Entry &entry : std::exchange(m_entries, {}))
        delete entry.item;
}

void StackLayout::add(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    addChildWidget(widget);
    append({new QWidgetItem(widget), stretch, alignment});
}

void StackLayout::add(QLayout *layout, int stretch, Qt::Alignment alignment)
{
    addChildLayout(layout);
    append({layout, stretch, alignment});
}

void StackLayout::addSpace(int length, int stretch)
{
    append({isRow() ? new QSpacerItem(length, 0) : new QSpacerItem(0, length), stretch});
}

void StackLayout::setItemAlignment(Qt::Alignment alignment)
{
    m_itemAlignment = alignment;
    invalidate();
}

void StackLayout::addItem(QLayoutItem *item)
{
    append({item});
}

QLayoutItem *StackLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = m_entries.takeAt(index).item;
    invalidate();
    return item;
}

void StackLayout::invalidate()
{
    // Qt tells only a widget's outermost layout, which must not meet stale measures in those it holds.
    forgetMeasures();
    for (auto *outer = dynamic_cast<StackLayout *>(parent()); outer;
         outer = dynamic_cast<StackLayout *>(outer->parent()))
        outer->m_measures.reset();
    QLayout::invalidate();
}

int StackLayout::heightForWidth(int width) const
{
    if (measures().lastWrapped.width() == width)
        return measures().lastWrapped.height();
    const QSize room = QSize(width, 0).shrunkBy(contentsMargins());
    const QList<Cell> cells = measures().cells;
    const QList<int> widths = isRow() ? lengthsIn(room) : QList<int>();
    int height = 0;
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const Cell &cell = cells[index];
        height = isRow() ? std::max(height, cell.heightAt(widths[index]))
                         : height + cell.gapBefore + cell.heightAt(widthInColumn(cell, room.width()));
    }
    measures().lastWrapped = {width, height - room.height()};
    return height - room.height();
}

void StackLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const QList<Cell> cells = measures().cells;
    const QList<QRect> frames = framesIn(inner.size());
    for (qsizetype index = 0; index < cells.size(); ++index)
        cells[index].item->setGeometry(frames[index].translated(inner.topLeft()));
}

void StackLayout::append(const Entry &entry)
{
    m_entries << entry;
    invalidate();
}

void StackLayout::forgetMeasures()
{
    m_measures.reset();
    for (const Entry &entry : std::as_const(m_entries)) {
        if (auto *inner = dynamic_cast<StackLayout *>(entry.item))
            inner->forgetMeasures();
    }
}

StackLayout::Measures &StackLayout::measures() const
{
    if (m_measures)
        return *m_measures;
    const auto extended = [this](QSize sum, QSize size, int gap) {
        return sum.expandedTo(size + (isRow() ? QSize(sum.width() + gap, 0) : QSize(0, sum.height() + gap)));
    };
    Measures result{.cells = visibleCells()};
    for (const Cell &cell : std::as_const(result.cells)) {
        result.least = extended(result.least, cell.least, cell.gapBefore);
        result.natural = extended(result.natural, cell.natural, cell.gapBefore);
        result.expands |= cell.expands;
        result.wraps |= cell.wraps;
    }
    result.least = result.least.grownBy(contentsMargins());
    result.natural = result.natural.grownBy(contentsMargins());
    return m_measures.emplace(result);
}

QList<StackLayout::Cell> StackLayout::visibleCells() const
{
    QList<Cell> cells;
    int gap = 0;
    for (const Entry &entry : m_entries) {
        QLayoutItem *item = entry.item;
        Cell cell{entry};
        cell.isSpace = item->spacerItem() != nullptr;
        if (!cell.isSpace && item->isEmpty())
            continue;
        cell.natural = item->sizeHint().expandedTo({0, 0});
        cell.least = cell.isSpace ? cell.natural : item->minimumSize();
        cell.most = item->maximumSize();
        cell.wraps = item->hasHeightForWidth();
        cell.expands = item->expandingDirections();
        // A widget of a fixed size does not expand, whatever its own layout would like.
        if (cell.least.width() >= cell.most.width())
            cell.expands.setFlag(Qt::Horizontal, false);
        if (cell.least.height() >= cell.most.height())
            cell.expands.setFlag(Qt::Vertical, false);
        if (entry.stretch > 0)
            cell.expands |= m_orientation;
        if (!(cell.expands & Qt::Vertical))
            cell.least.setHeight(cell.natural.height());
        if (!cell.isSpace)
            cell.gapBefore = std::exchange(gap, m_spacing);
        cells << cell;
    }
    return cells;
}

Qt::Alignment StackLayout::crossAlignment(const Cell &cell) const
{
    const Qt::Alignment mask = isRow() ? Qt::AlignVertical_Mask : Qt::AlignHorizontal_Mask;
    return (cell.alignment & mask ? cell.alignment : m_itemAlignment) & mask;
}

int StackLayout::widthInColumn(const Cell &cell, int width) const
{
    const bool fills = !crossAlignment(cell) || cell.expands & Qt::Horizontal;
    return std::max(0, std::min(width, fills ? cell.most.width() : cell.natural.width()));
}

QList<int> StackLayout::lengthsIn(QSize size) const
{
    const QList<Cell> cells = measures().cells;
    const int room = (isRow() ? size.width() : size.height()) - summed(cells, &Cell::gapBefore);
    QList<Claim> claims = mapped(cells, [&](const Cell &cell) {
        const bool grows = !cell.isSpace && cell.expands & m_orientation;
        const int weight = std::max(cell.stretch, 1);
        if (isRow())
            return Claim{cell.least.width(), (grows ? cell.most : cell.natural).width(), weight};
        if (grows)
            return Claim{cell.least.height(), cell.most.height(), weight};
        const int height = cell.heightAt(widthInColumn(cell, size.width()));
        return Claim{height, height, weight};
    });
    const QList<int> lengths = shared(claims, room);
    if (total(lengths) >= room)
        return isRow() ? snugged(cells, lengths) : lengths;
    for (qsizetype index = 0; index < cells.size(); ++index) {
        claims[index].least = lengths[index];
        claims[index].most = cells[index].isSpace && cells[index].stretch > 0 ? room : lengths[index];
    }
    return shared(claims, room);
}

QList<int> StackLayout::snugged(const QList<Cell> &cells, QList<int> lengths)
{
    int freed = 0;
    for (qsizetype index = 0; index < cells.size(); ++index) {
        if (const auto *label = qobject_cast<const Label *>(cells[index].item->widget()))
            freed += lengths[index] - std::exchange(lengths[index], label->snugWidth(lengths[index]));
    }
    // A stretching space keeps what comes after it at the far end.
    const auto stretching = [](const Cell &cell) { return cell.isSpace && cell.stretch > 0; };
    if (const auto space = std::ranges::find_if(cells, stretching); space != cells.end())
        lengths[space - cells.begin()] += freed;
    return lengths;
}

QList<QRect> StackLayout::framesIn(QSize room) const
{
    const QList<Cell> cells = measures().cells;
    const QList<int> lengths = lengthsIn(room);
    const int spare = (isRow() ? room.width() : room.height()) - total(lengths) - summed(cells, &Cell::gapBefore);
    const Qt::Alignment along = m_itemAlignment & (isRow() ? Qt::AlignHorizontal_Mask : Qt::AlignVertical_Mask);

    int baseline = 0;
    for (qsizetype index = 0; index < cells.size(); ++index) {
        if (crossAlignment(cells[index]) == Qt::AlignBaseline)
            baseline = std::max(baseline, baselineOf(cells[index].item, cells[index].heightAt(lengths[index])));
    }

    QList<QRect> frames;
    int position = offsetFor(along, std::max(spare, 0));
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const Cell &cell = cells[index];
        const Qt::Alignment across = crossAlignment(cell);
        position += cell.gapBefore;
        if (isRow()) {
            const int natural = cell.heightAt(lengths[index]);
            const bool fills = cell.expands & Qt::Vertical || natural == 0;
            const int height = std::min(room.height(), fills ? cell.most.height() : natural);
            const int top = across == Qt::AlignBaseline
                ? std::min(baseline - baselineOf(cell.item, height), room.height() - height)
                : offsetFor(across ? across : Qt::AlignVCenter, room.height() - height);
            frames << QRect(position, top, lengths[index], height);
        } else {
            const int width = widthInColumn(cell, room.width());
            frames << QRect(offsetFor(across, room.width() - width), position, width, lengths[index]);
        }
        position += lengths[index];
    }
    return frames;
}
