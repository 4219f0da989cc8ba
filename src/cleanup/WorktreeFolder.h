#pragma once

#include "cleanup/WorktreeRecord.h"
#include "platform/Host.h"
#include "scan/ProcessFootprint.h"

class Protection;

/// Whether a never-clean folder, or a keep marker at the worktree's top or in any folder above it, protects it.
bool worktreeIsProtected(const QString &path, const Protection &protection);

/// Why the path Git records cannot be moved for the folder: a rename takes a link and leaves its folder behind.
std::optional<QString> linkBlocker(const QString &path);

/// Why the worktree folder, wherever it is now, holds what its move would lose or what would not move with it: a mount
/// point, an operation half done, another repository inside, a volume mounted inside, a change that Git overlooks. It
/// walks the tree, in which it meets what the watchers watch, and runs Git.
std::optional<QString> folderBlocker(const Host &host, const QString &folder, const WorktreeRecord &record,
                                     const Watchers &watchers = {});

/// Looks at a linked worktree as it is on disk now, for all that a scan does not show and a move would lose. Gives
/// its record when the folder may go to the Trash, else the sentence that says why it must stay. It walks the tree,
/// and refuses for what the watchers watch in it.
Result<WorktreeRecord> clearedForTrash(const Host &host, const ProjectSnapshot &project, const QString &path,
                                       const QStringList &protectedPaths, const Watchers &watchers = {});

/// Walks a folder that has just moved for what the walk of `clearedForTrash` refuses and may have appeared since: a
/// volume mounted inside, another repository, a keep marker. A submodule's ".git" file is let be, since its link
/// leads nowhere from the new place. It refuses for what the watchers watch in it too.
std::optional<QString> movedContentsBlocker(const QString &path, const Watchers &watchers);

/// Why a watch on a file or folder inside keeps the folder, for a check that makes no walk of its own. It walks the
/// folder only when some watch lies on its volume.
std::optional<QString> watchBlocker(const QString &path, const Watchers &watchers);

/// Why an overlay mounted here keeps the folder: a layer or its work folder is the folder or lies in it. The
/// copy-on-write view that a sandbox gives an agent stays mounted between its runs, and moving a layer away under it
/// loses what the view shows. `formerPath` is where a folder that has just moved lay, by which the overlay's maker
/// named it. It reads the mount table once.
std::optional<QString> overlayBlocker(const Host &host, const QString &folder, const QString &formerPath = {});
