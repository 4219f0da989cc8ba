#include "ui/monitor/StraySection.h"

#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Collapsible.h"
#include "ui/common/KeyedList.h"
#include "ui/common/Label.h"
#include "ui/common/Panels.h"
#include "ui/common/PlainText.h"
#include "ui/common/StoreView.h"
#include "ui/monitor/PanelLine.h"
#include "ui/monitor/RuntimeConfirmations.h"

namespace {

constexpr int strayHeight = 46;

bool isBeingQuit(const AppState &state, const ProcessListener &listener)
{
    return state.guardedActionPhases().contains(AppState::processPhaseKey(listener.pid));
}

QList<ListRow> listRows(const QList<ProcessListener> &listeners, int spacing)
{
    QList<ListRow> rows;
    for (const ProcessListener &listener : listeners)
        rows.append({.id = listener.id(), .index = rows.size(), .gapAbove = rows.isEmpty() ? 0 : spacing});
    return rows;
}

TextStyle backgroundFont()
{
    return Font::regular(11, DS::white(0.4)).mono();
}

ButtonLook hiddenLineLook()
{
    return {.text = Font::regular(12),
            .ink = {DS::white(0.38), DS::white(0.55)},
            .horizontalPadding = 6,
            .verticalPadding = 2};
}

class StrayLine : public PanelLine
{
public:
    StrayLine(AppState &state, const RequestQuickAction &request)
        : PanelLine(strayHeight), m_state(state), m_quit(new TintedButton(u"Quit…"_s, [this, request] {
              request(RuntimeQuickAction::quitProcess(m_stray, u"outside your scan roots"_s));
          }))
    {
        setContent({m_texts, spacer(8), mutationDisabled(state, m_quit)});
    }

    void display(const ProcessListener &stray)
    {
        m_stray = stray;
        m_port->setText(stray.portDisplay());
        m_command->setText(stray.command);
        m_pid->setText(u"pid %1"_s.arg(stray.pid));
        m_place->setText(strayPlace(stray));
        setPlainToolTip(m_texts, stray.executablePath.isEmpty() ? stray.workingDirectory : stray.executablePath);
        m_quit->setBusy(isBeingQuit(m_state, stray), u"Quitting…"_s);
    }

private:
    const AppState &m_state;
    ProcessListener m_stray;
    Label *m_port = new Label(Font::semibold(11.5).mono(), Label::rigid);
    Label *m_command = new Label(Font::regular(11.5, DS::inkSecondary).mono());
    Label *m_pid = new Label(Font::regular(11.5, DS::grayFaint).mono(), Label::rigid);
    Label *m_place = new Label(Font::regular(11.5, DS::grayFaint).mono(), Label::elidingMiddle);
    QWidget *m_texts = hStack(10, {m_port, m_command, m_pid, m_place}).widget();
    Button *m_quit;
};

} // namespace

StraySection::StraySection(AppState &state, const PresentConfirm &presentConfirm)
    : m_state(state),
      m_strayList(new KeyedList),
      m_quitAll(mutationDisabled(state, new Button({}, TextButtonStyle().look()))),
      m_panel(new GroupPanel({}, m_strayList, m_quitAll)),
      m_hiddenLine(new Button({}, hiddenLineLook())),
      m_backgroundList(new KeyedList),
      m_drawer(new Collapsible(padded(m_backgroundList, 20, 8, 0, 0)))
{
    m_strayList->addKind(
        {.height = strayHeight},
        [&state, presentConfirm] { return new StrayLine(state, confirmingQuickActions(state, presentConfirm)); },
        [this](StrayLine &line, qsizetype index) {
            line.setPosition(index);
            line.display(m_listeners.strays.at(index));
        });
    m_backgroundList->addKind(
        {.height = backgroundFont().lineHeight()}, [] { return new Label(backgroundFont()); },
        [this](Label &line, qsizetype index) {
            line.setText(backgroundListenerLine(m_listeners.background.at(index)));
            setPlainToolTip(&line, m_listeners.background.at(index).executablePath);
        });
    m_quitAll->setAction([this, presentConfirm] {
        presentConfirm(quitAllConfirmSpec(m_listeners.strayProcesses(), m_state, dismissalOf(presentConfirm)));
    });
    m_hiddenLine->setAction([this] {
        m_showsHidden = !m_showsHidden;
        updateBackground();
    });
    vStack(8, {m_panel, vStack(0, {m_hiddenLine, m_drawer})}).into(this);
}

void StraySection::display(const UnownedListeners &listeners)
{
    m_listeners = listeners;
    updateStrays();
    updateBackground();
    setHidden(listeners.isEmpty());
}

void StraySection::updateStrays()
{
    const QList<ProcessListener> &strays = m_listeners.strays;
    m_strayList->setRows(listRows(strays, 0));
    m_panel->setHidden(strays.isEmpty());
    m_panel->setTitle((m_state.settings().plainLanguage ? u"No project"_s : u"Stray"_s)
                      + u": dev processes no project claims"_s);
    m_panel->setCount(strays.size());

    const qsizetype processCount = m_listeners.strayProcesses().size();
    const bool isQuitting = std::ranges::any_of(strays, std::bind_front(isBeingQuit, std::cref(m_state)));
    m_quitAll->setVisible(processCount >= 2);
    m_quitAll->setTitle(isQuitting ? u"Quitting…"_s : u"Quit all %1…"_s.arg(processCount));
}

void StraySection::updateBackground()
{
    static const QString explanation = platformWords(
        u"%1 %2 macOS & app listeners hidden. They belong to macOS, apps and background services like Ollama, not "
        "your projects."_s);

    const QList<ProcessListener> &background = m_listeners.background;
    m_backgroundList->setRows(listRows(background, 3));
    m_hiddenLine->setHidden(background.isEmpty());
    m_hiddenLine->setTitle(explanation.arg(m_showsHidden ? u"⌄"_s : u"›"_s, QString::number(background.size())));
    m_drawer->setExpanded(m_showsHidden && !background.isEmpty());
}
