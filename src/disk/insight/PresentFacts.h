#pragma once

#include "disk/insight/DiskInsightReport.h"
#include "model/FolderUsers.h"
#include "model/ProjectSnapshot.h"

#include <QHash>

#include <functional>

/// What the report says is in use, as `users` have it: each process counts for the innermost worktree that it works
/// in, whichever path leads there. When they are not known, no worktree counts as unused.
void setUsers(DiskInsightReport &report, const FolderUsers &users);

/// The report without what has been moved to the Trash: an entry at or under a moved path goes, and one that held it
/// shrinks by the size given, or by the size of the entry that went.
void forgetMoved(DiskInsightReport &report, const QHash<QString, std::optional<quint64>> &moved);

/// By path: why the program would refuse to move the worktree there to the Trash, or nothing where it would move it.
using TrashVerdicts = QHash<QString, std::optional<QString>>;

/// The verdicts on `paths`, with `refusal` asked about several at once.
TrashVerdicts trashVerdicts(const QStringList &paths,
                            const std::function<std::optional<QString>(const QString &path)> &refusal);

/// Only what the program would itself move to the Trash counts as safe: each worktree that could be safe for the
/// report's own reasons takes its verdict from `verdicts`, and one without a verdict is not safe.
void setTrashVerdicts(QList<WorktreeStorage> &worktrees, const TrashVerdicts &verdicts);

/// The same, with the verdicts asked of `refusal`. Without it none is safe.
void checkTrash(QList<WorktreeStorage> &worktrees,
                const std::function<std::optional<QString>(const QString &path)> &refusal);

/// The report's worktrees with what Git says of them now, as `projects` have it. One that Git no longer lists keeps
/// no counts, so it cannot be safe. The verdicts of the trash checks stay as they were: ask them again.
void renewGitFacts(DiskInsightReport &report, const QList<ProjectSnapshot> &projects);
