#include "ui/disk/DiskScreen.h"

#include "store/AppState.h"
#include "ui/common/FilterChip.h"
#include "ui/common/Panels.h"
#include "ui/common/ScrollPage.h"
#include "ui/disk/DiskCategoryBar.h"
#include "ui/disk/DiskHeader.h"
#include "ui/disk/DiskInsightCard.h"
#include "ui/disk/DiskNotices.h"
#include "ui/disk/DiskReviewSheet.h"
#include "ui/disk/DiskSections.h"
#include "ui/disk/DiskSelectionBar.h"

namespace {

constexpr int blockSpacing = 20;
constexpr int bottomRoom = 28;
constexpr int bottomRoomUnderBar = 96;
constexpr int overhang = DiskCategoryBar::overhang;

/// The column is wider than the page's by the legend's overhang, which all other blocks leave free.
Stack blocks(const QList<StackItem> &items)
{
    return vStack(blockSpacing, items).padded(overhang, 0);
}

} // namespace

template<typename Change>
auto DiskScreen::refreshing(Change change)
{
    return [this, change](const auto &...arguments) {
        change(arguments...);
        refreshView();
    };
}

DiskScreen::DiskScreen(const PageContext &context)
    : StoreView(context.state),
      m_projectFilter(context.projectFilter),
      m_filters{.kind = diskFilterNamed(qEnvironmentVariable("TESSARUNE_DISK_KIND")).value_or(DiskFilter::all)},
      m_header(new DiskHeader(state(), refreshing([this] { selectSafe(); }))),
      m_searchChip(new FilterChip(refreshing([this] { m_filters.searchText.clear(); }))),
      m_warnings(new DiskWarnings),
      m_nothingFound(
          new EmptyStateCard(u"internaldrive"_s, u"Nothing worth reclaiming"_s,
                             u"No heavy build caches, agent scratch, or stray artifacts under your scan roots."_s)),
      m_insight(new DiskInsightCard(state())),
      m_skeleton(diskSkeleton()),
      m_bottomRoom(new QWidget)
{
    m_results = makeResults();
    const Stack content = vStack(
        blockSpacing,
        {blocks({aligned(m_searchChip, Qt::AlignLeft), m_warnings, m_nothingFound, m_insight, m_skeleton}), m_results});
    m_scroll = new ScrollPage(
        pageColumn(vStack(0, {content, m_bottomRoom}), pageWidth + 2 * overhang).padded(pageMargin - overhang, 0));
    vStack(0, {m_header, stretched(m_scroll)}).into(this);
    m_selectionBar = new DiskSelectionBar(this, state(), refreshing([this] { m_model.selection().clear(); }),
                                          refreshing([this] { m_confirmTrash = true; }));
    connect(&m_projectFilter, &ProjectFilter::changed, this, &StoreView::refreshView);
}

DiskScreen::~DiskScreen()
{
    // The sheet lies in the window, and would outlive the selection that it shows.
    delete m_reviewSheet;
    // Its rows read the model, which goes before the page's children do.
    delete m_scroll;
}

QWidget *DiskScreen::makeResults()
{
    m_categoryBar = new DiskCategoryBar(refreshing([this](DiskKind kind) { m_filters.toggleKind(kind); }));
    m_chipsRow = new DiskChipsRow({
        .onStatus = refreshing([this](DiskStatusFilter status) { m_filters.status = status; }),
        .onCategory =
            refreshing([this](std::optional<ArtifactCategory> category) { m_filters.categoryFilter = category; }),
        .onLayout = refreshing([this](DiskLayout layout) { m_layout = layout; }),
    });
    m_rescanning = diskRescanningLine();
    m_sections = new DiskSections(state(), m_model,
                                  {.onToggle = refreshing([this](const QString &path) { toggle(path); }),
                                   .onTrash = refreshing([this](const QString &path) { reviewOnly(path); }),
                                   .onToggleSection = refreshing([this](DiskKind kind) { toggleSection(kind); })});
    m_artifactsPlaceholder = new ArtifactsPlaceholder;
    return vStack(blockSpacing, {m_categoryBar, blocks({m_chipsRow, m_rescanning, m_sections, m_artifactsPlaceholder})})
        .widget();
}

void DiskScreen::showEvent(QShowEvent *event)
{
    if (!state().diskScan())
        state().runDiskScan();
    StoreView::showEvent(event);
}

