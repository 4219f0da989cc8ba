#include "runtime/ProcessForest.h"

#include "base/Lists.h"

namespace {

constexpr qsizetype mostDescendants = 5000;

} // namespace

ProcessForest::ProcessForest(QList<ProcessRow> rows) : m_rows(std::move(rows))
{
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        const ProcessRow &row = m_rows.at(index);
        m_indexesByParent[row.ppid] << index;
        if (!m_indexByPID.contains(row.pid))
            m_indexByPID.insert(row.pid, index);
    }
}

const ProcessRow *ProcessForest::find(int pid) const
{
    const auto index = m_indexByPID.find(pid);
    return index == m_indexByPID.end() ? nullptr : &m_rows[*index];
}

QList<ProcessRow> ProcessForest::descendants(int pid) const
{
    QList<ProcessRow> found;
    QList<qsizetype> pending = m_indexesByParent.value(pid);
    while (!pending.isEmpty() && found.size() < mostDescendants) {
        found << m_rows[pending.takeLast()];
        pending << m_indexesByParent.value(found.last().pid);
    }
    return found;
}

quint64 footprintOf(const QList<ProcessRow> &rows, Supervision &supervision)
{
    return summed(supervision.footprints(mapped(rows, &ProcessRow::pid)).values(), std::identity());
}
