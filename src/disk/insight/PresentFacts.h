#pragma once

#include "disk/insight/DiskInsightReport.h"
#include "model/FolderUsers.h"

#include <QHash>

/// What the report says is in use, as `users` have it: each process counts for the innermost worktree that holds its
/// working folder. When they are not known, no worktree counts as unused.
void setUsers(DiskInsightReport &report, const FolderUsers &users);

/// The report without what has been moved to the Trash: an entry at or under a moved path goes, and one that held it
/// shrinks by the size given, or by the size of the entry that went.
void forgetMoved(DiskInsightReport &report, const QHash<QString, std::optional<quint64>> &moved);
