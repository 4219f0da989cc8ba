#include "runtime/LeftoverScanner.h"

#include "base/Literals.h"
#include "platform/Places.h"
#include "runtime/IdleChats.h"
#include "runtime/Orphans.h"
#include "runtime/Simulators.h"

std::optional<LeftoversReport> LeftoverScanner::scan(const Host &host, const QDateTime &now)
{
    const auto rows = host.supervision->rows();
    if (!rows)
        return std::nullopt;
    const ProcessForest processes(*rows);
    // The chats keep their records in the home folder; without one, what would be read lies at the root of the file
    // system, where anybody may have put it.
    const bool seesChats = !host.places.home.isEmpty();
    return LeftoversReport{
        .scannedAt = now,
        .orphans = orphans(host, processes, now),
        .idleChats = seesChats ? idleChats(host, processes, now) : QList<IdleChat>(),
        .simulators = simulators(host, processes, now).value_or(QList<BootedSimulator>()),
        .notes = seesChats ? QStringList()
                           : QStringList{withoutHomeFolder.toString()
                                         + u": the agent chats, whose records are kept there, were not looked at."_s},
    };
}
