// PMutex: recursion, blocking between threads, binding to one thread, and its guard.
#include "core/PMutex.h"

#include <atomic>

#include <gtest/gtest.h>

#include "core/PThread.h"
#include "core/Semaphore.h"
#include "core/SystemTime.h"

namespace {

// Two Lock calls by one thread need two Unlock calls before a second thread gets in. The other
// thread signals started just before its own Lock, so the first Unlock here happens while that
// thread is waiting or about to wait.
TEST(PMutex, IsRecursiveAndBlocksOtherThreadsUntilTheLastUnlock)
{
    PMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    ASSERT_TRUE(mutex.Lock());

    // Atomic because this thread reads it while the other may still be running. The plain bools in
    // the later tests are read only after WaitForExit.
    std::atomic<bool> acquired{false};
    Semaphore started;
    PThread other([&] {
        started.Release(1);
        if (mutex.Lock()) {
            acquired = true;
            mutex.Unlock();
        }
    });
    other.Resume();
    started.Acquire();
    mutex.Unlock();
    // A short pause gives a wrongly released mutex the chance to show; it asserts no timing.
    Snooze(20000);
    EXPECT_FALSE(acquired);
    mutex.Unlock();
    other.WaitForExit(nullptr);
    EXPECT_TRUE(acquired);
}

TEST(PMutex, BoundToOneThreadRefusesEveryOtherAtOnce)
{
    PMutex mutex;
    // From here on a Lock from another thread answers false instead of waiting.
    mutex.SetBoundThread(CurrentThreadId());
    // Held by the bound thread: a waiting lock in the other thread would never return.
    ASSERT_TRUE(mutex.Lock());

    // Both flags start true, so only a refused call can turn them false.
    bool lockAnswer = true;
    bool guardLocked = true;
    PThread other([&] {
        lockAnswer = mutex.Lock();
        PMutexLocker guard(mutex);
        guardLocked = guard.IsLocked();
    });
    // No Resume comes before this wait, yet the flags must have changed, so the wait has to let
    // the thread's body run.
    EXPECT_EQ(other.WaitForExit(nullptr), P_OK);
    EXPECT_FALSE(lockAnswer);
    EXPECT_FALSE(guardLocked);

    {
        PMutexLocker guard(mutex);
        EXPECT_TRUE(guard.IsLocked());
    }
    mutex.Unlock();

    // Zero lifts the binding. The mutex must be fully released by now, or the guard in the next
    // thread would wait for good.
    mutex.SetBoundThread(0);
    PThread unbound([&] {
        PMutexLocker guard(mutex);
        guardLocked = guard.IsLocked();
    });
    EXPECT_EQ(unbound.WaitForExit(nullptr), P_OK);
    EXPECT_TRUE(guardLocked);
}

TEST(PMutex, TryLockNeverWaits)
{
    PMutex mutex;
    ASSERT_TRUE(mutex.TryLock());
    ASSERT_TRUE(mutex.TryLock()); // recursive for its holder
    bool heldAnswer = true;
    PThread held([&] { heldAnswer = mutex.TryLock(); });
    EXPECT_EQ(held.WaitForExit(nullptr), P_OK);
    EXPECT_FALSE(heldAnswer);
    // Two successful TryLock calls took two levels. With one left, freeAnswer below would stay
    // false.
    mutex.Unlock();
    mutex.Unlock();

    bool freeAnswer = false;
    PThread free([&] {
        freeAnswer = mutex.TryLock();
        if (freeAnswer)
            mutex.Unlock();
    });
    EXPECT_EQ(free.WaitForExit(nullptr), P_OK);
    EXPECT_TRUE(freeAnswer);

    // The mutex is free at this point, so the refusal below comes from the binding alone.
    mutex.SetBoundThread(CurrentThreadId());
    bool boundAnswer = true;
    PThread refused([&] { boundAnswer = mutex.TryLock(); });
    EXPECT_EQ(refused.WaitForExit(nullptr), P_OK);
    EXPECT_FALSE(boundAnswer);
}

TEST(PMutex, LockerOfNoMutexIsEmpty)
{
    PMutexLocker guard(nullptr);
    EXPECT_FALSE(guard.IsLocked());
}

TEST(PMutex, GuardsACounterAcrossThreads)
{
    PMutex mutex;
    // A plain integer on purpose: 4 threads times 5000 rounds give 20000 only if no increment is
    // lost.
    int64 counter = 0;
    std::unique_ptr<PThread> threads[4];
    for (auto& thread : threads) {
        thread = std::make_unique<PThread>([&] {
            for (int i = 0; i < 5000; ++i) {
                PMutexLocker guard(mutex);
                ++counter;
            }
        });
        thread->Resume();
    }
    // All threads must end before counter is read and before the locals they captured by reference
    // go away.
    for (auto& thread : threads)
        thread->WaitForExit(nullptr);
    EXPECT_EQ(counter, 20000);
}

} // namespace
