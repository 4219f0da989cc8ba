#include "runtime/InspectedProcess.h"

#include "base/Paths.h"

bool InspectedProcess::is(const PausedProcessIdentity &receipt) const
{
    return record.is(identityOf(receipt)) && record.userID == receipt.userID && record.command == receipt.command;
}

ProcessIdentity identityOf(const PausedProcessIdentity &receipt)
{
    return {receipt.pid, receipt.startTime, receipt.startStamp};
}

std::optional<InspectedProcess> inspectProcess(const Host &host, int pid)
{
    const auto record = host.processes->inspect(pid);
    if (!record)
        return std::nullopt;
    return InspectedProcess{*record, normalizedPath(host.processes->workingDirectories({pid}).value(pid))};
}
