#pragma once

#include "app/palette/PaletteSearch.h"
#include "ui/common/Overlay.h"

class Label;
class PaletteList;
class TextField;

/// Jumps to a worktree, a project, a disk item or an action after a few letters. Each opening makes a new one.
class CommandPalette : public Overlay
{
    Q_OBJECT

public:
    CommandPalette(AppState &state, const PaletteHost &host);

private:
    using PathAction = std::function<void(const QString &)>;

    Stack searchHeader() const;
    Stack footer() const;
    void addKeys();
    void actOnPath(const PathAction &action);
    std::optional<QString> selectedPath() const;

    void showResults();
    void activateSelected();

    AppState &m_state;
    PaletteHost m_host;
    PaletteSearch m_search;
    TextField *m_field;
    PaletteList *m_list;
    Label *m_noMatch;
    QWidget *m_noMatchLine;
    QWidget *m_pathHints;
    Label *m_count;
};
