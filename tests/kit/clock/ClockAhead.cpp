// Loaded before the C library (LD_PRELOAD), it moves the wall clock of a program, and of all that it starts, ahead by
// CLOCK_AHEAD_SECONDS, so that a process that started a moment ago has been running for that long as the program sees
// it. The clocks that measure intervals are left alone.

#include <cstdlib>
#include <ctime>

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

time_t secondsAhead()
{
    static const time_t ahead = [] {
        const char *const text = std::getenv("CLOCK_AHEAD_SECONDS");
        return text ? time_t(std::strtoll(text, nullptr, 10)) : time_t(0);
    }();
    return ahead;
}

bool isWallClock(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

} // namespace

extern "C" int clock_gettime(clockid_t clock, timespec *time)
{
    // The kernel's own call: looking up the library's could allocate, and an allocator may ask the time.
    const int result = int(syscall(SYS_clock_gettime, clock, time));
    if (result == 0 && isWallClock(clock))
        time->tv_sec += secondsAhead();
    return result;
}

extern "C" int gettimeofday(timeval *time, void *zone)
{
    const int result = int(syscall(SYS_gettimeofday, time, zone));
    if (result == 0)
        time->tv_sec += secondsAhead();
    return result;
}

extern "C" time_t time(time_t *stored)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (stored)
        *stored = now.tv_sec;
    return now.tv_sec;
}
