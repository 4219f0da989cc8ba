#include "model/SnapshotScanResult.h"

#include "base/Literals.h"

QString scanSourceName(ScanSource source)
{
    switch (source) {
    case ScanSource::docker:
        return u"Docker"_s;
    case ScanSource::processes:
        return u"Processes"_s;
    case ScanSource::processUsage:
        return u"Process usage"_s;
    }
    Q_UNREACHABLE();
}

QList<ProcessListener> SnapshotScanResult::allListeners() const
{
    return summed(projects, &ProjectSnapshot::listeners) + unownedListeners;
}

QList<ContainerSnapshot> SnapshotScanResult::allContainers() const
{
    return summed(projects, &ProjectSnapshot::containers) + unownedContainers;
}
