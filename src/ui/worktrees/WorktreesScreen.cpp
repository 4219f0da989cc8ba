#include "ui/worktrees/WorktreesScreen.h"

#include "model/UsageFigures.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/DegradedScanBanner.h"
#include "ui/common/FilterChip.h"
#include "ui/common/KeyedList.h"
#include "ui/common/Label.h"
#include "ui/common/LoadingScreen.h"
#include "ui/common/MenuButtons.h"
#include "ui/common/Panels.h"
#include "ui/common/ScrollPage.h"
#include "ui/worktrees/ProjectHeaderView.h"
#include "ui/worktrees/WorktreeRowView.h"

namespace {

constexpr int blockSpacing = 18;
constexpr int headerToCard = 6;
constexpr qreal busyProjectOpacity = 0.85;

Button *smartScanButton(AppState &state)
{
    const auto open = [&state] {
        state.showSmartScanResults();
        state.pendingDashboardFilter.set(AppSection::smartScan);
    };
    return new TintedButton(u"Clean up in Smart Scan"_s, open, 30, 12.5);
}

} // namespace

template<typename Value>
void WorktreesScreen::choose(Value &part, const Value &value)
{
    part = value;
    refreshView();
}

WorktreesScreen::WorktreesScreen(const PageContext &context)
    : StoreView(context.state),
      m_context(context),
      m_smartScan(smartScanButton(state())),
      m_header(new PageHeader(m_smartScan)),
      m_loading(new LoadingScreen),
      m_filters(new SegmentedControl<WorktreeKindFilter>(
          [this](WorktreeKindFilter filter) { choose(m_choice.kindFilter, filter); })),
      m_queryChip(new FilterChip([this] { choose(m_choice.query, {}); })),
      m_sortMenu(makeSortMenu()),
      m_banner(new DegradedScanBanner(state())),
      m_emptyState(new EmptyStateCard),
      m_list(new KeyedList),
      m_footer(new Label(Font::regular(11.5, DS::white(0.4)), Label::wrapping)),
      m_reveal(this, 150ms, 1, QEasingCurve::OutQuad)
{
    auto *sortCaption = new Label(u"Sort"_s, Font::regular(12, DS::white(0.55)), Label::rigid);
    const Stack filterBar = hStack(12, {m_filters, m_queryChip, spacer(), hStack(6, {sortCaption, m_sortMenu})});
    const Stack blocks =
        vStack(blockSpacing, {filterBar, m_banner, m_emptyState, m_list, padded(m_footer, 6, 0, 6, 0)});
    m_content = pageColumn(blocks.padded(0, 0, 0, 28)).widget();
    m_scroll = new ScrollPage(vStack(0, {m_loading, m_content}));
    vStack(0, {m_header, stretched(m_scroll)}).into(this);
    for (QWidget *widget : QWidgetList{m_loading, m_queryChip, m_banner, m_emptyState})
        widget->hide();

    addRowKinds();
    m_reveal.onChange = [this](qreal) { m_list->refreshRows(); };
    connect(&context.projectFilter, &ProjectFilter::changed, this, &StoreView::refreshView);
}

Button *WorktreesScreen::makeSortMenu()
{
    const auto source = [this] {
        MenuItems items;
        for (const WorktreeSort sort : allWorktreeSorts) {
            items << MenuItem{.title = sortTitle(sort),
                              .action = [this, sort] { choose(m_choice.sort, sort); },
                              .checked = sort == m_choice.sort};
        }
        return items;
    };
    const ButtonLook look{.fill = {DS::chrome, DS::chromeSelected},
                          .radius = 6,
                          .horizontalPadding = 10,
                          .height = 24,
                          .spacing = 5,
                          .symbol = Font::bold(8.5, DS::gray)};
    auto *button = new ActionsButton({}, look, source, 180);
    button->setTrailingSymbol(u"chevron.down"_s);
    return button;
}

