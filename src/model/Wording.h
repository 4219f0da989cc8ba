#pragma once

#include <QString>

/// Plain wording says "project copy" where the usual wording says "worktree".
namespace Wording {

/// Whether plain wording is on.
bool current();
void setCurrent(bool plain);

/// "worktree" or "project copy".
QString worktree();

/// "1 worktree", "3 project copies".
QString worktrees(qsizetype count);

/// Whichever of the two texts the wording calls for.
QString pick(const QString &usual, const QString &plain);

} // namespace Wording
