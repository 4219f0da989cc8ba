#pragma once

#include "model/MonitorFilter.h"
#include "ui/monitor/MonitorSortOrder.h"

#include <QMap>

class AppState;

/// In the order of their chips.
inline const QList<MonitorFilter> allMonitorFilters{MonitorFilter::all, MonitorFilter::running, MonitorFilter::paused,
                                                    MonitorFilter::stale, MonitorFilter::hot};

/// What the user has narrowed the Running page to.
struct MonitorQuery {
    MonitorFilter filter = MonitorFilter::all;
    std::optional<QString> projectName;
    QString search;
    MonitorSortOrder order = MonitorSortOrder::load;
};

/// The listed rows of one project. There is at least one.
struct MonitorGroup {
    QList<WorkspaceRow> rows;

    const ProjectSnapshot &project() const { return rows.first().project; }
    /// "2 worktrees · 12% CPU".
    QString figures() const;
};

/// What the Running page shows. Its header and counts follow the project alone, and its groups the whole query.
struct MonitorPage {
    QString headline;
    QString subline;
    QMap<MonitorFilter, int> filterCounts;
    /// Each stands where its first row would.
    QList<MonitorGroup> groups;
    QString emptyLine;
    bool showsLeftovers = false;
};

MonitorPage monitorPage(const AppState &state, const MonitorQuery &query);
