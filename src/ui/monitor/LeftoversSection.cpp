#include "ui/monitor/LeftoversSection.h"

#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/KeyedList.h"
#include "ui/common/Label.h"
#include "ui/common/Panels.h"
#include "ui/common/PlainText.h"
#include "ui/monitor/LeftoverGroups.h"
#include "ui/monitor/PanelLine.h"
#include "ui/monitor/RuntimeConfirmations.h"

namespace {

constexpr int lineHeight = 52;

bool isBeingEnded(const AppState &state, const LeftoverLine &line)
{
    return state.guardedActionPhases().contains(line.target.id());
}

class LeftoverLineView : public PanelLine
{
public:
    LeftoverLineView(AppState &state, const std::function<void(const LeftoverLine &)> &onEnd)
        : PanelLine(lineHeight), m_state(state), m_end(new TintedButton({}, [this, onEnd] { onEnd(m_line); }))
    {
        m_inUse->setFixedWidth(80);
        setContent({stretched(vStack(2, {m_title, m_detail})), m_memory, m_inUse, mutationDisabled(state, m_end)});
    }

    void display(const LeftoverLine &line, const QString &verb)
    {
        m_line = line;
        setPlainToolTip(this, line.detail);
        setDotColor(line.blocked ? DS::white(0.3) : DS::needsYou);
        m_title->setText(line.title);
        m_detail->setText(dotted({line.detail, line.blocked.value_or(QString())}));
        m_memory->setText(formattedMemory(line.memory));
        m_inUse->setVisible(line.blocked.has_value());
        m_end->setVisible(!line.blocked);
        m_end->setTitle(verb + u'…');
        m_end->setBusy(isBeingEnded(m_state, line), u"Stopping…"_s);
    }

private:
    const AppState &m_state;
    LeftoverLine m_line;
    Label *m_title = new Label(Font::medium(13), Label::elidingMiddle);
    Label *m_detail = new Label(Font::regular(11.5, DS::grayFaint), Label::elidingMiddle);
    Label *m_memory = new Label(Font::regular(12, DS::inkSecondary).tabular(), Label::rigid);
    Label *m_inUse = new Label(u"in use"_s, Font::regular(12, DS::white(0.4)), {.alignment = Qt::AlignHCenter});
    Button *m_end;
};

} // namespace

class LeftoversSection::Panel : public QWidget
{
public:
    Panel(AppState &state, const PresentConfirm &presentConfirm) : m_state(state)
    {
        const auto confirm = [this, presentConfirm](const QList<LeftoverLine> &lines) {
            presentConfirm(m_group.confirmSpec(lines, m_state, dismissalOf(presentConfirm)));
        };
        const auto confirmOne = [confirm](const LeftoverLine &line) { confirm({line}); };
        m_list->addKind(
            {.height = lineHeight}, [&state, confirmOne] { return new LeftoverLineView(state, confirmOne); },
            [this](LeftoverLineView &view, qsizetype index) {
                view.setPosition(index);
                view.display(m_group.lines.at(index), m_group.verb);
            });
        m_endAll->setAction([this, confirm] { confirm(m_group.readyLines()); });
        disableDuringMutation(state, m_endAll);
        vStack(0, {m_frame}).into(this);
    }

    void display(const LeftoverGroup &group)
    {
        m_group = group;
        QList<ListRow> rows;
        for (const LeftoverLine &line : group.lines)
            rows.append({.id = line.target.id(), .index = rows.size()});
        m_list->setRows(rows);
        m_frame->setTitle(group.title());
        m_frame->setCount(group.lines.size());

        const QList<LeftoverLine> ready = group.readyLines();
        const bool isEnding = std::ranges::any_of(ready, std::bind_front(isBeingEnded, std::cref(m_state)));
        m_endAll->setVisible(ready.size() >= 2);
        m_endAll->setTitle(isEnding ? u"Stopping…"_s : group.verb + u" all %1…"_s.arg(ready.size()));
        setHidden(group.lines.isEmpty());
    }

private:
    AppState &m_state;
    LeftoverGroup m_group;
    KeyedList *m_list = new KeyedList;
    Button *m_endAll = new Button({}, TextButtonStyle().look());
    GroupPanel *m_frame = new GroupPanel({}, m_list, m_endAll);
};

LeftoversSection::LeftoversSection(AppState &state, const PresentConfirm &presentConfirm) : StoreView(state)
{
    const Stack column = vStack(16);
    for (size_t index = 0; index < leftoverGroupCount; ++index) {
        m_panels << new Panel(state, presentConfirm);
        column.add(m_panels.last());
    }
    column.into(this);
}

void LeftoversSection::rebuild()
{
    const auto groups = leftoverGroups(state().leftovers().value_or(LeftoversReport()), state().now());
    for (qsizetype index = 0; const LeftoverGroup &group : groups)
        m_panels.at(index++)->display(group);
}
