#pragma once

#include "ui/monitor/MonitorSortOrder.h"

class AppState;

/// What the menu-bar panel shows.
struct MenuBarModel {
    QString subtitle;
    /// The rows that run or are paused, in the panel's order.
    QList<WorkspaceRow> liveRows;
    /// One entry for each process.
    QList<ProcessListener> strayListeners;
    /// Stands in place of the list while that is empty.
    QString emptyLine;
    /// Says which finished work still runs. Empty when none does.
    QString staleLine;
    int runningCount = 0;
    bool hasOwnedPauses = false;
};

MenuBarModel menuBarModel(const AppState &state, MonitorSortOrder order);

/// The row's ports that answer HTTP, that of its primary web service first.
QList<int> orderedWebPorts(const WorkspaceRow &row, const AppState &state);
