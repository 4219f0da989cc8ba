#include "ui/monitor/RuntimeDetail.h"

#include "cleanup/Stops.h"
#include "platform/Desktop.h"
#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/common/ActionPhase.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/PlainText.h"
#include "ui/common/StoreView.h"
#include "ui/common/Surface.h"
#include "ui/monitor/RuntimeActionsButton.h"
#include "ui/monitor/RuntimeTree.h"

namespace {

constexpr int lineSpacing = 6;

TextStyle treeFont(const QColor &color)
{
    return Font::regular(11.5, color).mono();
}

/// Red, for a stop that ends something.
ButtonLook redLook(ButtonLook look)
{
    look.ink = {DS::rRedText};
    look.fill = {DS::faded(DS::rRed, 0.16), DS::faded(DS::rRed, 0.28)};
    look.stroke = DS::faded(DS::rRed, 0.45);
    return look;
}

} // namespace

class RuntimeDetail::TreeLine : public QWidget
{
public:
    TreeLine() { hStack(10, {m_glyph, hStack(5, {m_name, m_detail}), spacer(8), m_stat}).into(this); }

    void display(const RuntimeTreeLine &line)
    {
        m_glyph->setText(line.glyph);
        m_glyph->setFixedWidth(line.glyph.size() == 1 ? 14 : 28);
        m_name->setText(line.name);
        m_detail->setText(line.detail);
        m_stat->setText(line.stat);
    }

private:
    Label *m_glyph = new Label(treeFont(DS::white(0.25)), Label::rigid);
    Label *m_name = new Label(treeFont(DS::textPrimary), Label::elidingMiddle);
    Label *m_detail = new Label(treeFont(DS::white(0.5)), Label::elidingMiddle);
    Label *m_stat = new Label(treeFont(DS::white(0.45)), Label::rigid);
};

RuntimeDetail::RuntimeDetail(AppState &state, const RuntimeMenuRequests &requests)
    : m_state(state),
      m_tree(vStack(lineSpacing)),
      m_nothingRuns(new Label(u"nothing running here right now"_s, treeFont(DS::white(0.4)))),
      m_gitStatus(new Label(Font::regular(11.5, DS::white(0.4)))),
      m_byHand(new Label(treeFont(DS::white(0.5)), Label::elidingMiddle)),
      m_phase(new ActionPhaseIndicator),
      m_actions(new RuntimeActionsButton(state, requests, u"Open in"_s)),
      m_pause(mutationDisabled(state, new TintedButton({}, {}))),
      m_priority(mutationDisabled(state, new TintedButton({}, {}))),
      m_stop(
          mutationDisabled(state, new TintedButton(u"Stop"_s, [this, stop = requests.combinedStop] { stop(m_row); }))),
      m_copyCommand(new TintedButton(
          u"Copy command"_s, [this] { m_state.desktop().copyText(byHandCommand(m_row.runtime, m_row.stopLimits)); })),
      m_controls(hStack(6, {m_actions, m_pause, m_priority, m_stop, m_copyCommand}).widget())
{
    m_stop->setLook(redLook(m_stop->look()));
    hStack(
        16,
        {stretched(vStack(lineSpacing, {m_nothingRuns, m_tree, gap(4), m_gitStatus, m_byHand})), m_phase, m_controls})
        .aligned(Qt::AlignBottom)
        .padded(54, 4, 14, 14)
        .into(this);
}

void RuntimeDetail::setRow(const WorkspaceRow &row)
{
    m_row = row;
    updateTree();
    m_gitStatus->setText(row.gitStatusLine());

    const std::optional<QString> phase = m_state.activePhase(row);
    m_phase->setPhase(phase);
    m_controls->setHidden(phase.has_value());
    m_actions->setRow(row);
    updatePauseButton();
    updatePriorityButton();
    // Where nothing here can stop what runs, no Stop is offered: the command that the user must run is.
    const QString command = byHandCommand(row.runtime, row.stopLimits);
    const QString advice = byHandAdvice(row.runtime, row.stopLimits);
    const bool stops = hasSomethingToStop(row.runtime, row.stopLimits);
    m_stop->setVisible(stops);
    m_copyCommand->setVisible(!stops && !command.isEmpty());
    setPlainToolTip(m_copyCommand, advice);
    m_byHand->setVisible(!command.isEmpty());
    m_byHand->setText(u"Stop by hand: "_s + command);
    setPlainToolTip(m_byHand, advice);
}

void RuntimeDetail::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    fillWithinCard(painter, this, 0, DS::black(0.18));
}

void RuntimeDetail::updateTree()
{
    const QList<RuntimeTreeLine> lines = runtimeTree(m_row);
    m_nothingRuns->setVisible(lines.isEmpty());
    while (m_lines.size() > lines.size())
        delete m_lines.takeLast();
    while (m_lines.size() < lines.size()) {
        m_lines << new TreeLine;
        m_tree.add(m_lines.last());
        m_lines.last()->show();
    }
    for (qsizetype index = 0; index < lines.size(); ++index)
        m_lines[index]->display(lines[index]);
}

void RuntimeDetail::updatePauseButton()
{
    const RuntimeScope scope = m_row.scope();
    const bool resumes = m_state.scopeOwnsPause(scope);
    m_pause->setVisible(m_row.worktree && (resumes || m_row.runtime.activeRuntimeCount() > 0));
    m_pause->setTitle(resumes ? u"Resume"_s : u"Pause"_s);
    m_pause->setBusy(m_state.runtimeActionScopes().contains(scope.ownerKey()),
                     resumes ? u"Resuming…"_s : u"Pausing…"_s);
    setPlainToolTip(m_pause,
                    resumes ? u"Continue the containers and processes Velk Zeduv paused here"_s
                            : u"Pause this server without losing its state. Its ports and memory stay reserved."_s);
    m_pause->setAction([this, scope, transition = resumes ? RuntimeTransition::resume : RuntimeTransition::pause] {
        m_state.performRuntimeActions(transition, {scope});
    });
}

void RuntimeDetail::updatePriorityButton()
{
    static const QString lowerHelp = platformWords(
        u"Sets these processes and the jobs that started them to nice 10. They yield while you work and run at full "
        "speed when your Mac is idle; anything they start later inherits it."_s);
    static const QString restoreHelp =
        platformWords(u"Sets them back to normal priority. macOS asks for an administrator password for this."_s);

    const bool lowers = m_row.runtime.canLowerPriority();
    m_priority->setVisible(lowers || m_row.runtime.canRestorePriority());
    m_priority->setTitle(lowers ? u"Lower priority"_s : u"Normal priority…"_s);
    setPlainToolTip(m_priority, lowers ? lowerHelp : restoreHelp);
    m_priority->setAction([this, change = lowers ? PriorityChange::lower : PriorityChange::restore] {
        m_state.changePriority(change, m_row);
    });
}
