// The system clock: SystemTime, and sleeps that a wake request can cut short.
#include "core/PClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/SystemTime.h"

namespace {

// fMutex orders a sleeper's check of its wake flag against WakeSleepers, so no wake is lost.
class WallClock final : public PClock {
public:
    int64 Now() override { return SystemTime(); }

    void Sleep(int64 microseconds, const std::atomic<bool>& wake) override
    {
        std::unique_lock<std::mutex> lock(fMutex);
        fWoken.wait_for(lock, std::chrono::microseconds(microseconds),
            [&wake] { return wake.load(); });
    }

    void WakeSleepers() override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fWoken.notify_all();
    }

private:
    std::mutex fMutex;
    std::condition_variable fWoken;
};

} // namespace

PClock& SystemClock()
{
    // Never destroyed: timer threads may still sleep on it while the process runs its exit
    // handlers, and destroying a condition variable that has waiters waits for them.
    static WallClock* clock = new WallClock;
    return *clock;
}
