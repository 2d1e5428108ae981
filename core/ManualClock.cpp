// ManualClock: time that tests move.
#include "core/ManualClock.h"

#include <chrono>

// Keeps time as a number under a mutex that only Advance moves. Sleep counts itself and waits on
// fChanged until its wake time or its flag; Advance, WakeSleepers and each new sleep notify that
// same condition. WaitForSleepCalls uses it to see sleeps begin.
int64 ManualClock::Now()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fNow;
}

void ManualClock::Sleep(int64 microseconds, const std::atomic<bool>& wake)
{
    std::unique_lock<std::mutex> lock(fMutex);
    const int64 wakeTime = fNow + microseconds;
    ++fSleepCalls;
    fChanged.notify_all();
    fChanged.wait(lock, [&] { return fNow >= wakeTime || wake.load(); });
}

void ManualClock::WakeSleepers()
{
    // The lock keeps the notify from falling between a sleeper's check of wake and its wait, where
    // it would be lost.
    std::lock_guard<std::mutex> lock(fMutex);
    fChanged.notify_all();
}

void ManualClock::Advance(int64 microseconds)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fNow += microseconds;
    fChanged.notify_all();
}

int64 ManualClock::SleepCalls()
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fSleepCalls;
}

bool ManualClock::WaitForSleepCalls(int64 count)
{
    std::unique_lock<std::mutex> lock(fMutex);
    return fChanged.wait_for(lock, std::chrono::seconds(10),
        [&] { return fSleepCalls >= count; });
}

bool ManualClock::AdvanceAndSettle(int64 microseconds)
{
    // Read before Advance: the woken sleeper may be back in Sleep before the wait below starts,
    // and must still count.
    const int64 before = SleepCalls();
    Advance(microseconds);
    return WaitForSleepCalls(before + 1);
}
