#pragma once

#include "model/ActionMessage.h"
#include "platform/Host.h"
#include "platform/Priorities.h"

/// Changes the priority of processes and of the jobs around them. It never touches another user's process, an agent
/// or ourselves. Both actions block, restoring for as long as its password prompt is open.
namespace ProcessPriority {

/// One process as a scan saw it.
struct Target {
    ProcessIdentity identity;
    int userID = 0;

    bool operator==(const Target &) const = default;
};

ActionMessage lower(const Host &host, const QList<Target> &targets);
ActionMessage restore(const Host &host, const QList<Target> &targets);

} // namespace ProcessPriority
