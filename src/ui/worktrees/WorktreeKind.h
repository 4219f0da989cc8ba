#pragma once

struct WorkspaceRow;
struct WorktreeStorage;

/// The state of a row as the Worktrees page shows it.
enum class WorktreeKind { unknown, broken, running, dirty, merged, stale, plain };

/// The row must have a worktree. `storage` is its entry in the insight report, or null.
WorktreeKind kindOf(const WorkspaceRow &row, const WorktreeStorage *storage);
