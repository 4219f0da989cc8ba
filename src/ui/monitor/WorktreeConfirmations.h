#pragma once

#include "model/WorkspaceRow.h"
#include "ui/common/ConfirmSpec.h"
#include "ui/common/Control.h"

class AppState;

// The action of each confirmation calls `dismiss` first, and then the store, which checks the target afresh. Those for
// a row give nothing when it has no worktree.

/// For a worktree that passed every check.
std::optional<ConfirmSpec> removeConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss);

/// For a worktree whose uncommitted files go to the Trash with it, merged or not.
std::optional<ConfirmSpec> trashConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss);

/// For a record whose folder is gone.
std::optional<ConfirmSpec> pruneConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss);

/// `rows` are all the rows of the project, whatever a page filters out.
ConfirmSpec archiveConfirmSpec(const ProjectSnapshot &project, const QList<WorkspaceRow> &rows, AppState &state,
                               const Action &dismiss);
