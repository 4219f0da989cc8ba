#pragma once

#include "disk/DiskScanResult.h"
#include "disk/DiskScanRoot.h"
#include "platform/Host.h"

struct DiskScanRequest {
    QList<DiskScanRoot> roots;
    QStringList ignoredCacheNames;
    QStringList protectedPaths;
    /// Agent spaces, tool storage and the Docker row.
    bool includeToolStorage = true;
    /// What changed at this time or later is not offered. Without a value it is the time of the call.
    std::optional<QDateTime> startedAt;
};

namespace DiskReclaimScanner {

/// Finds, measures and fingerprints all that can be reclaimed. It blocks and never fails: what it cannot verify is
/// left out, with a warning.
DiskScanResult scan(const Host &host, const DiskScanRequest &request);

} // namespace DiskReclaimScanner
