#pragma once

#include "platform/Processes.h"

#include <functional>

/// True only when the kernel says that nothing has this pid. A zombie still has its pid.
bool isPIDFree(int pid);

/// Sends the signal when `identify` finds that the pid still is that process. Where the kernel has handles for
/// processes, one is taken before the check, so that the signal cannot reach a later process with the same pid.
SignalOutcome signalIfSame(Processes &processes, const ProcessIdentity &process, Signal signal,
                           const std::function<std::optional<ProcessIdentity>()> &identify);
