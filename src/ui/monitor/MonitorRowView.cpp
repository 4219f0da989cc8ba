#include "ui/monitor/MonitorRowView.h"

#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/common/ActionPhase.h"
#include "ui/common/Collapsible.h"
#include "ui/common/Gauges.h"
#include "ui/common/HoverRow.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/RollingFigure.h"
#include "ui/monitor/RowTags.h"
#include "ui/monitor/RuntimeActionsButton.h"
#include "ui/monitor/RuntimeDetail.h"
#include "ui/monitor/RuntimeDots.h"

namespace {

/// Most servers idle at a percent or two, so the bar is full long before a core is.
constexpr double barFractionPerPercent = 0.12;
/// An idle row keeps a stub of its bar, this wide.
constexpr qreal barStubWidth = 3;
constexpr int cpuColumnWidth = 130;
constexpr double noticeableCPUPercent = 3;

constexpr int leastNameWidth = 90;
constexpr LabelOptions figure{.elide = Qt::ElideNone, .alignment = Qt::AlignRight};
constexpr HoverRowLook expandedLook{.fill = DS::white(0.03), .hoverFill = DS::white(0.03)};

} // namespace

MonitorRowView::MonitorRowView(AppState &state, const RuntimeMenuRequests &requests, const SetExpanded &setExpanded)
    : m_state(state),
      m_requests(requests),
      m_line(new HoverRow([this, setExpanded] { setExpanded(m_row.id(), !m_isExpanded); })),
      m_dot(new RuntimeStatusDot),
      m_name(new Label(Font::medium(13, DS::textPrimary).tracked(-0.07))),
      m_meta(new Label(Font::regular(11.5, DS::white(0.4)), Label::rigid)),
      m_lowPriority(new LowPriorityTag),
      m_ports(new PortTags(state)),
      m_morePorts(new MorePortsTag([this, setExpanded] { setExpanded(m_row.id(), true); })),
      m_loadBar(new UsageBar(DS::rBlue, 4, DS::white(0.08), UsageBar::quickGlide)),
      m_cpu(new RollingFigure(Font::regular(12).tabular(), figure)),
      m_memory(new RollingFigure(Font::regular(12).tabular(), figure)),
      m_phase(new ActionPhaseGlyph),
      m_actions(new RuntimeActionsButton(state, {.quickAction = requests.quickAction})),
      m_chevron(new Icon(u"chevron.right"_s, Font::semibold(10, DS::white(0.35)))),
      m_column(vStack(0, {m_line}))
{
    m_cpu->setMinimumWidth(36);
    m_loadBar->setStubWidth(barStubWidth);
    m_memory->setFixedWidth(82);
    m_chevron->setFixedWidth(chevronWidth);
    // On a crowded line the port tags give way, so that the name stays readable and nothing is pushed off the end.
    QWidget *load = fixedWidth(cpuColumnWidth, hStack(8, {stretched(m_loadBar), m_cpu}));
    hStack(columnGap,
           {centeredIn(28, lineHeight, m_dot), hStack(10, {m_name, m_meta, m_lowPriority}), spacer(),
            hStack(6, {m_ports, m_morePorts}), load, m_memory, m_phase, m_actions, m_chevron})
        .padded(12, 0, trailingInset, 0)
        .into(m_line);
    m_line->setFixedHeight(lineHeight);
    setContextMenu(m_line, [this] { return runtimeActionMenuItems(m_state, m_row, m_requests); });
    m_column.into(this);
}

void MonitorRowView::display(const WorkspaceRow &row, bool isExpanded)
{
    m_row = row;
    m_isExpanded = isExpanded;
    m_dot->setRow(row);
    m_name->setText(row.displayName());
    m_name->setMinimumWidth(std::min(m_name->sizeHint().width(), leastNameWidth));
    m_meta->setTextOrHide(rowMeta(row));
    m_line->setAccessibleName(m_name->text());
    m_line->setAccessibleDescription(m_meta->text());
    m_lowPriority->setVisible(row.runtime.isLowPriority());
    m_ports->setEntries(rowPortTags(row, m_state));
    m_morePorts->setEntries(rowHiddenPorts(row, m_state));
    updateLoad();

    const std::optional<QString> phase = m_state.activePhase(row);
    m_phase->setPhase(phase);
    m_actions->setHidden(phase.has_value());
    m_actions->setRow(row);
    updateDetail();
}

void MonitorRowView::updateLoad()
{
    const double cpu = m_row.runtime.totalCPUPercent();
    const bool isCPUHigh = cpu >= m_row.settings.highCPUThreshold;
    const QColor usualColor = cpu >= noticeableCPUPercent ? DS::rAmber : DS::rBlue;
    m_loadBar->setFraction(cpu * barFractionPerPercent);
    m_loadBar->setColor(isCPUHigh ? DS::rRed : usualColor);
    m_cpu->rollTo(formattedCPU(cpu));
    m_cpu->setColor(isCPUHigh ? DS::rRedText : DS::white(0.75));

    const quint64 memory = m_row.runtime.totalResidentMemoryBytes();
    m_memory->rollTo(formattedMemory(memory));
    m_memory->setColor(memory >= m_row.settings.highMemoryThresholdBytes ? DS::rRedText : DS::white(0.55));
}

void MonitorRowView::updateDetail()
{
    m_line->setLook(m_isExpanded ? expandedLook : HoverRowLook());
    m_chevron->turnTo(m_isExpanded ? 90 : 0);
    if (m_isExpanded && !m_drawer) {
        m_detail = new RuntimeDetail(m_state, m_requests);
        m_drawer = new Collapsible(m_detail);
        m_column.add(m_drawer);
    }
    if (m_isExpanded)
        m_detail->setRow(m_row);
    if (m_drawer)
        m_drawer->setExpanded(m_isExpanded);
}
