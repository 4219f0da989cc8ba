#include "app/QuitSignals.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

/// Both ends stay open until the process ends, since a signal may come at any time.
std::array<int, 2> signalPipe = {-1, -1};

void noteSignal(int)
{
    const int interruptedError = errno;
    knockAt(signalPipe[1]);
    errno = interruptedError;
}

bool isIgnored(int number)
{
    struct sigaction current = {};
    return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

std::optional<Knocks> catchQuitSignals(const std::function<void()> &onSignal)
{
    if (::pipe(signalPipe.data()) != 0)
        return std::nullopt;
    for (const int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        // Whoever started us under nohup wants us to outlive the terminal.
        if (number != SIGHUP || !isIgnored(number))
            ::sigaction(number, &action, nullptr);
    }
    return std::make_optional<Knocks>(FileDescriptor(::fcntl(signalPipe[0], F_DUPFD_CLOEXEC, 0)), onSignal);
}