void WorktreesScreen::addRowKinds()
{
    m_headerKind = m_list->addKind(
        {.height = ProjectHeaderView::lineHeight}, [this] { return new ProjectHeaderView(m_context); },
        [this](ProjectHeaderView &view, qsizetype index) {
            view.display(m_model.groups.at(index));
            setOpacity(&view, m_reveal.value());
        });
    m_rowKind = m_list->addKind(
        {.height = WorktreeRowView::lineHeight}, [this] { return new WorktreeRowView(m_context); },
        [this](WorktreeRowView &view, qsizetype position) {
            const WorkspaceRow &row = m_rows.at(position);
            const bool isBusy = state().guardedActionPhases().contains(row.project.rootPath);
            view.display(row, m_model.disk, m_model.trashCheck(row.path()));
            setOpacity(&view, m_reveal.value() * (isBusy ? busyProjectOpacity : 1));
        });
}

void WorktreesScreen::clearFilters()
{
    // The button is about to go, and must not hand the focus to whichever control comes next.
    m_scroll->setFocus();
    m_reveal.jumpTo(0);
    m_choice = {.sort = m_choice.sort};
    m_context.projectFilter.set(std::nullopt);
    refreshView();
    m_reveal.animateTo(1);
}

void WorktreesScreen::consumePendingSearch()
{
    const auto &search = state().pendingSearch();
    if (!search || search->section != AppSection::worktrees)
        return;
    m_choice.query = search->query;
    // No filter may hide what the palette has found.
    m_choice.kindFilter = WorktreeKindFilter::all;
    state().pendingSearch.set(std::nullopt);
}

void WorktreesScreen::consumePendingFilter()
{
    m_choice.kindFilter = state().pendingWorktreeFilter().value_or(m_choice.kindFilter);
    state().pendingWorktreeFilter.set(std::nullopt);
}

void WorktreesScreen::rebuild()
{
    consumePendingSearch();
    consumePendingFilter();
    m_choice.projectFilter = m_context.projectFilter.name();

    const std::pair key(state().verdictVersion(), m_choice);
    const auto formerKey = std::exchange(m_modelKey, key);
    if (key == formerKey) {
        // Taking the store's list again would make it copy every row for the next figures.
        renewFigures(m_rows, state().snapshot());
        m_list->refreshRows();
        return;
    }

    m_rows = state().rows();
    m_model = worktreesModel(state(), m_choice);
    listRows();
    showModel();
    if (formerKey && formerKey->second != m_choice)
        m_scroll->scrollToTop();
}

void WorktreesScreen::showModel()
{
    m_header->setTexts(m_model.title, m_model.headerLine);
    m_smartScan->setVisible(m_model.offersSmartScan);
    m_loading->setMessage(m_model.loadingMessage.value_or(QString()));
    m_loading->setVisible(m_model.loadingMessage.has_value());
    m_content->setVisible(!m_model.loadingMessage);

    const auto segment = [](const WorktreesModel::FilterItem &item) {
        return SegmentedControl<WorktreeKindFilter>::Item{item.filter, item.label, item.count};
    };
    m_filters->setItems(mapped(m_model.filterItems, segment), m_choice.kindFilter);
    m_queryChip->setText(m_choice.query);
    m_queryChip->setVisible(!m_choice.query.isEmpty());
    m_sortMenu->setTitle(sortTitle(m_choice.sort));
    m_banner->setVisible(!state().scanIssues().isEmpty());

    if (const auto &empty = m_model.emptyState) {
        m_emptyState->setTexts(empty->icon, empty->title, empty->detail);
        m_emptyState->setAction(empty->actionTitle, [this] { clearFilters(); });
    }
    m_emptyState->setVisible(m_model.emptyState.has_value());
    m_list->setVisible(!m_model.emptyState);
    m_footer->setTextOrHide(m_model.footerHint);
}

void WorktreesScreen::listRows()
{
    QList<ListRow> lines;
    for (qsizetype index = 0; index < m_model.groups.size(); ++index) {
        const WorktreeGroup &group = m_model.groups.at(index);
        lines.append(
            {.kind = m_headerKind, .id = group.project.id(), .index = index, .gapAbove = index > 0 ? blockSpacing : 0});
        for (const qsizetype position : group.positions) {
            lines.append({.kind = m_rowKind,
                          .id = m_rows.at(position).id(),
                          .index = position,
                          .backing = ListRow::Backing::card,
                          .gapAbove = position == group.positions.first() ? headerToCard : 0});
        }
    }
    m_list->setRows(lines);
}
