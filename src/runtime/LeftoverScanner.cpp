#include "runtime/LeftoverScanner.h"

#include "runtime/IdleChats.h"
#include "runtime/Orphans.h"
#include "runtime/Simulators.h"

std::optional<LeftoversReport> LeftoverScanner::scan(const Host &host, const QDateTime &now)
{
    const auto rows = host.supervision->rows();
    if (!rows)
        return std::nullopt;
    const ProcessForest processes(*rows);
    return LeftoversReport{
        .scannedAt = now,
        .orphans = orphans(host, processes, now),
        .idleChats = idleChats(host, processes, now),
        .simulators = simulators(host, processes, now).value_or(QList<BootedSimulator>()),
    };
}
