#include "app/palette/CommandPalette.h"

#include "app/palette/PaletteList.h"
#include "base/Text.h"
#include "model/Wording.h"
#include "platform/Desktop.h"
#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/TextFields.h"

namespace {

constexpr QColor faintFill = DS::white(0.08);
/// Close enough for all hints to fit where the modifier is spelled out.
constexpr int hintSpacing = 10;

Stack hint(const QString &key, const QString &label)
{
    auto *cap =
        new Tag(platformWords(key), Font::semibold(10.5, DS::white(0.6)), {.fill = faintFill, .radius = 4}, 5, 18);
    return hStack(5, {cap, new Label(label, Font::regular(11, DS::white(0.4)))});
}

QWidget *pathHints()
{
    return hStack(hintSpacing,
                  {hint(u"⌘T"_s, u"terminal"_s), hint(u"⌘R"_s, u"reveal"_s), hint(u"⌘1"_s, u"Claude Code"_s),
                   hint(u"⌘2"_s, u"Codex"_s)})
        .widget();
}

QString placeholder()
{
    return u"Search %1, projects, disk items, actions…"_s.arg(Wording::pick(u"worktrees"_s, u"project copies"_s));
}

} // namespace

CommandPalette::CommandPalette(AppState &state, const PaletteHost &host)
    : Overlay({.width = 640,
               .top = 110,
               // The floating colour stands for the desktop's material that the front layer lets show through.
               .fill = DS::floating,
               .wash = DS::srgb(31 / 255., 31 / 255., 38 / 255., 0.9),
               .stroke = DS::white(0.12),
               .topHighlight = faintFill,
               .shadow = {.opacity = 0.5, .blur = 30, .drop = 20},
               .backdrop = DS::black(0.35),
               .fades = true}),
      m_state(state),
      m_host(host),
      m_search(state, host),
      m_field(new TextField(placeholder(), Font::regular(16, DS::textPrimary), TextField::Frame::none)),
      m_list(new PaletteList),
      m_noMatch(
          new Label(Font::regular(12.5, DS::white(0.5)), {.elide = Qt::ElideMiddle, .alignment = Qt::AlignHCenter})),
      m_noMatchLine(padded(m_noMatch, 16, 26, 16, 26).widget()),
      m_pathHints(pathHints()),
      m_count(new Label(Font::regular(11, DS::white(0.35)), Label::rigid))
{
    setContent(vStack(0, {searchHeader(), divider(faintFill), m_list, m_noMatchLine, divider(faintFill), footer()}));
    setFocusProxy(m_field);
    setOnCancel(host.onClose);
    addKeys();

    connect(&state, &AppState::changed, this, [this] {
        if (isVisible())
            showResults();
    });
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        showResults();
        m_list->selectFirst();
    });
    connect(m_list, &PaletteList::selectionChanged, this,
            [this] { m_pathHints->setVisible(selectedPath().has_value()); });
    connect(m_list, &PaletteList::clicked, this, &CommandPalette::activateSelected);
    showResults();
}

Stack CommandPalette::searchHeader() const
{
    const QColor faint = DS::white(0.45);
    return hStack(10,
                  {new Icon(u"magnifyingglass"_s, Font::semibold(15, faint)), stretched(m_field),
                   new Tag(u"esc"_s, Font::medium(11, faint), {.fill = faintFill, .radius = 5}, 6, 20)})
        .padded(16, 14, 14, 14);
}

Stack CommandPalette::footer() const
{
    return hStack(hintSpacing, {hint(u"↑↓"_s, u"move"_s), hint(u"↵"_s, u"open"_s), m_pathHints, spacer(), m_count})
        .padded(16, 9);
}

void CommandPalette::addKeys()
{
    addShortcut(Qt::Key_Up, [this] { m_list->moveSelection(-1); });
    addShortcut(Qt::Key_Down, [this] { m_list->moveSelection(1); });
    addShortcut(Qt::Key_Return, [this] { activateSelected(); });
    addShortcut(Qt::CTRL | Qt::Key_R,
                [this] { actOnPath([this](const QString &path) { m_state.desktop().reveal(path); }); });

    const auto session = [this](const QString &command) {
        return [this, command](const QString &path) { m_state.openTerminalSession(path, command, {}); };
    };
    const std::pair<Qt::Key, PathAction> terminals[] = {
        {Qt::Key_T, [this](const QString &path) { m_state.openTerminal(path); }},
        {Qt::Key_1, session(u"claude"_s)},
        {Qt::Key_2, session(u"codex"_s)},
    };
    for (const auto &[key, open] : terminals) {
        addShortcut(Qt::CTRL | key, [this, open] {
            if (!m_state.isMutationInProgress())
                actOnPath(open);
        });
    }
}

void CommandPalette::actOnPath(const PathAction &action)
{
    if (const std::optional<QString> path = selectedPath()) {
        action(*path);
        m_host.onClose();
    }
}

std::optional<QString> CommandPalette::selectedPath() const
{
    const std::optional<PaletteResult> selected = m_list->selected();
    return selected ? selected->path() : std::nullopt;
}

void CommandPalette::showResults()
{
    m_list->setGroups(m_search.groups(m_field->text()));
    m_list->setVisible(m_list->count() > 0);
    m_noMatchLine->setVisible(m_list->count() == 0);
    m_noMatch->setText(u"Nothing matches “%1”"_s.arg(m_field->text()));
    m_count->setText(counted(m_list->count(), u"result"_s));
}

void CommandPalette::activateSelected()
{
    const std::optional<PaletteResult> selected = m_list->selected();
    if (!selected)
        return;
    // Closing gives the focus back, which must not take it from the page or the window that opens.
    m_host.onClose();
    selected->activate(m_host, m_field->text());
}
