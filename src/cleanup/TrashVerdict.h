#pragma once

#include "model/WorkspaceRow.h"
#include "platform/Host.h"

#include <functional>

/// Why the program would not move the worktree of these rows at a path to the Trash now, or nothing when it would:
/// what the Worktrees page and a Smart Scan ask before they offer the move, then what the move itself asks of the
/// folder, of Git's record and of what works there. It walks the tree and runs Git. Any thread may ask, and the
/// processes are read once for all the questions.
std::function<std::optional<QString>(const QString &path)> trashRefusals(const Host &host, QList<WorkspaceRow> rows);
