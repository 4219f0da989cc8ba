#include "cleanup/CleanupExecutor.h"

#include "base/Literals.h"
#include "base/Overloaded.h"
#include "cleanup/Archive.h"
#include "cleanup/Stops.h"
#include "cleanup/WorktreeRemoval.h"

MassActionStatus execute(const Host &host, const MassActionItem &item, const SnapshotScanResult &snapshot,
                         const QStringList &protectedPaths)
{
    using namespace MassAction;
    return std::visit(
        Overloaded{
            [&](const StopRuntime &step) { return stopRuntime(host, step, snapshot); },
            [&](const StopStack &step) { return stopStack(host, step, snapshot); },
            [&](const RemoveWorktree &step) { return removeWorktree(host, step, snapshot, protectedPaths); },
            [&](const TrashWorktree &step) { return trashWorktree(host, step, snapshot, protectedPaths); },
            [&](const PruneRecord &step) { return pruneRecord(host, step, snapshot); },
            [&](const ArchiveProject &step) { return archiveProject(step, snapshot); },
            [](const TrashDiskItem &) {
                return MassActionStatus::failure(u"Disk items run through the disk preflight, not this path"_s);
            },
            [](const EndLeftover &) {
                return MassActionStatus::failure(u"Leftovers run through LeftoverActions, not this path"_s);
            },
        },
        item.kind);
}
