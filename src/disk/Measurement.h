#pragma once

#include "base/Parallel.h"
#include "disk/DiskScanResult.h"
#include "platform/Places.h"

#include <QThread>

namespace DiskReclaimScanner {

/// `transform` of each input on all cores, in the inputs' order.
template<typename Input, typename Transform>
auto concurrentMap(const QList<Input> &inputs, Transform transform)
{
    return Parallel::map(inputs, QThread::idealThreadCount(), transform);
}

/// For each item that can be moved, the folder against which it is measured and verified.
QHash<QString, QString> itemRoots(const Places &places, const DiskScanResult &result);

/// How things stood before a scan looked at anything.
struct ScanStart {
    FileTime startedAt;
    /// Every root, with its identity where that could be read.
    QHash<QString, std::optional<DiskFileIdentity>> rootIdentities;
};

/// Measures every root and item, and gives a receipt to each item that has not changed since the start. The others
/// leave the result with one warning; those that are too small or hold a keep marker leave without.
void measureAndCaptureReceipts(const Places &places, DiskScanResult &result, const ScanStart &start);

} // namespace DiskReclaimScanner
