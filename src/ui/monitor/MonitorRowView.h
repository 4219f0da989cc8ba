#pragma once

#include "model/WorkspaceRow.h"
#include "ui/common/Layout.h"
#include "ui/monitor/ActionMenus.h"

#include <QWidget>

class ActionPhaseGlyph;
class Collapsible;
class HoverRow;
class Icon;
class Label;
class MorePortsTag;
class PortTags;
class RollingFigure;
class RuntimeActionsButton;
class RuntimeDetail;
class RuntimeStatusDot;
class UsageBar;

/// One row of the Running page: its line, and below that its detail while it is expanded.
class MonitorRowView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int lineHeight = 48;
    static constexpr int columnGap = 14;
    static constexpr int actionWidth = 28;
    static constexpr int chevronWidth = 26;
    static constexpr int trailingInset = 14;
    /// How far before the line's trailing edge the memory figures end, past the action and chevron columns. The
    /// project header above the rows ends its path there.
    static constexpr int figuresEndInset = columnGap + actionWidth + columnGap + chevronWidth + trailingInset;

    /// Whether a row is expanded is kept by the list, since rows far from the view lose their widgets.
    using SetExpanded = std::function<void(const QString &rowID, bool isExpanded)>;

    MonitorRowView(AppState &state, const RuntimeMenuRequests &requests, const SetExpanded &setExpanded);

    void display(const WorkspaceRow &row, bool isExpanded);

private:
    void updateLoad();
    void updateDetail();

    AppState &m_state;
    RuntimeMenuRequests m_requests;
    WorkspaceRow m_row;
    bool m_isExpanded = false;

    HoverRow *m_line;
    RuntimeStatusDot *m_dot;
    Label *m_name;
    Label *m_meta;
    QWidget *m_lowPriority;
    PortTags *m_ports;
    MorePortsTag *m_morePorts;
    UsageBar *m_loadBar;
    RollingFigure *m_cpu;
    RollingFigure *m_memory;
    ActionPhaseGlyph *m_phase;
    RuntimeActionsButton *m_actions;
    Icon *m_chevron;
    Stack m_column;
    /// These two are made when the row is first expanded.
    RuntimeDetail *m_detail = nullptr;
    Collapsible *m_drawer = nullptr;
};
