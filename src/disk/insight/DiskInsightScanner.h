#pragma once

#include "disk/insight/DiskInsightReport.h"
#include "disk/insight/PullRequestStates.h"

#include <functional>

namespace DiskInsightScanner {

struct Request {
    QList<ProjectSnapshot> projects;
    /// What the caller has just measured, by path, and the mount points that it did not cross.
    QHash<QString, quint64> knownSizes;
    QStringList knownMounts;
    /// Whether GitHub may be asked about pull requests. Whoever lets us fetch from remotes lets us ask GitHub.
    bool allowNetwork = false;
    QDateTime now;
    /// Why the program itself would not move the worktree at this path to the Trash, or nothing when it would. It is
    /// asked from several threads at once. Without it, no worktree is safe to remove.
    std::function<std::optional<QString>(const QString &path)> trashRefusal;
};

/// Blocks, and writes nothing but the cache of pull requests. What it cannot establish stays open or becomes a note.
DiskInsightReport scan(const Host &host, const Request &request);

} // namespace DiskInsightScanner
