#pragma once

#include "disk/DiskScanRoot.h"

#include <QSet>
#include <QStringList>

#include <optional>

struct AppSettings;
struct SnapshotScanResult;

/// What is known about the machine at the moment of a move.
struct DiskReclaimContext {
    QList<DiskScanRoot> roots;
    /// The roots in which something runs, is paused or has a chat open.
    QSet<QString> occupiedRootPaths;
    QSet<QString> activeAgentSlugs;
    /// The running applications and the commands of all listeners, in lower case.
    QSet<QString> runningToolOwners;
    bool evidenceIsComplete = false;
    QStringList ignoredCacheNames;
    QStringList protectedPaths;
};

/// `runningApplications` has no value when they could not be read, which leaves the evidence incomplete.
DiskReclaimContext diskReclaimContext(const SnapshotScanResult &snapshot,
                                      const std::optional<QSet<QString>> &runningApplications,
                                      const AppSettings &settings);
