#include "cleanup/MachineUse.h"

#include "base/Paths.h"
#include "scan/ProcessFootprint.h"
#include "scan/RunningApplications.h"

MachineUse MachineUse::of(const QSet<QString> &applications, const ProcessFootprint &footprint)
{
    MachineUse use{.applications = applications};
    for (const ProcessFootprint::Entry &entry : footprint.entries) {
        for (QString folder = entry.path; folder != u"/" && !use.folderUsers.contains(folder);
             folder = parentPath(folder))
            use.folderUsers.insert(folder, entry.name);
    }
    return use;
}

std::optional<MachineUse> MachineUse::read(const Host &host)
{
    const auto applications = runningApplications(host);
    const auto footprint = ProcessFootprint::current(host);
    return applications && footprint ? std::optional(of(*applications, *footprint)) : std::nullopt;
}
