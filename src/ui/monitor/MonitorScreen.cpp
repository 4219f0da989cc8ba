#include "ui/monitor/MonitorScreen.h"

#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/common/DegradedScanBanner.h"
#include "ui/common/FilterChip.h"
#include "ui/common/LoadingScreen.h"
#include "ui/common/MenuButtons.h"
#include "ui/common/Panels.h"
#include "ui/common/PlainText.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/SegmentedFilter.h"
#include "ui/monitor/LeftoversSection.h"
#include "ui/monitor/MonitorGroupList.h"
#include "ui/monitor/RuntimeConfirmations.h"
#include "ui/monitor/StraySection.h"
#include "ui/monitor/pulse/PressureWarning.h"
#include "ui/monitor/pulse/PulseStrip.h"

namespace {

/// How long TESSARUNE_EXPAND waits for a first row.
constexpr int expandLooks = 40;
constexpr auto expandLookInterval = 500ms;

RuntimeMenuRequests confirmedRequests(const PageContext &context)
{
    return {.quickAction = confirmingQuickActions(context.state, context.presentConfirm),
            .combinedStop = [context](const WorkspaceRow &row) {
                requestRuntimeStop(row, context.state, context.presentConfirm);
            }};
}

} // namespace

MonitorScreen::MonitorScreen(const PageContext &context)
    : StoreView(context.state),
      m_context(context),
      m_query{.order = storedMonitorSortOrder(state().host().places)},
      m_sortPill(makeSortPill()),
      m_header(new PageHeader(m_sortPill)),
      m_loading(new LoadingScreen),
      m_filters(new SegmentedFilter([this](MonitorFilter filter) { setFilter(filter); })),
      m_searchChip(new FilterChip([this] { setSearch({}); })),
      m_banner(new DegradedScanBanner(state())),
      m_leftovers(new LeftoversSection(state(), context.presentConfirm)),
      m_list(new MonitorGroupList(state(), confirmedRequests(context))),
      m_empty(new EmptyStateCard),
      m_strays(new StraySection(state(), context.presentConfirm))
{
    const Stack blocks = vStack(20,
                                {hStack(12, {m_filters, m_searchChip, spacer()}), new PulseStrip(context), m_banner,
                                 new PressureWarning(state()), m_leftovers, m_list, m_empty, m_strays});
    m_blocks = pageColumn(blocks.padded(0, 0, 0, 28)).widget();
    vStack(0, {m_header, stretched(new ScrollPage(vStack(0, {m_loading, m_blocks})))}).into(this);
    m_loading->hide();
    m_blocks->hide();

    connect(&context.projectFilter, &ProjectFilter::changed, this, &StoreView::refreshView);
    if (qgetenv("TESSARUNE_EXPAND") == "1")
        QTimer::singleShot(0, this, [this] { expandFirstRow(expandLooks); });
}

void MonitorScreen::rebuild()
{
    consumePendingSearch();
    m_query.projectName = m_context.projectFilter.name();
    const MonitorPage page = monitorPage(state(), m_query);
    m_header->setTexts(page.headline, page.subline);
    m_sortPill->setTitle(u"Sort: "_s + sortTitle(m_query.order));
    setPlainToolTip(m_sortPill, sortHelp(m_query.order));

    const bool isLoading = !state().lastRefresh();
    m_loading->setVisible(isLoading);
    if (isLoading)
        m_loading->setMessage(u"Scanning your %1…"_s.arg(Wording::pick(u"worktrees"_s, u"project copies"_s)));
    else
        showBlocks(page);
}

Button *MonitorScreen::makeSortPill()
{
    const ButtonLook look{.text = Font::medium(12),
                          .fill = {DS::chrome, DS::chromeSelected},
                          .stroke = DS::white(0.07),
                          .horizontalPadding = 12,
                          .height = 28,
                          .symbol = Font::semibold(9.5, DS::gray)};
    auto *pill = new PillMenu({}, look, [this] {
        MenuItems items;
        for (const MonitorSortOrder order : allMonitorSortOrders) {
            items << MenuItem{.title = sortTitle(order),
                              .action = [this, order] { setSortOrder(order); },
                              .checked = order == m_query.order};
        }
        return items;
    });
    pill->setSymbol(u"arrow.up.arrow.down"_s);
    pill->setTrailingSymbol(u"chevron.down"_s);
    return pill;
}

void MonitorScreen::setFilter(MonitorFilter filter)
{
    m_query.filter = filter;
    refreshView();
}

void MonitorScreen::setSearch(const QString &search)
{
    m_query.search = search;
    refreshView();
}

void MonitorScreen::setSortOrder(MonitorSortOrder order)
{
    storeMonitorSortOrder(state().host().places, order);
    m_query.order = order;
    refreshView();
}

void MonitorScreen::consumePendingSearch()
{
    const auto &pending = state().pendingSearch();
    if (!pending || pending->section != AppSection::monitor)
        return;
    m_query.search = pending->query;
    state().pendingSearch.set(std::nullopt);
}

void MonitorScreen::showBlocks(const MonitorPage &page)
{
    m_filters->setFilters(allMonitorFilters, page.filterCounts, m_query.filter);
    m_searchChip->setText(m_query.search);
    m_searchChip->setHidden(m_query.search.isEmpty());
    m_banner->setHidden(state().scanIssues().isEmpty());
    m_leftovers->setVisible(page.showsLeftovers);
    m_list->setGroups(page.groups);
    m_list->setHidden(page.groups.isEmpty());
    m_empty->setTexts(u"moon.zzz"_s, u"All quiet"_s, page.emptyLine);
    m_empty->setVisible(page.groups.isEmpty());
    m_strays->display(UnownedListeners::split(state().unownedListeners()));
    m_blocks->show();
}

void MonitorScreen::expandFirstRow(int looksLeft)
{
    if (!m_list->expandFirstRow() && looksLeft > 1)
        QTimer::singleShot(expandLookInterval, this, [this, looksLeft] { expandFirstRow(looksLeft - 1); });
}
