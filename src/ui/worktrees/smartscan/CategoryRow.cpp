#include "ui/worktrees/smartscan/CategoryRow.h"

#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Collapsible.h"
#include "ui/common/Icon.h"
#include "ui/common/KeyedList.h"
#include "ui/common/RollingFigure.h"
#include "ui/common/Spinner.h"
#include "ui/common/Toggles.h"
#include "ui/worktrees/smartscan/CategoryTexts.h"
#include "ui/worktrees/smartscan/ItemRow.h"
#include "ui/worktrees/smartscan/StageParts.h"

#include <algorithm>

namespace {

constexpr qsizetype shortListLength = 40;

class ShowAllRow : public QWidget
{
public:
    static constexpr int rowHeight = 35;

    explicit ShowAllRow(Action action) : m_button(new Button({}, TextButtonStyle{12}.look(), std::move(action)))
    {
        vStack(0, {rowDivider(itemRowInset), stretched(hStack(0, {gap(itemRowInset), m_button}))}).into(this);
        setFixedHeight(rowHeight);
    }

    void setCount(qsizetype count) { m_button->setTitle(u"Show all %1"_s.arg(count)); }

private:
    Button *m_button;
};

} // namespace

CategoryRow::CategoryRow(AppState &state, CleanupCategory category)
    : m_state(state),
      m_reveal(this, 150ms),
      m_header(new HoverRow([this] { toggleExpanded(); })),
      m_checkbox(new StudioCheckbox([this] { toggleCategory(); })),
      m_icon(new IconTile(CategoryTexts::of(category).symbol, DS::gray, 28)),
      m_title(new Label(Font::semibold(13))),
      m_note(new Label(Font::regular(12, DS::gray))),
      m_spinner(new Spinner),
      m_value(new RollingFigure(Font::semibold(13).tabular(), {.elide = Qt::ElideNone, .alignment = Qt::AlignRight})),
      m_chevron(new Icon(u"chevron.right"_s, Font::semibold(10, DS::grayFaint))),
      m_list(new KeyedList),
      m_items(new Collapsible(m_list))
{
    m_chevron->setFixedWidth(12);
    hStack(12, {m_checkbox, m_icon, stretched(vStack(2, {m_title, m_note})), m_spinner, m_value, m_chevron})
        .padded(panelRowInset, 12)
        .into(m_header);
    vStack(0, {m_header, m_items}).into(this);

    m_itemKind = m_list->addKind(
        {.height = ItemRow::rowHeight}, [&state] { return new ItemRow(state); },
        [this](ItemRow &row, qsizetype index) { displayItem(row, index); });
    m_showAllKind = m_list->addKind(
        {.height = ShowAllRow::rowHeight}, [this] { return new ShowAllRow([this] { showAll(); }); },
        [this](ShowAllRow &row, qsizetype) { row.setCount(m_review.items.size()); });
    m_reveal.onChange = [this](qreal) { m_list->setRows(m_list->rows()); };
}

void CategoryRow::display(const CategoryReview &review)
{
    m_review = review;
    displayHeader();
    displayItems();
}

void CategoryRow::displayHeader()
{
    const bool hasItems = !m_review.items.isEmpty();
    const QString title = CategoryTexts::of(m_review.category).title;
    m_header->setAccessibleName(title);
    m_header->setLook({.hoverFill = hasItems ? DS::hovered : DS::clear});
    m_header->setFocusPolicy(hasItems ? Qt::TabFocus : Qt::NoFocus);
    setOpacity(m_header, m_review.isSkipped && hasItems ? 0.5 : 1);

    m_checkbox->setAccessibleName(u"Pick "_s + title);
    m_checkbox->setCheckState(m_review.checkState());
    m_checkbox->setEnabled(hasItems);
    setOpacity(m_checkbox, hasItems ? 1 : 0.3);

    m_icon->setColor(hasItems ? DS::gray : DS::grayFaint);
    m_title->setText(title);
    m_title->setColor(hasItems ? DS::ink : DS::gray);
    m_note->setText(m_review.note());
    m_spinner->setVisible(m_review.isMeasuring);
    m_value->setColor(hasItems ? DS::ink : DS::grayFaint);
    m_value->rollTo(m_review.value());
    m_value->setVisible(!m_review.isMeasuring);
    m_chevron->setColor(hasItems ? DS::grayFaint : DS::clear);
}

void CategoryRow::displayItems()
{
    const qsizetype total = m_review.items.size();
    const bool isOpen = m_isExpanded && total > 0;
    QList<ListRow> rows;
    // A list that is sliding shut still shows.
    if (isOpen || m_items->isVisible()) {
        const qsizetype listed = m_showsAll ? total : std::min(total, shortListLength);
        rows.reserve(listed + 1);
        for (qsizetype index = 0; index < listed; ++index)
            rows.append({.kind = m_itemKind, .id = m_review.items.at(index).id, .index = index});
        if (listed < total)
            rows.append({.kind = m_showAllKind});
    }
    m_list->setRows(std::move(rows));
    m_items->setExpanded(isOpen);
    m_chevron->turnTo(isOpen ? 90 : 0);
}

void CategoryRow::displayItem(ItemRow &row, qsizetype index) const
{
    using enum ItemRow::Pick;
    const CleanupPlanItem &item = m_review.items.at(index);
    if (m_review.isSkipped)
        row.display(item, categorySkipped);
    else
        row.display(item, m_review.picked.contains(item.id) ? picked : unpicked);
    setOpacity(&row, index < shortListLength ? 1 : m_reveal.value());
}

void CategoryRow::toggleCategory()
{
    QSet<CleanupCategory> skipped = m_state.smartScanSkippedCategories();
    if (skipped.remove(m_review.category)) {
        m_state.smartScanExcluded.edit([this](QSet<QString> &excluded) {
            for (const CleanupPlanItem &item : std::as_const(m_review.items))
                excluded.remove(item.id);
        });
    } else {
        skipped << m_review.category;
    }
    m_state.smartScanSkippedCategories.set(skipped);
}

void CategoryRow::toggleExpanded()
{
    if (m_review.items.isEmpty())
        return;
    m_isExpanded = !m_isExpanded;
    displayItems();
}

void CategoryRow::showAll()
{
    m_showsAll = true;
    displayItems();
    m_reveal.animateTo(1);
}
