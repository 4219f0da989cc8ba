#pragma once

#include "base/Lists.h"
#include "model/FolderUsers.h"
#include "model/ProjectSnapshot.h"

#include <QHash>

enum class ScanSource { docker, processes, processUsage, settings, git };

struct ScanIssue {
    ScanSource source = ScanSource::processes;
    QString message;
    /// The scan could not establish what runs, so no cleanup may rely on it.
    bool blocksCleanup = true;

    bool operator==(const ScanIssue &) const = default;
};

/// What keeps a stop here from taking a Compose stack down.
struct StackStopLimits {
    /// The Docker client has no compose command, so it cannot take a stack down by its folder.
    bool lacksCompose = false;
    /// The stacks whose last stop failed, by id, with Docker's reason. A clean does not try them again.
    QHash<QString, QString> failedLastTime;

    bool operator==(const StackStopLimits &) const = default;
};

struct SnapshotScanResult {
    QList<ProjectSnapshot> projects;
    QList<ContainerSnapshot> unownedContainers;
    QList<ProcessListener> unownedListeners;
    QList<ScanIssue> issues;
    /// Absent when this scan did not look.
    std::optional<FolderUsers> folderUsers;
    /// The Docker client answered that it has no compose command, so it cannot take a stack down by its folder.
    bool lacksCompose = false;
    /// The stacks whose last stop here failed, by id, with Docker's reason. The store marks them on each scan that it
    /// takes in, until a scan shows the stack stopped or changed.
    QHash<QString, QString> failedStackStops;

    StackStopLimits stopLimits() const { return {lacksCompose, failedStackStops}; }
    bool cleanupEvidenceIsComplete() const { return std::ranges::none_of(issues, &ScanIssue::blocksCleanup); }
    /// The project with this id, or null.
    const ProjectSnapshot *project(const QString &id) const { return findBy(projects, &ProjectSnapshot::id, id); }
    /// Those of every project, then the unowned ones.
    QList<ProcessListener> allListeners() const;
    QList<ContainerSnapshot> allContainers() const;

    bool operator==(const SnapshotScanResult &) const = default;
};
