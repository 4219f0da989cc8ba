#pragma once

#include <QList>
#include <QString>

#include <optional>

struct WorkspaceRow;

struct CleanupCheck {
    /// No value when it could not be verified.
    std::optional<bool> ok;
    QString text;

    bool operator==(const CleanupCheck &) const = default;
};

/// Whether a worktree may go, and the checks that say why.
struct CleanupEvaluation {
    QList<CleanupCheck> checks;
    /// Every check passed.
    bool canClean = false;
    /// Only Git's record of it is left, and that may be dropped.
    bool canPrune = false;
};

CleanupEvaluation evaluateCleanup(const WorkspaceRow &row);
/// The second of the checks: whether the branch is merged into the target.
CleanupCheck mergeCheck(const WorkspaceRow &row);
