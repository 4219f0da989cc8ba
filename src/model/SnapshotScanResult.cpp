#include "model/SnapshotScanResult.h"

QList<ProcessListener> SnapshotScanResult::allListeners() const
{
    return summed(projects, &ProjectSnapshot::listeners) + unownedListeners;
}

QList<ContainerSnapshot> SnapshotScanResult::allContainers() const
{
    return summed(projects, &ProjectSnapshot::containers) + unownedContainers;
}
