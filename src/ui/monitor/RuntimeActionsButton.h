#pragma once

#include "model/WorkspaceRow.h"
#include "ui/monitor/ActionMenus.h"

#include <QWidget>

class ActionsButton;

/// Opens a row's `runtimeActionMenuItems` in a popover.
class RuntimeActionsButton : public QWidget
{
    Q_OBJECT

public:
    /// The "…" of a row.
    RuntimeActionsButton(AppState &state, const RuntimeMenuRequests &requests, qreal iconSize = 13);
    /// A pill with a title.
    RuntimeActionsButton(AppState &state, const RuntimeMenuRequests &requests, const QString &title);

    /// An open popover keeps its items and their targets. Only whether they can be chosen follows the store.
    void setRow(const WorkspaceRow &row);

    /// For the row's context menu: `setContextMenu(line, button->menuSource())`. It must not outlive the button.
    MenuSource menuSource() const;

private:
    RuntimeActionsButton(AppState &state, const RuntimeMenuRequests &requests,
                         const std::function<ActionsButton *(MenuSource)> &makeButton);

    AppState &m_state;
    RuntimeMenuRequests m_requests;
    WorkspaceRow m_row;
    ActionsButton *m_button;
};
