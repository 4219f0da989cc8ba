#include "app/menubar/MenuBarRows.h"

#include "app/menubar/MenuBarModel.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/common/ActionPhase.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/PlainText.h"
#include "ui/common/PortLink.h"
#include "ui/common/StoreView.h"
#include "ui/monitor/RuntimeActionsButton.h"
#include "ui/monitor/RuntimeDots.h"

namespace {

TextStyle detailStyle()
{
    return Font::regular(10.5, DS::gray);
}

} // namespace

MenuBarLiveRow::MenuBarLiveRow(AppState &state, const RequestQuickAction &request)
    : Surface(glassCardLook(14)),
      m_state(state),
      m_dot(new RuntimeStatusDot(7)),
      m_name(new Label(Font::semibold(11.5))),
      m_badge(
          new Tag({}, Font::bold(8.5, DS::inkSecondary).tracked(0.3), {.radius = 3, .stroke = DS::border12}, 4, 13)),
      m_project(new Label(detailStyle(), Label::snugMiddle)),
      m_memory(new Label(detailStyle(), Label::rigid)),
      m_ports{new PortLink(state), new PortLink(state)},
      m_lowPriority(new Label(u"· low priority"_s, detailStyle())),
      m_phase(new ActionPhaseIndicator),
      m_load(new Label(Font::bold(12), Label::rigid)),
      m_actions(new RuntimeActionsButton(state, {.quickAction = request}, 11))
{
    const Stack detail = hStack(4, {m_project, m_memory, m_ports.first(), m_ports.last(), m_lowPriority});
    hStack(8, {m_dot, stretched(vStack(1, {hStack(5, {m_name, m_badge}), detail})), m_phase, m_load, m_actions})
        .padded(14, 0)
        .into(this);
    setFixedHeight(rowHeight);
    setContextMenu(this, m_actions->menuSource());
}

void MenuBarLiveRow::display(const WorkspaceRow &row)
{
    const std::optional<QString> badge = row.doneBadge();
    m_dot->setRow(row);
    m_name->setText(row.displayName());
    m_badge->label()->setText(badge.value_or(QString()));
    m_badge->setVisible(badge.has_value());
    displayDetail(row);
    displayLoad(row);
    m_actions->setRow(row);

    const std::optional<QString> phase = m_state.activePhase(row);
    m_phase->setPhase(phase);
    m_load->setVisible(!phase);
    m_actions->setVisible(!phase);
}

void MenuBarLiveRow::displayDetail(const WorkspaceRow &row)
{
    const quint64 memory = row.runtime.totalResidentMemoryBytes();
    const bool isHigh = memory >= row.settings.highMemoryThresholdBytes;
    m_project->setText(row.project.name + u" ·"_s);
    m_memory->setText(formattedMemory(memory));
    m_memory->setTextStyle(isHigh ? Font::bold(10.5, DS::redDeep) : detailStyle());
    setPlainToolTip(m_memory, isHigh ? u"Above your high-memory threshold"_s : QString());

    const QList<int> ports = orderedWebPorts(row, m_state);
    for (qsizetype position = 0; position < m_ports.size(); ++position) {
        if (position < ports.size())
            m_ports[position]->setPort(ports[position]);
        m_ports[position]->setVisible(position < ports.size());
    }
    m_lowPriority->setVisible(row.runtime.isLowPriority());
}

void MenuBarLiveRow::displayLoad(const WorkspaceRow &row)
{
    const double cpu = row.runtime.totalCPUPercent();
    const bool isHigh = cpu >= row.settings.highCPUThreshold;
    const bool isPaused = row.runtime.isPausedOnly();
    const TextStyle style = (isPaused ? Font::medium(12, DS::gray) : Font::bold(12)).tabular();
    m_load->setText(isPaused ? u"paused"_s : withDecimals(cpu, 0) + u'%');
    m_load->setTextStyle(isHigh ? style.colored(DS::redDeep) : style);
    setPlainToolTip(m_load, isHigh ? u"Above your high-CPU threshold"_s : QString());
}

MenuBarStrayRow::MenuBarStrayRow(AppState &state, const RequestQuickAction &request)
    : Surface(glassCardLook(10, DS::amber)),
      m_state(state),
      m_text(new Label(Font::regular(11, DS::amberDeep))),
      m_quit(new DSButton(
          u"Quit…"_s,
          [this, request] { request(RuntimeQuickAction::quitProcess(m_process, u"outside your scan roots"_s)); },
          {.fontSize = 10.5, .horizontalPadding = 10, .verticalPadding = 2.5}))
{
    hStack(8, {new PulsingDot, stretched(m_text), mutationDisabled(state, m_quit)}).padded(12, 0).into(this);
    setFixedHeight(rowHeight);
}

void MenuBarStrayRow::display(const ProcessListener &process)
{
    m_process = process;
    const QString via = process.parentApp.isEmpty() ? QString() : u"via "_s + process.parentApp;
    m_text->setText(dotted({process.command, u"pid %1"_s.arg(process.pid), via}));
    m_quit->setBusy(m_state.guardedActionPhases().contains(AppState::processPhaseKey(process.pid)), u"Quitting…"_s);
}
