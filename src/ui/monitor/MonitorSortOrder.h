#pragma once

#include "model/WorkspaceRow.h"

struct Places;

/// How the Running page and the menu-bar panel order their rows.
enum class MonitorSortOrder { load, name, date };

inline constexpr MonitorSortOrder allMonitorSortOrders[]{MonitorSortOrder::load, MonitorSortOrder::name,
                                                         MonitorSortOrder::date};

/// What the sort menu calls it, and what the sort pill's tooltip says of it.
QString sortTitle(MonitorSortOrder order);
QString sortHelp(MonitorSortOrder order);

/// Rows that compare equal keep their order.
QList<WorkspaceRow> sortedRows(const QList<WorkspaceRow> &rows, MonitorSortOrder order);

/// The user's choice, or `load` when there is none that we know. It looks at a file: ask when a view is shown.
MonitorSortOrder storedMonitorSortOrder(const Places &places);
void storeMonitorSortOrder(const Places &places, MonitorSortOrder order);
