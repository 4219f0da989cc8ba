#include "store/StoreOptions.h"

#include "cleanup/CleanupExecutor.h"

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

    fill(all.pressure, [host] { return std::nullopt; });

    fill(all.diskScan, std::bind_front(DiskReclaimScanner::scan, host));

    fill(all.cleanup, std::bind_front(execute, host));
    fill(all.machineUse, std::bind_front(MachineUse::read, host));

    return all;
}
