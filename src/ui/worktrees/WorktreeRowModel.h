#pragma once

#include "ui/common/StatusDot.h"
#include "ui/worktrees/WorktreeKind.h"

/// What one line of the Worktrees page says.
struct WorktreeRowModel {
    WorktreeKind kind = WorktreeKind::plain;
    DotStyle dot;
    QString statusText;
    QColor statusColor;
    /// The commits ahead and behind.
    QString syncText;
    QString activityText;
    QString sizeText;
    QString helpText;
};

/// The row must have a worktree. `storage` is its entry in the insight report, or null.
WorktreeRowModel worktreeRowModel(const WorkspaceRow &row, std::optional<quint64> sizeOnDisk,
                                  const WorktreeStorage *storage);
