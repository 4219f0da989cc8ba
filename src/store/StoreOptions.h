#pragma once

#include "base/Literals.h"
#include "cleanup/MachineUse.h"
#include "cleanup/MassAction.h"
#include "disk/DiskReclaimScanner.h"
#include "disk/insight/DiskInsightScanner.h"
#include "disk/insight/PresentFacts.h"
#include "model/AppSettings.h"
#include "model/MassActionStatus.h"
#include "model/SnapshotScanResult.h"
#include "model/WorkspaceRow.h"
#include "platform/Host.h"
#include "runtime/Leftovers.h"
#include "runtime/ProcessPriority.h"
#include "runtime/RuntimeActionController.h"
#include "scan/SnapshotScanner.h"
#include "update/UpdateSource.h"

#include <functional>

/// The store's work on the machine. Each operation blocks, and the store runs a copy of it on a worker.
struct StoreOperations {
    std::function<SnapshotScanResult(const AppSettings &)> scanOperation;
    std::function<SnapshotScanResult(const SnapshotScanResult &earlier)> runtimeScanOperation;
    std::function<UsageRefresh(const SnapshotScanResult &earlier, SnapshotScanner::ContainerUsage)> usageOperation;
    std::function<std::optional<QString>(int port)> webSchemeOperation;

    std::function<RuntimeActionOutcome(RuntimeTransition, const RuntimeScope &, const AppSettings &,
                                       const PauseRegistry &)>
        runtimeOperation;
    std::function<ActionMessage(PriorityChange, const QList<ProcessPriority::Target> &)> priorityOperation;
    std::function<MassActionStatus(const ProcessIdentity &)> quitOperation;
    std::function<std::optional<LeftoversReport>(const QDateTime &now)> leftoversOperation;

    std::function<DiskScanResult(const DiskScanRequest &)> diskScanOperation;
    std::function<DiskInsightReport(const DiskInsightScanner::Request &)> diskInsightOperation;
    /// What the move's own checks would say of the worktrees at `paths` now.
    std::function<TrashVerdicts(const QList<WorkspaceRow> &rows, const QStringList &paths)> trashCheckOperation;

    std::function<MassActionStatus(const MassActionItem &, const SnapshotScanResult &,
                                   const QStringList &protectedPaths)>
        cleanupOperation;
    std::function<std::optional<MachineUse>()> machineUseOperation;

    /// These operations, with the real one in place of each that is empty.
    StoreOperations completed(const Host &host) const;
};

/// The defaults are those of the application.
struct StoreOptions {
    /// Takes the place of the host's support folder.
    std::optional<QString> supportDirectory;
    bool postsNotifications = true;
    UpdateSource updateSource = UpdateSource::ofThisBuild();

    std::chrono::milliseconds runtimeSettleDelay = 1s;
    int runtimeSettleAttempts = 8;
    std::chrono::milliseconds runtimeEvidenceMaxAge = 5s;
    std::chrono::milliseconds settledLabelLifetime = 15s;

    /// The pauses between the scans that follow an action.
    QList<std::chrono::milliseconds> followUpScanDelays = {2500ms, 3500ms};
    std::chrono::milliseconds longestRefreshTick = 30s;
    std::chrono::milliseconds usageInterval = 4s;

    /// How long settings.json must rest after a change before the window reads it: an editor may write it in steps.
    std::chrono::milliseconds settingsSettleDelay = 200ms;

    std::chrono::milliseconds firstDiskScanCheckDelay = 60s;
    std::chrono::milliseconds diskScanCheckInterval = 1h;

    /// The time as the store reads it, on the main thread.
    std::function<QDateTime()> clock = QDateTime::currentDateTimeUtc;

    StoreOperations operations;
};