void DiskScreen::rebuild()
{
    consumePendingSearch();
    if (m_awaitsTrashRun && !state().isTrashingDisk()) {
        m_awaitsTrashRun = false;
        m_model.selection().clear();
    }
    m_filters.project = m_projectFilter.name();
    const bool hasNewListing = m_model.update(state(), m_filters);
    if (std::exchange(m_shownLayout, m_layout) != m_layout || hasNewListing)
        m_sections->display(m_layout);
    else
        m_sections->refreshRows();

    m_header->display(m_model.listing(), m_filters);
    showContent();
    m_selectionBar->display(m_model.selection().plan());
    showSheet();
}

void DiskScreen::consumePendingSearch()
{
    const std::optional<AppState::PendingSearch> search = state().pendingSearch();
    if (!search || search->section != AppSection::disk)
        return;
    state().pendingSearch.set(std::nullopt);
    // No filter may hide what the palette has found.
    m_filters = {.searchText = search->query};
    m_projectFilter.set(std::nullopt);
    m_scroll->scrollToTop();
}

void DiskScreen::showContent()
{
    const std::optional<DiskScanResult> &scan = state().diskScan();
    const DiskListing &listing = m_model.listing();
    const bool isFirstScan = !scan && state().isDiskScanning();
    const bool hasResults = !m_model.catalog().entries().isEmpty();

    m_searchChip->setText(m_filters.searchText);
    m_searchChip->setVisible(!m_filters.searchText.isEmpty());
    m_warnings->display(scan ? scan->warnings : QStringList());
    m_nothingFound->setVisible(scan && !hasResults);
    // Where no cache or artifact can go, finished worktrees may still: the report says so beside "Nothing worth
    // reclaiming", as Smart Scan offers them.
    if ((isFirstScan || scan) && m_filters.coverWholeDisk())
        m_insight->display();
    else
        m_insight->hide();
    m_skeleton->setVisible(isFirstScan);
    m_bottomRoom->setFixedHeight(m_model.selection().isEmpty() ? bottomRoom : bottomRoomUnderBar);

    if (scan && hasResults) {
        m_categoryBar->display(listing.totals, m_filters.kind);
        m_chipsRow->display(listing, m_filters, m_layout);
        m_rescanning->setVisible(state().isDiskScanning());
        m_sections->setVisible(listing.visibleCount > 0);
        m_artifactsPlaceholder->display(*scan);
        m_artifactsPlaceholder->setVisible(m_filters.shows(DiskKind::artifact)
                                           && listing.sections[DiskKind::artifact].isEmpty());
    }
    m_results->setVisible(hasResults);
}

void DiskScreen::showSheet()
{
    if (m_model.selection().isEmpty() && !m_awaitsTrashRun)
        m_confirmTrash = false;
    if (!m_confirmTrash) {
        if (m_reviewSheet)
            std::exchange(m_reviewSheet, nullptr)->dismiss();
        return;
    }
    const bool isNew = !m_reviewSheet;
    if (isNew) {
        m_reviewSheet = new DiskReviewSheet(state(), refreshing([this] { m_confirmTrash = false; }),
                                            refreshing([this] { trashSelection(); }));
    }
    m_reviewSheet->display(m_model.selection().plan());
    if (isNew)
        m_reviewSheet->present(this);
}

void DiskScreen::toggle(const QString &path)
{
    const DiskEntry *entry = m_model.catalog().entryAt(path);
    if (entry && !state().isMutationInProgress())
        m_model.selection().toggle(*entry);
}

void DiskScreen::toggleSection(DiskKind kind)
{
    const DiskListing::Entries &entries = m_model.listing().sections[kind];
    DiskSelection &selection = m_model.selection();
    const auto change = selection.containsAll(entries) ? &DiskSelection::remove : &DiskSelection::add;
    for (const DiskEntry *entry : entries)
        std::invoke(change, selection, *entry);
}

void DiskScreen::selectSafe()
{
    for (const DiskEntry *entry : m_model.listing().safeSelection.entries)
        m_model.selection().add(*entry);
}

void DiskScreen::reviewOnly(const QString &path)
{
    const DiskEntry *entry = m_model.catalog().entryAt(path);
    if (!entry)
        return;
    m_model.selection().clear();
    m_model.selection().add(*entry);
    m_confirmTrash = true;
}

void DiskScreen::trashSelection()
{
    state().trashDiskItems(m_model.selection().trashablePaths());
    m_awaitsTrashRun = state().isTrashingDisk();
}
