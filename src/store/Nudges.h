#pragma once

#include "model/WorkspaceRow.h"

#include <QHash>

/// Follows the processes from scan to scan, to tell of each that runs hot once.
class HighCPUWatch
{
public:
    void observe(const QList<ProcessListener> &listeners, double threshold);
    /// The processes that have stayed over the threshold and were not taken since they last were below it.
    QList<ProcessListener> takeDue();

private:
    struct Streak {
        ProcessListener process;
        int scans = 0;
        bool wasTaken = false;
    };

    QMap<int, Streak> m_streaks;
};

/// Follows the rows from scan to scan, to tell of finished work that keeps running.
class StaleRuntimeWatch
{
public:
    void observe(const QList<WorkspaceRow> &rows, const QDateTime &now);
    /// The rows that have been finished but running for an hour and were not taken within the last day.
    QList<WorkspaceRow> takeDue(const QDateTime &now);

private:
    QList<WorkspaceRow> m_stale;
    QHash<QString, QDateTime> m_firstSeenAt;
    QHash<QString, QDateTime> m_takenAt;
};
