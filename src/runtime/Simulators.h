#pragma once

#include "platform/Host.h"
#include "runtime/Leftovers.h"
#include "runtime/ProcessForest.h"

namespace LeftoverScanner {

/// One booted device in the simulator tool's list.
struct SimulatorRecord {
    QString udid;
    QString name;
    QString runtime;
    std::optional<QDateTime> lastUsedAt;

    bool operator==(const SimulatorRecord &) const = default;
};

/// The booted devices by name, or nothing when the text is no device list.
std::optional<QList<SimulatorRecord>> parseBootedSimulators(const QByteArray &json);

/// The booted simulators, or nothing when some run and their list cannot be read.
std::optional<QList<BootedSimulator>> simulators(const Host &host, const ProcessForest &processes,
                                                 const QDateTime &now);

} // namespace LeftoverScanner
