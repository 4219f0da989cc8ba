#include "runtime/Leftovers.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Overloaded.h"

QString LeftoverTarget::id() const
{
    return std::visit(Overloaded{
                          [](const Process &process) -> QString {
                              return u"leftover:pid:"_s + QString::number(process.identity.pid);
                          },
                          [](const Simulator &simulator) -> QString { return u"leftover:sim:"_s + simulator.udid; },
                      },
                      what);
}

QString OrphanProcess::id() const
{
    return u"pid:"_s + QString::number(pid);
}

LeftoverTarget OrphanProcess::target() const
{
    return {LeftoverTarget::Process{{pid, startTime, startStamp}}};
}

QString IdleChat::id() const
{
    return u"chat:"_s + QString::number(pid);
}

LeftoverTarget IdleChat::target() const
{
    return {LeftoverTarget::Process{{pid, startTime, startStamp}, sessionFile, statusUpdatedAt}};
}

quint64 LeftoversReport::totalBytes() const
{
    return summed(orphans, &OrphanProcess::memoryBytes) + summed(idleChats, &IdleChat::totalBytes)
        + summed(simulators, &BootedSimulator::memoryBytes);
}
