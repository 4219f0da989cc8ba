#pragma once

#include "platform/Supervision.h"

/// One reading of the process table, indexed by pid and by parent.
class ProcessForest
{
public:
    explicit ProcessForest(QList<ProcessRow> rows);

    const QList<ProcessRow> &rows() const { return m_rows; }
    /// The row of this pid, or null.
    const ProcessRow *find(int pid) const;
    /// All below the pid, up to a limit that also ends a loop in the table.
    QList<ProcessRow> descendants(int pid) const;

private:
    QList<ProcessRow> m_rows;
    QHash<int, qsizetype> m_indexByPID;
    QHash<int, QList<qsizetype>> m_indexesByParent;
};

/// The memory that the processes hold together, as far as it can be read.
quint64 footprintOf(const QList<ProcessRow> &rows, Supervision &supervision);
