#pragma once

#include "disk/insight/DiskInsightReport.h"
#include "model/SnapshotScanResult.h"
#include "model/SystemPressure.h"
#include "runtime/Leftovers.h"
#include "scan/ProcessRelationships.h"

#include <chrono>
#include <functional>

namespace MCPServer {

/// All that the tools learn about the machine. Every operation blocks and reads anew. No answer means "could not be
/// read".
struct Probe {
    struct DiskInsight {
        DiskInsightReport report;
        bool fromCache = false;
        /// The worktrees in which something runs or is paused now, as the checks before a move see it: a process, a
        /// container, one that mounts it from elsewhere, an agent chat.
        QSet<QString> atWork;
    };

    std::function<SnapshotScanResult()> scan;
    std::function<std::optional<ProcessRelationships>()> relationships;
    /// Empty when it cannot be read.
    std::function<QHash<int, ProcessUsage>()> usage;
    std::function<QString(int pid)> workingDirectory;
    std::function<QHash<int, QStringList>(const QList<int> &pids)> arguments;
    std::function<std::optional<SystemPressure>()> machineLoad;
    /// The saved report when it is younger than `maxAge`. Without one, or without `maxAge`, a new one.
    std::function<DiskInsight(std::optional<std::chrono::seconds> maxAge)> diskInsight;
    std::function<std::optional<LeftoversReport>()> leftovers;

    /// This machine, with the settings that the application saved.
    static Probe live(const Host &host);
};

} // namespace MCPServer
