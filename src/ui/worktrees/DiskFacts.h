#pragma once

#include "disk/insight/WorktreeStorage.h"

#include <QHash>

class AppState;

/// What the last disk scan and the insight report say of each worktree, by its path.
class DiskFacts
{
public:
    DiskFacts() = default;
    explicit DiskFacts(const AppState &state);

    /// Null without an entry. It lives as long as these facts.
    const WorktreeStorage *insight(const QString &path) const;
    std::optional<quint64> size(const QString &path) const;

private:
    QHash<QString, quint64> m_rootSizes;
    QList<WorktreeStorage> m_storage;
    QHash<QString, qsizetype> m_positions;
};
