#pragma once

#include "model/WorkspaceRow.h"
#include "ui/common/HoverRow.h"
#include "ui/common/PageContext.h"

class ActionPhaseGlyph;
class ActionsButton;
class DiskFacts;
class Label;
class PortTags;
class StatusDot;
struct TrashCheck;

/// One worktree as a line, with its actions behind a button and in a context menu.
class WorktreeRowView : public HoverRow
{
    Q_OBJECT

public:
    static constexpr int lineHeight = 46;
    /// The trailing columns, which the project header above the rows lines up with: the gap between columns, the
    /// action button's width and the inset after it.
    static constexpr int columnGap = 14;
    static constexpr int actionWidth = 28;
    static constexpr int trailingInset = 14;
    /// Wide enough for every fixed status on one line; a longer one takes a second.
    static constexpr int statusWidth = 214;

    explicit WorktreeRowView(const PageContext &context);

    /// The row must have a worktree. `check` is none where the window's own facts keep it.
    void display(const WorkspaceRow &row, const DiskFacts &disk, const std::optional<TrashCheck> &check);

private:
    AppState &m_state;
    WorkspaceRow m_row;
    StatusDot *m_dot;
    Label *m_name;
    PortTags *m_ports;
    Label *m_status;
    Label *m_sync;
    Label *m_activity;
    Label *m_size;
    ActionPhaseGlyph *m_phase;
    ActionsButton *m_actions = nullptr;
};
