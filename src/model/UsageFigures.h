#pragma once

#include "model/WorkspaceRow.h"

// The figures are what a usage tick changes all the time and no verdict rests on: CPU, memory, priority, and whether a
// process that is not paused happens to compute or to wait.

bool differOnlyInFigures(const SnapshotScanResult &earlier, const SnapshotScanResult &later);

/// Gives rows the figures of a snapshot that differs from theirs in nothing else. Those of projects that run nothing
/// are not touched.
void renewFigures(QList<WorkspaceRow> &rows, const SnapshotScanResult &snapshot);
