#include "store/StoreOptions.h"

#include "cleanup/CleanupExecutor.h"
#include "cleanup/TrashVerdict.h"
#include "runtime/LeftoverScanner.h"
#include "runtime/QuitProcess.h"
#include "scan/RemoteFetcher.h"
#include "store/WebProbe.h"

namespace {

template<typename Operation, typename Real>
void fill(Operation &operation, Real real)
{
    if (!operation)
        operation = std::move(real);
}

} // namespace

StoreOperations StoreOperations::completed(const Host &host) const
{
    StoreOperations all = *this;

    const SnapshotScanner scanner(host, std::make_shared<RemoteFetcher>());
    fill(all.scanOperation, std::bind_front(&SnapshotScanner::scanResult, scanner));
    fill(all.runtimeScanOperation, std::bind_front(&SnapshotScanner::runtimeRescan, scanner));
    fill(all.usageOperation, std::bind_front(&SnapshotScanner::refreshUsage, scanner));
    fill(all.webSchemeOperation, probeWebScheme);

    fill(all.runtimeOperation, [host](RuntimeTransition transition, const auto &...arguments) {
        return transition == RuntimeTransition::pause ? RuntimeActionController::pause(host, arguments...)
                                                      : RuntimeActionController::resume(host, arguments...);
    });
    fill(all.priorityOperation, [host](PriorityChange change, const QList<ProcessPriority::Target> &targets) {
        return change == PriorityChange::lower ? ProcessPriority::lower(host, targets)
                                               : ProcessPriority::restore(host, targets);
    });
    fill(all.quitOperation, std::bind_front(quitProcess, host));
    fill(all.leftoversOperation, std::bind_front(LeftoverScanner::scan, host));

    fill(all.diskScanOperation, std::bind_front(DiskReclaimScanner::scan, host));
    fill(all.diskInsightOperation, std::bind_front(DiskInsightScanner::scan, host));
    fill(all.trashCheckOperation, [host](const QList<WorkspaceRow> &rows, const QStringList &paths) {
        return trashVerdicts(paths, trashRefusals(host, rows));
    });

    fill(all.cleanupOperation, std::bind_front(execute, host));
    fill(all.machineUseOperation, std::bind_front(MachineUse::read, host));

    return all;
}
