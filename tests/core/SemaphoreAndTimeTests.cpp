// Semaphore counting, the time functions and the atomic counters.
#include "core/Semaphore.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "core/PThread.h"
#include "core/SystemTime.h"

namespace {

// Checks a semaphore's count in one thread and as a handshake between two, then brackets the
// system time between two readings of the standard clock, and last counts with atomic calls from
// four threads. Each thread is resumed after it is made and waited for before the locals it
// captured by reference go away.
TEST(Semaphore, CountsReleases)
{
    Semaphore semaphore;
    EXPECT_FALSE(semaphore.TryAcquire());
    semaphore.Release(1);
    semaphore.Release(1);
    semaphore.Acquire();
    semaphore.Acquire();
    EXPECT_FALSE(semaphore.TryAcquire());
    // Releasing 0 adds nothing to the count, so the next try still fails.
    semaphore.Release(0);
    EXPECT_FALSE(semaphore.TryAcquire());
}

TEST(Semaphore, AcquireWaitsForAReleaseFromAnotherThread)
{
    Semaphore request;
    Semaphore answer;
    PThread other([&] {
        request.Acquire();
        answer.Release(1);
    });
    other.Resume();
    request.Release(1);
    answer.Acquire();
    EXPECT_EQ(other.WaitForExit(nullptr), P_OK);
}

TEST(SystemTime, CountsMicrosecondsSince1601)
{
    EXPECT_EQ(kUnixEpochInSystemTime, 11644473600000000LL);
    // std::time reads the kernel's coarse clock, which can lag a few milliseconds behind at a
    // second's turn: the precise system clock is the one to compare with.
    const auto microsecondsNow = [] {
        return int64(std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch()).count());
    };
    const int64 before = microsecondsNow();
    const int64 micros = SystemTime() - kUnixEpochInSystemTime;
    // The two readings enclose the call, so the comparison needs no tolerance.
    const int64 after = microsecondsNow();
    EXPECT_GE(micros, before);
    EXPECT_LE(micros, after);
}

TEST(SystemTime, SleepsReturnAtOnceForNothingToWaitFor)
{
    EXPECT_EQ(Snooze(0), P_OK);
    EXPECT_EQ(Snooze(999), P_OK);
    // A moment five seconds in the past counts as reached and gives P_OK, not an error.
    EXPECT_EQ(SleepUntil(SystemTime() - 5000000), P_OK);
}

TEST(SystemTime, ElapsedSecondsStartsAtZeroAfterAReset)
{
    ResetElapsedSeconds();
    // The comparison is exact: the first reading after a reset has to be 0.0, not a tiny elapsed
    // time.
    EXPECT_EQ(ElapsedSeconds(), 0.0);
    EXPECT_GE(ElapsedSeconds(), 0.0);
    ResetElapsedSeconds();
    EXPECT_EQ(ElapsedSeconds(), 0.0);
}

TEST(SystemTime, AtomicCountersAnswerTheNewValue)
{
    int32 counter = 0;
    EXPECT_EQ(AtomicIncrement(&counter), 1);
    EXPECT_EQ(AtomicDecrement(&counter), 0);
    EXPECT_EQ(AtomicDecrement(&counter), -1);

    counter = 0;
    std::unique_ptr<PThread> threads[4];
    for (auto& thread : threads) {
        thread = std::make_unique<PThread>([&counter] {
            for (int i = 0; i < 10000; ++i)
                AtomicIncrement(&counter);
        });
        thread->Resume();
    }
    // Waiting first makes the plain read of counter race-free; 4 x 10000 increments give 40000
    // only if none is lost.
    for (auto& thread : threads)
        thread->WaitForExit(nullptr);
    EXPECT_EQ(counter, 40000);
}

} // namespace
