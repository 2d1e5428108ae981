// PClock: where timed services read the time and sleep, so that tests can drive them
// with a manual clock instead of waiting. Times are SystemTime microseconds.
#pragma once

#include <atomic>

#include "core/Types.h"

class PClock {
public:
    virtual ~PClock() = default;

    virtual int64 Now() = 0;
    // Sleeps the microseconds, or less when wake turns true and WakeSleepers is called.
    virtual void Sleep(int64 microseconds, const std::atomic<bool>& wake) = 0;
    // Lets every sleeper whose wake flag is set return at once.
    virtual void WakeSleepers() = 0;
};

// The wall clock (SystemTime); shared by every service that was given no other clock, and
// never destroyed.
PClock& SystemClock();
