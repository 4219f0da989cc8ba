#pragma once

#include "ui/common/KeyedList.h"
#include "ui/monitor/ActionMenus.h"
#include "ui/monitor/MonitorPage.h"

#include <QSet>

/// The rows of the Running page, on one card for each project. It remembers which of them are expanded.
class MonitorGroupList : public KeyedList
{
    Q_OBJECT

public:
    MonitorGroupList(AppState &state, const RuntimeMenuRequests &requests);

    void setGroups(const QList<MonitorGroup> &groups);
    /// False while there is no row.
    bool expandFirstRow();

private:
    void setExpanded(const QString &rowID, bool isExpanded);

    QList<MonitorGroup> m_groups;
    /// The rows of `m_groups`, one group after another.
    QList<const WorkspaceRow *> m_workspaceRows;
    QSet<QString> m_expandedIDs;
    int m_headerKind = 0;
    int m_rowKind = 0;
};
