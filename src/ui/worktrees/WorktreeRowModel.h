#pragma once

#include "ui/common/StatusDot.h"
#include "ui/worktrees/WorktreeKind.h"

/// What the checks before a move to the Trash say now of a worktree that the window itself would clean.
struct TrashCheck {
    enum class Verdict { waiting, cleared, kept };

    Verdict verdict = Verdict::waiting;
    /// Why they keep it, as the move says it.
    QString reason;

    bool operator==(const TrashCheck &) const = default;
};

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

/// The row must have a worktree. `storage` is its entry in the insight report, or null. `check` is none where the
/// window's own facts keep the worktree, and the row says why already.
WorktreeRowModel worktreeRowModel(const WorkspaceRow &row, std::optional<quint64> sizeOnDisk,
                                  const WorktreeStorage *storage, const std::optional<TrashCheck> &check);
