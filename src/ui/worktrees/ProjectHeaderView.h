#pragma once

#include "model/ProjectSnapshot.h"
#include "ui/common/PageContext.h"

#include <QWidget>

class ActionPhaseIndicator;
class ActionsButton;
class Label;
class Surface;
struct WorktreeGroup;

/// The line above a project's worktrees, with the project's actions.
class ProjectHeaderView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int lineHeight = 20;

    explicit ProjectHeaderView(const PageContext &context);

    void display(const WorktreeGroup &group);

private:
    AppState &m_state;
    ProjectSnapshot m_project;
    Surface *m_swatch;
    Label *m_name;
    Label *m_count;
    Label *m_badge;
    Label *m_path;
    ActionPhaseIndicator *m_phase;
    ActionsButton *m_actions;
};
