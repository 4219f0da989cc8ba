#pragma once

#include "platform/Host.h"
#include "runtime/Leftovers.h"

namespace LeftoverScanner {

/// What is left running at `now`, or nothing when the process list cannot be read. It blocks and changes nothing.
std::optional<LeftoversReport> scan(const Host &host, const QDateTime &now);

} // namespace LeftoverScanner
