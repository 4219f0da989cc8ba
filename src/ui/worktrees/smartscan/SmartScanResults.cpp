#include "ui/worktrees/smartscan/SmartScanResults.h"

#include "base/Lists.h"
#include "base/Text.h"
#include "platform/Desktop.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/DegradedScanBanner.h"
#include "ui/common/Panels.h"
#include "ui/worktrees/smartscan/CategoryRow.h"
#include "ui/worktrees/smartscan/CategoryTexts.h"
#include "ui/worktrees/smartscan/StageParts.h"

SmartScanResults::SmartScanResults(const PageContext &context) : StoreView(context.state), m_context(context)
{
    Button *scanAgain = stageTextButton(u"Scan again"_s, [this] { state().startSmartScan(); });
    clickOnKeys(scanAgain, {Qt::CTRL | Qt::Key_R});
    m_header = new PageHeader(scanAgain);
    m_body = makeBody();
    m_footer = makeFooter();
    vStack(0, {m_header, stretched(m_body), m_footer}).into(this);
}

QWidget *SmartScanResults::makeBody()
{
    m_banner = new DegradedScanBanner(state());
    m_tiles = new StageTileRow;

    const Stack rows = vStack(0);
    for (const CleanupCategory category : listedCategories) {
        if (!m_categories.isEmpty())
            rows.add(rowDivider(panelRowInset));
        m_categories[category] = new CategoryRow(state(), category);
        rows.add(m_categories[category]);
    }

    m_needsYouRow = new PanelRow(u"hand.raised"_s, new DSButton(u"Review"_s, [this] { review(); }));
    m_needsYou = new GroupPanel(u"Needs you"_s, m_needsYouRow);
    m_needsYou->setFooter(u"Velk Zeduv never cleans these on its own."_s);

    m_byHand = new GroupPanel(u"Stop by hand"_s, m_byHandRows);
    m_byHand->setFooter(u"A clean does not stop these. They keep running until you do."_s);
    return paneBody({m_banner, m_tiles, new GroupPanel(u"What can go"_s, rows), m_needsYou, m_byHand});
}

void SmartScanResults::showByHand(const QList<CleanupHandStep> &steps)
{
    m_byHand->setVisible(!steps.isEmpty());
    m_byHand->setCount(steps.size());
    if (std::exchange(m_shownByHand, steps) == steps)
        return;
    m_byHandRows.clear();
    for (const CleanupHandStep &step : steps) {
        if (&step != &steps.first())
            m_byHandRows.add(rowDivider(panelRowInset));
        const auto copy = [&state = state(), command = step.command] { state.desktop().copyText(command); };
        auto *row = new PanelRow(u"shippingbox"_s, new DSButton(u"Copy command"_s, copy), {.lines = 2});
        row->setTexts(step.title, dotted({step.place, step.reason}));
        m_byHandRows.add(row);
    }
}

QWidget *SmartScanResults::makeFooter()
{
    m_summary = new Label(Font::regular(12, DS::gray));
    m_clean = stageButton({}, u"⌘↩"_s, [this] { clean(); });
    clickOnKeys(m_clean, {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter});
    return vStack(0, {divider(DS::line), pageColumn(hStack(14, {stretched(m_summary), m_clean}).padded(0, 14))})
        .widget();
}

void SmartScanResults::rebuild()
{
    m_shown = ResultsModel::of(state(), m_shown);
    m_header->setTexts(m_shown.title, m_shown.subtitle);
    m_body->setVisible(!m_shown.isAllClear);
    m_footer->setVisible(!m_shown.isAllClear);

    m_banner->setVisible(m_shown.showsDegradedBanner);
    m_tiles->display(mapped(m_shown.categories, &CategoryReview::tile));
    for (const CategoryReview &category : std::as_const(m_shown.categories))
        m_categories[category.category]->display(category);

    m_needsYou->setVisible(m_shown.needsYou.count > 0);
    m_needsYou->setCount(m_shown.needsYou.count);
    m_needsYouRow->setTexts(m_shown.needsYou.title, m_shown.needsYou.detail);
    showByHand(m_shown.byHand);

    m_summary->setText(m_shown.summary);
    m_clean->setTitle(m_shown.cleanTitle);
    m_clean->setEnabled(!m_shown.selection.isEmpty() && !state().isMutationInProgress());
}

void SmartScanResults::review()
{
    state().pendingWorktreeFilter.set(m_shown.needsYou.filter);
    m_context.onNavigate(AppSection::worktrees);
}

void SmartScanResults::clean()
{
    // The store tells of a change a moment after it. What joined the plan in that moment has not been reviewed.
    if (m_shown.selection.contains(state().smartScanSelection(state().cleanupPlan())))
        state().startSmartClean();
}
