#pragma once

#include "model/WorktreeSnapshot.h"
#include "scan/Git.h"

/// The worktrees in the output of `git worktree list --porcelain`, whose lines end with `terminator`, with the facts
/// given there. A bare entry is left out, and `head` is empty before the first commit. Nothing for other bytes.
std::optional<QList<WorktreeSnapshot>> parseWorktreeList(const QByteArray &output, char terminator);

Result<QList<WorktreeSnapshot>> listWorktrees(const Git &git);
