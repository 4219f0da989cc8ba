#pragma once

#include "cleanup/MassAction.h"
#include "model/SnapshotScanResult.h"

/// Moves a project and its worktrees into "_archived" beside it. Nothing is copied, replaced or deleted.
MassActionStatus archiveProject(const MassAction::ArchiveProject &step, const SnapshotScanResult &snapshot);

/// The folder into which a project at this path is archived.
QString archiveFolderOf(const QString &rootPath);
