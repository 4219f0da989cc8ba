#include "disk/TrashDiskItem.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/TrashPreflight.h"
#include "disk/TreeWalk.h"
#include "platform/Trash.h"

namespace {

/// Why the item that now lies in the Trash must come back: it is not what was checked, or a volume was mounted inside
/// it since, whose files emptying the Trash would delete.
std::optional<QString> changeAfterMove(const TrashedItem &moved, const DiskFileIdentity &reviewed)
{
    const auto item = fileIdentity(moved.path);
    if (!item || !item->isSameObjectAs(reviewed))
        return u"Something else took its place while it was moved, so it was left alone."_s;
    if (const auto mounts = DiskReclaimScanner::walk(moved.path).mounts; !mounts.isEmpty())
        return u"Another volume was mounted inside it while it was moved, so it was left alone."_s;
    return std::nullopt;
}

} // namespace

MassActionStatus trashDiskItem(const Host &host, const QString &path, const DiskScanResult &priorScan,
                               const DiskReclaimContext &context)
{
    if (const auto refusal = DiskReclaimScanner::rejectionReason(host, path, priorScan, context))
        return MassActionStatus::failure(*refusal);
    const DiskFileIdentity reviewed = priorScan.safetyReceipts.value(path).identity;
    const auto moved = host.trash->moveToTrash(path);
    if (!moved)
        return MassActionStatus::failure(u"Could not move %1: %2"_s.arg(lastPathComponent(path), moved.error()));
    if (const auto change = changeAfterMove(*moved, reviewed)) {
        if (const auto back = host.trash->putBack(*moved); !back)
            return MassActionStatus::failure(
                *change
                + u" It could not be put back from the Trash (%1), so it is at %2."_s.arg(back.error(), moved->path));
        return MassActionStatus::failure(*change + u" It was put back from the Trash."_s);
    }
    return MassActionStatus::success(u"moved to the Trash"_s);
}
