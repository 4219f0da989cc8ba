#include "ui/disk/DiskSections.h"

#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/StoreView.h"
#include "ui/disk/DiskGridCell.h"
#include "ui/disk/DiskHeading.h"
#include "ui/disk/DiskPageModel.h"
#include "ui/disk/DiskRowView.h"

namespace {

constexpr int headingHeight = 16;
constexpr int sectionGap = 20;
constexpr int headingGap = 6;

class SectionHeading : public QWidget
{
public:
    SectionHeading(AppState &state, const std::function<void(DiskKind)> &onToggle)
        : m_selectAll(mutationDisabled(
              state, plainButton({}, Font::medium(12, DS::rBlue), [this, onToggle] { onToggle(m_kind); }))),
          m_heading(new DiskHeading(m_selectAll))
    {
        hStack(0, {stretched(m_heading)}).into(this);
        setFixedHeight(headingHeight);
    }

    void display(const DiskPageModel &model, DiskKind kind)
    {
        m_kind = kind;
        const KindMeta &meta = kindMeta()[kind];
        const DiskListing &listing = model.listing();
        m_heading->display(meta.color, meta.name, dotted({meta.hint, formattedMemory(listing.totals[kind].bytes())}));
        m_selectAll->setTitle(model.selection().containsAll(listing.sections[kind]) ? u"Deselect all"_s
                                                                                    : u"Select all"_s);
    }

private:
    Button *m_selectAll;
    DiskHeading *m_heading;
    DiskKind m_kind = DiskKind::cache;
};

} // namespace

DiskSections::DiskSections(AppState &state, const DiskPageModel &model, const Actions &actions) : m_model(model)
{
    const auto fillItem = [&state, &model](DiskItemView &view, qsizetype position) {
        const DiskEntry &entry = model.catalog().entries().at(position);
        view.display({.item = model.catalog().item(entry),
                      .fraction = qreal(entry.bytes) / qreal(model.listing().maxBytes),
                      .isSelected = model.selection().contains(entry),
                      .selectionDisabled = state.isMutationInProgress()});
    };
    m_headingKind = addKind(
        {.height = headingHeight}, [&state, actions] { return new SectionHeading(state, actions.onToggleSection); },
        [&model](SectionHeading &heading, qsizetype kind) { heading.display(model, DiskKind(kind)); });
    m_rowKind = addKind(
        {.height = DiskRowView::rowHeight},
        [&state, actions] { return new DiskRowView(state, actions.onToggle, actions.onTrash); }, fillItem);
    m_cellKind = addKind(
        {.height = DiskGridCell::cellHeight, .minimumCellWidth = 156, .cellSpacing = 12},
        [&state, actions] { return new DiskGridCell(state, actions.onToggle); }, fillItem);
}

void DiskSections::display(DiskLayout layout)
{
    const bool isGrid = layout == DiskLayout::grid;
    QList<ListRow> rows;
    for (const KindMeta &meta : kindMeta()) {
        const DiskListing::Entries &entries = m_model.listing().sections[meta.kind];
        if (entries.isEmpty())
            continue;
        rows.reserve(rows.size() + entries.size() + 1);
        rows << ListRow{.kind = m_headingKind,
                        .id = meta.id,
                        .index = qsizetype(meta.kind),
                        .gapAbove = rows.isEmpty() ? 0 : sectionGap};
        for (const DiskEntry *entry : entries) {
            rows << ListRow{.kind = isGrid ? m_cellKind : m_rowKind,
                            .id = entry->path,
                            .index = entry - m_model.catalog().entries().constData(),
                            .backing = isGrid ? ListRow::Backing::none : ListRow::Backing::card,
                            .gapAbove = entry == entries.first() ? headingGap : 0};
        }
    }
    setRows(std::move(rows));
}
