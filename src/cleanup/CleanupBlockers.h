#pragma once

#include "cleanup/MassAction.h"
#include "model/AppSettings.h"
#include "model/SnapshotScanResult.h"

/// Why the worktree cannot be stopped and then removed, or nothing when it can.
std::optional<QString> stopAndRemoveBlocker(const SnapshotScanResult &snapshot, const QString &projectID,
                                            const QString &path, const QString &expectedHead);

/// The refusal for a step whose target the user put on an ignore list, or nothing.
std::optional<QString> cleanupIgnoreReason(const MassActionKind &kind, const SnapshotScanResult &snapshot,
                                           const AppSettings &settings);

/// The refusal for a worktree that the user put on the ignore list, or nothing.
std::optional<QString> worktreeIgnoreReason(const QString &path, const AppSettings &settings);
