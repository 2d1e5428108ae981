// Clocks on clock_gettime.
#include "platform/Time.h"

#include <time.h>

namespace platform {

namespace {

// Reads a clock as whole microseconds, dropping the rest: 2 s and 1999 ns give 2000001.
int64_t readClock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

int64_t UnixTimeMicroseconds()
{
    return readClock(CLOCK_REALTIME);
}

int64_t MonotonicMicroseconds()
{
    return readClock(CLOCK_MONOTONIC);
}

} // namespace platform
