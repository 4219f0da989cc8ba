#include "store/StoreOptions.h"

#include "cleanup/CleanupExecutor.h"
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
    fill(all.scan, std::bind_front(&SnapshotScanner::scanResult, scanner));
    fill(all.runtimeScan, std::bind_front(&SnapshotScanner::runtimeRescan, scanner));
    fill(all.usage, std::bind_front(&SnapshotScanner::refreshUsage, scanner));
    fill(all.webScheme, probeWebScheme);

    fill(all.runtime, [host](RuntimeTransition transition, const auto &...arguments) {
        return transition == RuntimeTransition::pause ? RuntimeActionController::pause(host, arguments...)
                                                      : RuntimeActionController::resume(host, arguments...);
    });
    fill(all.priority, [host](PriorityChange change, const QList<ProcessPriority::Target> &targets) {
        return change == PriorityChange::lower ? ProcessPriority::lower(host, targets)
                                               : ProcessPriority::restore(host, targets);
    });
    fill(all.quit, std::bind_front(quitProcess, host));
    fill(all.leftovers, std::bind_front(LeftoverScanner::scan, host));

    fill(all.diskScan, std::bind_front(DiskReclaimScanner::scan, host));
    fill(all.diskInsight, std::bind_front(DiskInsightScanner::scan, host));

    fill(all.cleanup, std::bind_front(execute, host));
    fill(all.machineUse, std::bind_front(MachineUse::read, host));

    return all;
}
