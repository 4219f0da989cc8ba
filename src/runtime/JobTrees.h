#pragma once

#include "platform/Priorities.h"

/// The jobs around these processes, by ascending pid: the chain that started each, up to a terminal's shell, an agent
/// or an application, and all that the chain has started. Only the current user's, and neither agents nor ourselves.
QList<ProcessRecord> jobTrees(const QList<int> &pids, const ProcessesByPID &table, Priorities &priorities);
