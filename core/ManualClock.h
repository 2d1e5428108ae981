// ManualClock: a clock that moves only when told to, for exact and fast tests of timed
// services. A sleeper returns once the time has been advanced past its wake time.
#pragma once

#include <condition_variable>
#include <mutex>

#include "core/PClock.h"

// Thread-safe: fMutex guards fNow and fSleepCalls.
class ManualClock final : public PClock {
public:
    explicit ManualClock(int64 start = 13'000'000'000'000'000LL) : fNow(start) {}

    int64 Now() override;
    void Sleep(int64 microseconds, const std::atomic<bool>& wake) override;
    void WakeSleepers() override;

    void Advance(int64 microseconds);
    // How many sleeps have begun so far.
    int64 SleepCalls();
    // Waits (up to a few real seconds, so a broken test fails instead of hanging) until
    // count sleeps have begun; false on time-out.
    bool WaitForSleepCalls(int64 count);
    // Advances and waits until a sleeper has gone back to sleep: one round of a service
    // that sleeps exactly the advanced time. False on time-out.
    bool AdvanceAndSettle(int64 microseconds);

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    int64 fNow;
    int64 fSleepCalls = 0;
};
