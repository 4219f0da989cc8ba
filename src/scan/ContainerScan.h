#pragma once

#include "model/SnapshotScanResult.h"
#include "platform/Processes.h"
#include "platform/Programs.h"

struct ContainerScan {
    QList<ContainerSnapshot> containers;
    QList<ScanIssue> issues;
    /// The client answered that it has no compose command. It is asked only while a Compose container runs.
    bool lacksCompose = false;
};

/// Every container, stopped ones too, by name, with canonical folders and without usage figures. A machine that has no
/// Docker client, or whose local engine has no socket, has no containers and no issue. While a container of a Compose
/// stack runs, it also asks the client whether it can take a stack down.
ContainerScan scanContainers(const Programs &programs, std::chrono::milliseconds timeout);

/// The same scan with, among each container's host folders, those that its mounts show from elsewhere: the folder of
/// which a source is an alias, spelled in its own file system, and the layers of an overlay.
ContainerScan withFoldersShownElsewhere(ContainerScan scan, Processes &processes);

/// The same scan with what its containers use now. Docker takes a second or two to measure that.
ContainerScan withMeasuredUsage(ContainerScan scan, const Programs &programs, std::chrono::milliseconds timeout);

/// The same scan with the figures that `earlier` has for the containers that still run.
ContainerScan withEarlierUsage(ContainerScan scan, const QList<ContainerSnapshot> &earlier);

/// The same containers in the state that they have now, without those that were removed. When Docker does not answer
/// they stay as they were.
ContainerScan withCurrentStates(ContainerScan scan, const Programs &programs, std::chrono::milliseconds timeout);
