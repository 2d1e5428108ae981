// Clocks of the operating system in microseconds.
#pragma once

#include <cstdint>

namespace platform {

// Wall-clock time since 1970-01-01 00:00 UTC.
int64_t UnixTimeMicroseconds();
// A clock that never jumps, for measuring intervals.
int64_t MonotonicMicroseconds();

} // namespace platform
