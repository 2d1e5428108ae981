// Semaphore counting, the time functions and the atomic counters.
#include "core/Semaphore.h"

#include <ctime>
#include <memory>

#include <gtest/gtest.h>

#include "core/PThread.h"
#include "core/SystemTime.h"

namespace {

TEST(Semaphore, CountsReleases)
{
    Semaphore semaphore;
    EXPECT_FALSE(semaphore.TryAcquire());
    semaphore.Release(1);
    semaphore.Release(1);
    semaphore.Acquire();
    semaphore.Acquire();
    EXPECT_FALSE(semaphore.TryAcquire());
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
    const int64 before = int64(std::time(nullptr));
    const int64 seconds = (SystemTime() - kUnixEpochInSystemTime) / 1000000;
    const int64 after = int64(std::time(nullptr));
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

TEST(SystemTime, SleepsReturnAtOnceForNothingToWaitFor)
{
    EXPECT_EQ(Snooze(0), P_OK);
    EXPECT_EQ(Snooze(999), P_OK);
    EXPECT_EQ(SleepUntil(SystemTime() - 5000000), P_OK);
}

TEST(SystemTime, ElapsedSecondsStartsAtZeroAfterAReset)
{
    ResetElapsedSeconds();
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
    for (auto& thread : threads)
        thread->WaitForExit(nullptr);
    EXPECT_EQ(counter, 40000);
}

} // namespace
