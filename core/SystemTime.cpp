// Time functions over the platform clocks.
#include "core/SystemTime.h"

#include <atomic>

#include "platform/Thread.h"
#include "platform/Time.h"

namespace {

// 0 = not taken yet. Atomic so that threads may ask at the same time.
std::atomic<int64> elapsedOrigin{0};

} // namespace

int64 SystemTime()
{
    return platform::UnixTimeMicroseconds() + kUnixEpochInSystemTime;
}

status_t Snooze(int64 microseconds)
{
    platform::SleepMilliseconds(microseconds / 1000);
    return P_OK;
}

status_t SleepUntil(int64 time)
{
    const int64 now = SystemTime();
    if (time > now)
        Snooze(time - now);
    return P_OK;
}

double ElapsedSeconds()
{
    const int64 now = platform::MonotonicMicroseconds();
    int64 origin = 0;
    // The monotonic clock is above 0, so a stored origin is never mistaken for "not taken".
    if (elapsedOrigin.compare_exchange_strong(origin, now))
        return 0.0;
    return double(now - origin) / 1e6;
}

void ResetElapsedSeconds()
{
    elapsedOrigin.store(0);
}

int32 AtomicIncrement(int32* counter)
{
    return std::atomic_ref<int32>(*counter).fetch_add(1) + 1;
}

int32 AtomicDecrement(int32* counter)
{
    return std::atomic_ref<int32>(*counter).fetch_sub(1) - 1;
}
