#pragma once

#include "disk/DiskReclaimContext.h"
#include "disk/DiskScanResult.h"
#include "platform/Host.h"

namespace DiskReclaimScanner {

/// The preflight of one item: why it must stay, or nothing when it is what was reviewed and nothing uses it. It reads
/// the processes, Git and the item's whole tree afresh, so ask right before the move.
std::optional<QString> rejectionReason(const Host &host, const QString &path, const DiskScanResult &priorScan,
                                       const DiskReclaimContext &context);

} // namespace DiskReclaimScanner
