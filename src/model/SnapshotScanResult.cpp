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
