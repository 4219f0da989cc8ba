#pragma once

#include "model/ProcessListener.h"
#include "ui/common/Surface.h"
#include "ui/monitor/RuntimeQuickAction.h"

class ActionPhaseIndicator;
class Button;
class PortLink;
class RuntimeActionsButton;
class RuntimeStatusDot;
struct WorkspaceRow;

/// A worktree or project that runs something or is paused, in the menu-bar panel.
class MenuBarLiveRow : public Surface
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 53;

    MenuBarLiveRow(AppState &state, const RequestQuickAction &request);

    void display(const WorkspaceRow &row);

private:
    void displayDetail(const WorkspaceRow &row);
    void displayLoad(const WorkspaceRow &row);

    AppState &m_state;
    RuntimeStatusDot *m_dot;
    Label *m_name;
    Tag *m_badge;
    Label *m_project;
    Label *m_memory;
    QList<PortLink *> m_ports;
    Label *m_lowPriority;
    ActionPhaseIndicator *m_phase;
    Label *m_load;
    RuntimeActionsButton *m_actions;
};

/// A process that belongs to no project and no application, in the menu-bar panel.
class MenuBarStrayRow : public Surface
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 39;

    MenuBarStrayRow(AppState &state, const RequestQuickAction &request);

    void display(const ProcessListener &process);

private:
    AppState &m_state;
    ProcessListener m_process;
    Label *m_text;
    Button *m_quit;
};
