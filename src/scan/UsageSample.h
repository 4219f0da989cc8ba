#pragma once

#include "model/ProcessListener.h"
#include "model/SystemPressure.h"
#include "platform/Host.h"
#include "platform/Processes.h"

/// All that one usage tick needs to know of processes. What could not be read has no value.
struct UsageSample {
    /// For `withUsage`.
    std::optional<QHash<int, ProcessUsage>> usage;
    std::optional<SystemPressure> pressure;
};

/// Both from one reading of the machine.
UsageSample sampleUsage(const Host &host);

std::optional<SystemPressure> systemPressureSample(const Host &host);

/// The same entries with the CPU, memory, state and nice that they have in `usage`. One whose process has ended, or
/// whose pid is another process's by now, uses nothing; only a scan takes it off the list.
QList<ProcessListener> withUsage(QList<ProcessListener> listeners, const QHash<int, ProcessUsage> &usage);
