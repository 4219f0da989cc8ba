#include "cleanup/MachineUse.h"

#include "scan/ProcessFootprint.h"
#include "scan/RunningApplications.h"

MachineUse MachineUse::of(const QSet<QString> &applications, const ProcessFootprint &footprint)
{
    return {.applications = applications, .users = FirstUsers(footprint.entries)};
}

std::optional<MachineUse> MachineUse::read(const Host &host)
{
    const auto applications = runningApplications(host);
    const auto footprint = ProcessFootprint::current(host);
    return applications && footprint ? std::optional(of(*applications, *footprint)) : std::nullopt;
}
