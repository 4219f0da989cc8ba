#pragma once

#include "disk/insight/DockerDiskUsage.h"
#include "disk/insight/LaunchAgentProblem.h"
#include "disk/insight/ToolingHolder.h"
#include "disk/insight/WorktreeStorage.h"

/// Where the disk space of development work went, and what of it could go.
struct DiskInsightReport {
    QDateTime scannedAt;
    /// Of the home folder's volume.
    std::optional<quint64> freeBytes;
    std::optional<quint64> capacityBytes;
    /// Largest first.
    QList<WorktreeStorage> worktrees;
    std::optional<DockerDiskUsage> docker;
    /// Largest first.
    QList<ToolingHolder> tooling;
    QList<LaunchAgentProblem> launchAgents;
    QStringList skippedMounts;
    /// Sentences on what the scan could not establish.
    QStringList notes;

    /// The entry with exactly this path, or null.
    const WorktreeStorage *worktreeAt(const QString &path) const;
    QList<WorktreeStorage> safeToRemove() const;
    quint64 safeToRemoveBytes() const { return totalBytes(safeToRemove()); }
    /// The findings as short sentences.
    QStringList headlines() const;
    /// The findings about these worktrees alone, in the words of `headlines`.
    static QStringList worktreeHeadlines(const QList<WorktreeStorage> &worktrees);

    bool operator==(const DiskInsightReport &) const = default;
};

/// How many of these worktrees were not measured, leaving out one inside a worktree that was, which counts it. Their
/// `totalBytes` is then only a part.
qsizetype unmeasuredCount(const QList<WorktreeStorage> &worktrees);
/// What removing them would free, in the words of `formatted`, and how many of them that leaves out: a size that was
/// not measured is not nothing. "3.1 MB, not counting 1 whose size was not measured", or "size not measured".
QString sizeSaid(const QList<WorktreeStorage> &worktrees, QString (*formatted)(quint64 bytes));
