#pragma once

#include "model/MassActionStatus.h"
#include "platform/Host.h"
#include "runtime/Leftovers.h"

namespace LeftoverActions {

/// Ends the leftover when it still is what was reviewed. It blocks, for a simulator up to a minute and more.
MassActionStatus end(const Host &host, const LeftoverTarget &target, const QDateTime &now);

} // namespace LeftoverActions
