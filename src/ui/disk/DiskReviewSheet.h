#pragma once

#include "ui/common/Overlay.h"
#include "ui/disk/DiskSelection.h"

class AppState;
class Button;
class Label;

/// "Review before trashing": the only road from a ticked item to the Trash. It cannot be closed while items move.
class DiskReviewSheet : public Overlay
{
public:
    DiskReviewSheet(AppState &state, const Action &onCancel, Action onTrash);

    void display(const TrashPlan &plan);

private:
    AppState &m_state;
    Stack m_list = vStack(8);
    QList<TrashPlan::Line> m_lines;
    Label *m_warningText;
    QWidget *m_warning;
    Button *m_cancel;
    Button *m_trash;
};
