#include "ui/worktrees/DiskFacts.h"

#include "store/AppState.h"

DiskFacts::DiskFacts(const AppState &state)
{
    if (state.diskScan())
        m_rootSizes = state.diskScan()->rootSizes;
    if (state.diskInsight())
        m_storage = state.diskInsight()->worktrees;
    for (qsizetype position = 0; position < m_storage.size(); ++position)
        m_positions.insert(m_storage.at(position).path, position);
}

const WorktreeStorage *DiskFacts::insight(const QString &path) const
{
    const auto position = m_positions.constFind(path);
    return position == m_positions.cend() ? nullptr : &m_storage.at(*position);
}

std::optional<quint64> DiskFacts::size(const QString &path) const
{
    if (const auto measured = m_rootSizes.constFind(path); measured != m_rootSizes.cend())
        return *measured;
    const WorktreeStorage *const storage = insight(path);
    return storage ? storage->bytes : std::nullopt;
}
