// Moves the wall clock of a program forward by the seconds written in the file that JOURNEY_CLOCK_SHIFT names, read
// afresh at each call, so that a test can let an hour pass at once. Timers keep the true monotonic clock.
//
// It calls the kernel directly: the sanitizers ask for the time before the dynamic loader can answer a lookup.

#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

long shiftSeconds()
{
    const char *file = std::getenv("JOURNEY_CLOCK_SHIFT");
    if (file == nullptr)
        return 0;
    const long descriptor = syscall(SYS_openat, AT_FDCWD, file, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return 0;
    char text[32] = {};
    syscall(SYS_read, descriptor, text, sizeof text - 1);
    syscall(SYS_close, descriptor);
    return std::strtol(text, nullptr, 10);
}

} // namespace

extern "C" int clock_gettime(clockid_t clock, timespec *time)
{
    const long result = syscall(SYS_clock_gettime, clock, time);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        time->tv_sec += shiftSeconds();
    return int(result);
}

extern "C" int gettimeofday(timeval *time, void *zone)
{
    const long result = syscall(SYS_gettimeofday, time, zone);
    if (result == 0)
        time->tv_sec += shiftSeconds();
    return int(result);
}

extern "C" time_t time(time_t *out)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out != nullptr)
        *out = now.tv_sec;
    return now.tv_sec;
}
