#pragma once

#include "cleanup/MassAction.h"
#include "model/SnapshotScanResult.h"
#include "platform/Host.h"

/// Moves a finished worktree to the Trash and drops its record, after asking Git once more that nothing is lost. It
/// looks at the moved folder again before the record goes, and puts it back when anything changed meanwhile.
MassActionStatus removeWorktree(const Host &host, const MassAction::RemoveWorktree &step,
                                const SnapshotScanResult &snapshot, const QStringList &protectedPaths);

/// The same for a worktree with uncommitted files, which go to the Trash with it. Its commits stay in the repository.
MassActionStatus trashWorktree(const Host &host, const MassAction::TrashWorktree &step,
                               const SnapshotScanResult &snapshot, const QStringList &protectedPaths);

MassActionStatus pruneRecord(const Host &host, const MassAction::PruneRecord &step, const SnapshotScanResult &snapshot);
