#pragma once

#include "app/Knocks.h"

#include <optional>

/// From now on SIGTERM, SIGINT and SIGHUP no longer end the process. They call `onSignal` from the event loop, for as
/// long as the result lives. Call it once.
[[nodiscard]] std::optional<Knocks> catchQuitSignals(const std::function<void()> &onSignal);
