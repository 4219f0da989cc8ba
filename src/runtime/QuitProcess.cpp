#include "runtime/QuitProcess.h"

#include "base/Files.h"
#include "base/Literals.h"

#include <algorithm>
#include <cerrno>

ProcessIdentity identityOf(const ProcessListener &process)
{
    return {process.pid, process.startTime, process.startStamp};
}

MassActionStatus quitProcess(const Host &host, const ProcessIdentity &process)
{
    if (process.pid < 2)
        return MassActionStatus::failure(u"Invalid process identity"_s);
    const ProcessIdentity expected{process.pid, process.startTime.simplified(), process.startStamp};
    if (expected.startTime.isEmpty())
        return MassActionStatus::failure(u"Process start time is unknown; rescan before quitting"_s);

    switch (host.processes->signal(expected, Signal::terminate)) {
    case SignalOutcome::sent:
        return MassActionStatus::success(u"SIGTERM sent"_s);
    case SignalOutcome::gone:
        return MassActionStatus::success(u"already gone"_s);
    case SignalOutcome::anotherProcess:
        return MassActionStatus::failure(u"PID changed identity; nothing was signalled"_s);
    case SignalOutcome::refused:
        return MassActionStatus::failure(errorText(EPERM));
    case SignalOutcome::unverifiable:
        break;
    }
    return MassActionStatus::failure(u"Process identity could not be checked"_s);
}

bool processesAreGone(const Host &host, const QList<ProcessIdentity> &processes)
{
    return std::ranges::all_of(processes, [&](const ProcessIdentity &process) {
        const auto living = host.processes->inspect(process.pid);
        if (!living)
            return host.processes->processIsMissing(process.pid);
        // Without a start time, nothing shows that the pid went to another process.
        return !process.startTime.isEmpty() && !living->is(process);
    });
}
