#include "ui/worktrees/smartscan/ScanStages.h"

#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Panels.h"
#include "ui/worktrees/smartscan/CategoryTexts.h"
#include "ui/worktrees/smartscan/ScanModels.h"
#include "ui/worktrees/smartscan/StageParts.h"

#include <QTimer>

SmartScanReady::SmartScanReady(AppState &state) : StoreView(state), m_tiles(new StageTileRow)
{
    Button *start = stageButton(u"Start Smart Scan"_s, u"⌘R"_s, [&state] { state.startSmartScan(); });
    clickOnKeys(start, {Qt::CTRL | Qt::Key_R});
    // The gap wraps the subtitle early enough that its second line is more than a word or two.
    m_header = new PageHeader(hStack(0, {gap(100), mutationDisabled(state, start)}));

    const Stack rows = vStack(0);
    for (const CleanupCategory category : listedCategories) {
        if (!m_rows.isEmpty())
            rows.add(rowDivider(panelRowInset));
        m_rows[category] = new PanelRow(CategoryTexts::of(category).symbol);
        rows.add(m_rows[category]);
    }
    vStack(0, {m_header, stretched(paneBody({m_tiles, new GroupPanel(u"What it looks for"_s, rows)}))}).into(this);
}

void SmartScanReady::rebuild()
{
    const ReadyModel model = ReadyModel::of(state());
    m_header->setTexts(u"Clean up after your agents"_s, model.subtitle);
    m_tiles->display(model.tiles);
    for (const auto &[category, row] : m_rows.asKeyValueRange()) {
        const CategoryTexts texts = CategoryTexts::of(category);
        row->setTexts(texts.title, texts.description);
    }
}

SmartScanScanning::SmartScanScanning(AppState &state)
    : StoreView(state), m_startedAt(state.now()), m_steps(new StepRows)
{
    auto *stop = new DSButton(u"Stop"_s, [&state] { state.cancelSmartScan(); });
    clickOnKeys(stop, {Qt::Key_Escape});
    m_header = new PageHeader(hStack(14, {keycap(u"esc"_s), stop}));

    auto *panel = new GroupPanel(u"Steps"_s, m_steps);
    panel->setFooter(u"Caches are measured right after, and their row fills in when that is done."_s);
    vStack(0, {m_header, stretched(paneBody({panel}))}).into(this);

    // A coarse timer may fire early, and the count would then skip a second.
    auto *clock = new QTimer(this);
    clock->setTimerType(Qt::PreciseTimer);
    clock->callOnTimeout(this, &StoreView::refreshView);
    clock->start(1s);
}

void SmartScanScanning::rebuild()
{
    const ScanningModel model = ScanningModel::of(state(), m_startedAt);
    m_header->setTexts(u"Scanning"_s, model.subtitle);
    m_steps->display(model.steps);
}
