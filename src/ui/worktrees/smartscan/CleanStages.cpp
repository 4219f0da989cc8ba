#include "ui/worktrees/smartscan/CleanStages.h"

#include "platform/Desktop.h"
#include "platform/Trash.h"
#include "store/AppState.h"
#include "ui/common/Button.h"
#include "ui/common/Gauges.h"
#include "ui/common/Panels.h"
#include "ui/worktrees/smartscan/CleanModels.h"
#include "ui/worktrees/smartscan/StageParts.h"

#include <QShortcut>

SmartScanCleaning::SmartScanCleaning(AppState &state)
    : StoreView(state), m_header(new PageHeader), m_progress(new UsageBar(DS::white(0.85), 4)), m_steps(new StepRows)
{
    auto *panel = new GroupPanel(u"Progress"_s, m_steps);
    panel->setFooter(
        u"Each item is checked again right before it moves. Anything that changed since the scan is left alone."_s);
    vStack(0, {m_header, stretched(paneBody({m_progress, panel}))}).into(this);
}

void SmartScanCleaning::rebuild()
{
    const CleaningModel model = CleaningModel::of(state().massCleanupRun().value_or(MassCleanupRun()));
    m_header->setTexts(model.title, model.subtitle, model.suffix);
    m_progress->setFraction(model.progress);
    m_steps->display(model.steps);
}

SmartScanDone::SmartScanDone(AppState &state)
    : StoreView(state),
      m_openTrash(
          stageTextButton(u"Open the Trash"_s, [&state] { state.desktop().open(state.host().trash->location()); })),
      m_tiles(new StageTileRow),
      m_partlyDone(new GroupPanel(u"Partly done"_s, m_partlyDoneRows.rows)),
      m_leftAlone(new GroupPanel(u"Left alone"_s, m_leftAloneRows.rows))
{
    Button *done = stageButton(u"Done"_s, u"↩"_s, [&state] { state.finishSmartScan(); });
    m_header = new PageHeader(hStack(16, {m_openTrash, done}));
    m_partlyDone->setFooter(u"What was done stays done. Each line says what is left."_s);
    vStack(0, {m_header, stretched(paneBody({m_tiles, m_partlyDone, m_leftAlone}))}).into(this);

    // Whoever has tabbed to the other button means that one, and must not lose the report.
    auto *accept = new QShortcut(this);
    accept->setKeys({Qt::Key_Return, Qt::Key_Enter});
    accept->setAutoRepeat(false);
    connect(accept, &QShortcut::activated, this,
            [this, done] { (m_openTrash->hasFocus() ? m_openTrash : done)->click(); });
}

void SmartScanDone::rebuild()
{
    const DoneModel model = DoneModel::of(state().smartScanReport());
    m_header->setTexts(model.title, model.subtitle);
    m_openTrash->setVisible(model.offersTrash);
    m_tiles->display(model.tiles);
    m_partlyDone->setVisible(model.partlyDoneCount > 0);
    m_partlyDone->setCount(model.partlyDoneCount);
    m_partlyDoneRows.display(model.partlyDone, u"info.circle"_s);
    m_leftAlone->setVisible(model.leftAloneCount > 0);
    m_leftAlone->setCount(model.leftAloneCount);
    m_leftAlone->setFooter(model.leftAloneFooter);
    m_leftAloneRows.display(model.leftAlone, u"exclamationmark.circle"_s);
}

void SmartScanDone::Listing::display(const QList<SmartScanReport::Skipped> &entries, const QString &symbol)
{
    if (std::exchange(listed, entries) == entries)
        return;
    rows.clear();
    for (const SmartScanReport::Skipped &entry : entries) {
        if (&entry != entries.constData())
            rows.add(rowDivider(panelRowInset));
        auto *row = new PanelRow(symbol, gap(0), Label::wrapping);
        row->setTexts(entry.title, entry.reason);
        rows.add(row);
    }
}
