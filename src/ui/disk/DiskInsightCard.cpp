#include "ui/disk/DiskInsightCard.h"

#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/PlainText.h"
#include "ui/common/Spinner.h"
#include "ui/common/Surface.h"
#include "ui/disk/DiskHeading.h"

namespace {

QWidget *rowOf(AppState &state, const DiskInsightLine &line)
{
    auto *icon = new Icon(line.icon, Font::regular(12, line.warn ? DS::rAmber : DS::white(0.5)));
    icon->setFixedWidth(22);
    const Stack texts = vStack(
        2,
        {new Label(line.title, Font::medium(13, line.warn ? DS::rAmberText : DS::textPrimary), Label::elidingMiddle)});
    if (!line.detail.isEmpty())
        texts.add(new Label(line.detail, Font::regular(11.5, DS::white(0.5)), {.lines = 2}));

    const Stack row = hStack(12, {icon, stretched(texts)}).padded(12, 9, 14, 9);
    if (line.bytes)
        row.add(new Label(formattedMemory(*line.bytes), Font::regular(12, DS::white(0.55)).tabular(), Label::rigid));
    if (line.leadsToWorktrees) {
        row.add(plainButton(u"Show"_s, Font::medium(12, DS::rBlue),
                            [&state] { state.pendingDashboardFilter.set(AppSection::worktrees); }));
    }
    QWidget *widget = row.widget();
    setPlainToolTip(widget, line.detail);
    return widget;
}

} // namespace

DiskInsightCard::DiskInsightCard(AppState &state)
    : m_state(state), m_spinner(new Spinner), m_heading(new DiskHeading(m_spinner))
{
    vStack(6, {m_heading, rCard(m_rows)}).into(this);
}

void DiskInsightCard::display()
{
    const std::optional<DiskInsightReport> &report = m_state.diskInsight();
    const QList<DiskInsightLine> lines = report ? diskInsightLines(*report) : QList<DiskInsightLine>();
    if (lines.isEmpty())
        return hide();

    m_heading->display(DS::white(0.5), u"Where the space went"_s, diskInsightHint(*report, m_state.now()));
    m_spinner->setVisible(m_state.isDiskInsightScanning());
    if (std::exchange(m_lines, lines) != lines) {
        m_rows.clear();
        for (const DiskInsightLine &line : lines) {
            if (&line != &lines.first())
                m_rows.add(divider());
            m_rows.add(rowOf(m_state, line));
        }
    }
    show();
}
