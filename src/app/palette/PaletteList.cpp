#include "app/palette/PaletteList.h"

#include "app/palette/PaletteRow.h"
#include "ui/common/Label.h"

#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int tallestList = 420;
constexpr int rowSpacing = 4;
constexpr int headerHeight = 27;
constexpr int sideInset = 6;
constexpr int topInset = 4;
constexpr int bottomInset = 8;

struct GroupHeader : QWidget {
    GroupHeader()
    {
        padded(title, 12, 10, 12, 4).into(this);
        setFixedHeight(headerHeight);
    }

    Label *title = new Label(Font::semibold(10.5, DS::white(0.4)).tracked(0.4));
};

} // namespace

PaletteList::PaletteList() : PaletteList(new KeyedList) {}

PaletteList::PaletteList(KeyedList *list)
    : ScrollPage(padded(list, sideInset, topInset, sideInset, bottomInset)), m_list(list), m_pointer(QCursor::pos())
{
    setFocusPolicy(Qt::NoFocus);
    setMaximumHeight(tallestList);
    // The highlight of a row ends where the scroll bar begins, not under it.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        const int margin = maximum > 0 ? std::max(bar - sideInset, 0) : 0;
        if (viewportMargins().right() == margin)
            return;
        setViewportMargins(0, 0, margin, 0);
        // This fits the content to the narrower view again.
        setWidgetResizable(true);
    });
    m_headerKind = m_list->addKind(
        {.height = headerHeight}, [] { return new GroupHeader; },
        [this](GroupHeader &header, qsizetype index) { header.title->setText(m_titles.at(index).toUpper()); });
    m_resultKind = m_list->addKind(
        {.height = PaletteRow::rowHeight}, [] { return new PaletteRow; },
        [this](PaletteRow &row, qsizetype index) { display(row, index); });
}

void PaletteList::setGroups(const QList<ResultGroup> &groups)
{
    m_titles.clear();
    m_flat.clear();
    QList<ListRow> rows;
    for (const ResultGroup &group : groups) {
        rows << ListRow{.kind = m_headerKind,
                        .id = group.title,
                        .index = m_titles.size(),
                        .gapAbove = rows.isEmpty() ? 0 : rowSpacing};
        m_titles << group.title;
        for (const PaletteResult &result : group.items) {
            rows << ListRow{.kind = m_resultKind, .id = result.id(), .index = count(), .gapAbove = rowSpacing};
            m_flat << result;
        }
    }
    setMaximumHeight(fittedHeight(rows));
    m_list->setRows(rows);
    if (!selected())
        selectFirst();
}

int PaletteList::fittedHeight(const QList<ListRow> &rows) const
{
    // A list taller than the most it may take ends at the bottom of a result, with the next row just out of view.
    int bottom = topInset;
    int fitted = tallestList;
    for (const ListRow &row : rows) {
        bottom += row.gapAbove + (row.kind == m_headerKind ? headerHeight : PaletteRow::rowHeight);
        if (row.kind == m_resultKind && bottom + rowSpacing <= tallestList)
            fitted = bottom + rowSpacing;
    }
    return bottom + bottomInset <= tallestList ? tallestList : fitted;
}

std::optional<PaletteResult> PaletteList::selected() const
{
    const qsizetype index = indexOf(m_selectedID);
    return index < count() ? std::optional(m_flat[index]) : std::nullopt;
}

void PaletteList::moveSelection(int step)
{
    if (count() > 0)
        reveal((indexOf(m_selectedID) + step + count()) % count());
}

void PaletteList::display(PaletteRow &row, qsizetype index)
{
    const QString id = m_flat.at(index).id();
    row.display(PaletteRowModel::of(m_flat.at(index)));
    row.setSelected(id == m_selectedID);
    row.setAction([this, id] {
        select(id);
        emit clicked();
    });
    // A row that comes to lie under a resting pointer must not take the selection from the keyboard.
    row.onPointer = [this, id](QPoint pointer) {
        if (std::exchange(m_pointer, pointer) != pointer)
            select(id);
    };
}

qsizetype PaletteList::indexOf(const QString &id) const
{
    return std::ranges::find(m_flat, id, &PaletteResult::id) - m_flat.begin();
}

void PaletteList::select(const QString &id)
{
    if (id == m_selectedID)
        return;
    for (const QString &changed : {std::exchange(m_selectedID, id), id}) {
        if (auto *row = qobject_cast<PaletteRow *>(m_list->widgetFor(changed)))
            row->setSelected(changed == id);
    }
    emit selectionChanged();
}

void PaletteList::reveal(qsizetype index)
{
    select(index < count() ? m_flat.at(index).id() : QString());
    if (index == 0)
        scrollToTop();
    else
        m_list->scrollTo(m_selectedID);
}
