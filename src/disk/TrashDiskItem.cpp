#include "disk/TrashDiskItem.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/TrashPreflight.h"
#include "platform/Trash.h"

MassActionStatus trashDiskItem(const Host &host, const QString &path, const DiskScanResult &priorScan,
                               const DiskReclaimContext &context)
{
    if (const auto refusal = DiskReclaimScanner::rejectionReason(host, path, priorScan, context))
        return MassActionStatus::failure(*refusal);
    if (const auto moved = host.trash->moveToTrash(path); !moved)
        return MassActionStatus::failure(u"Could not move %1: %2"_s.arg(lastPathComponent(path), moved.error()));
    return MassActionStatus::success(u"moved to the Trash"_s);
}
