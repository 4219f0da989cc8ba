#include "platform/Signalling.h"

#include "base/FileDescriptor.h"

#include <cerrno>
#include <csignal>

#include <sys/syscall.h>

namespace {

/// Zero and below name whole groups of processes, and 1 is the system's own.
constexpr int lowestPID = 2;

int numberOf(Signal signal)
{
    switch (signal) {
    case Signal::terminate:
        return SIGTERM;
    case Signal::stop:
        return SIGSTOP;
    case Signal::resume:
        return SIGCONT;
    }
    Q_UNREACHABLE();
}

class ProcessHandle
{
public:
    explicit ProcessHandle(int pid) : m_pid(pid)
    {
#ifdef SYS_pidfd_open
        m_descriptor = FileDescriptor(int(::syscall(SYS_pidfd_open, pid, 0)));
#endif
    }

    bool send(int number) const
    {
#ifdef SYS_pidfd_send_signal
        if (m_descriptor)
            return ::syscall(SYS_pidfd_send_signal, m_descriptor.get(), number, nullptr, 0) == 0;
#endif
        return ::kill(m_pid, number) == 0;
    }

private:
    int m_pid;
    FileDescriptor m_descriptor;
};

} // namespace

bool isPIDFree(int pid)
{
    return pid >= lowestPID && ::kill(pid, 0) != 0 && errno == ESRCH;
}

SignalOutcome signalIfSame(Processes &processes, const ProcessIdentity &process, Signal signal,
                           const std::function<std::optional<ProcessIdentity>()> &identify)
{
    if (process.pid < lowestPID || process.pid == ::getpid())
        return SignalOutcome::refused;

    const ProcessHandle handle(process.pid);
    const auto present = identify();
    if (!present)
        return processes.processIsMissing(process.pid) ? SignalOutcome::gone : SignalOutcome::unverifiable;
    if (process.startTime.isEmpty() && process.startStamp.isEmpty())
        return SignalOutcome::unverifiable;
    if (!present->is(process))
        return SignalOutcome::anotherProcess;
    if (handle.send(numberOf(signal)))
        return SignalOutcome::sent;
    return errno == ESRCH ? SignalOutcome::gone : SignalOutcome::refused;
}
