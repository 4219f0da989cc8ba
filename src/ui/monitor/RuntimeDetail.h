#pragma once

#include "model/WorkspaceRow.h"
#include "ui/common/Button.h"
#include "ui/common/Layout.h"
#include "ui/monitor/ActionMenus.h"

#include <QWidget>

class ActionPhaseIndicator;
class Button;
class Label;
class RuntimeActionsButton;

/// The panel under an expanded row: the tree of what it runs, and its direct controls.
class RuntimeDetail : public QWidget
{
    Q_OBJECT

public:
    /// Its "Stop" is the combined stop of `requests`.
    RuntimeDetail(AppState &state, const RuntimeMenuRequests &requests);

    void setRow(const WorkspaceRow &row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class TreeLine;

    void updateTree();
    void updatePauseButton();
    void updatePriorityButton();

    AppState &m_state;
    WorkspaceRow m_row;
    Stack m_tree;
    QList<TreeLine *> m_lines;
    Label *m_nothingRuns;
    Label *m_gitStatus;
    /// What only the user can stop: "Stop by hand: docker stop web".
    Label *m_byHand;
    ActionPhaseIndicator *m_phase;
    RuntimeActionsButton *m_actions;
    Button *m_pause;
    Button *m_priority;
    Button *m_stop;
    /// In the Stop's place where nothing here can be stopped.
    Button *m_copyCommand;
    QWidget *m_controls;
};
