#pragma once

#include "model/SnapshotScanResult.h"

/// Parts of snapshots that no machine has to match. Their folders lie under "Work" in the test's home and do not exist.
namespace MadeUp {

/// A clean linked worktree with pushed work that is not merged, last touched three days ago.
WorktreeSnapshot worktree(const QString &branch);
/// The same, merged into origin's main.
WorktreeSnapshot mergedWorktree(const QString &branch);

/// A project with its main checkout and these worktrees, and nothing running.
ProjectSnapshot project(const QString &name, const QList<WorktreeSnapshot> &worktrees = {});

/// A "node" of the current user that listens on the port.
ProcessListener server(int pid, int port, const QString &folder, double cpuPercent = 1);
ProcessListener agentChat(int pid, const QString &folder);

/// A running container of a Compose stack.
ContainerSnapshot container(const QString &stack, const QString &service, const QString &folder);

} // namespace MadeUp
