#include "platform/Processes.h"

bool ProcessIdentity::is(const ProcessIdentity &other) const
{
    if (pid != other.pid)
        return false;
    if (!startStamp.isEmpty() && !other.startStamp.isEmpty())
        return startStamp == other.startStamp;
    return !startTime.isEmpty() && startTime == other.startTime;
}
