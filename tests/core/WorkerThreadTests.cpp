// WorkerThread: the body loop, stopping and waiting, detaching, and the default name.
#include "core/WorkerThread.h"

#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "core/Semaphore.h"

namespace {

TEST(WorkerThread, BodyAnsweringFalseEndsTheLoopAndSignalsDone)
{
    std::atomic<int> calls{0};
    Semaphore called;
    WorkerThread worker([&](WorkerThread::State*) {
        ++calls;
        called.Release(1);
        return false;
    }, "once", false);
    EXPECT_TRUE(worker.IsRunning());
    // Without this wait, the stop could arrive before the first call and leave calls at 0.
    called.Acquire();
    worker.StopAndWait();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(calls, 1);
    // Stopping again and detaching must both be harmless once the worker has ended.
    worker.StopAndWait();
    worker.Detach();
}

TEST(WorkerThread, StopAndWaitEndsABodyThatWouldRunForever)
{
    std::atomic<int> calls{0};
    Semaphore busy;
    WorkerThread worker([&](WorkerThread::State*) {
        // Testing for exactly 3 releases the semaphore once, however often the body runs.
        if (++calls == 3)
            busy.Release(1);
        return true;
    }, "forever", true);
    busy.Acquire();
    worker.StopAndWait();
    const int seen = calls;
    EXPECT_GE(seen, 3);
    EXPECT_EQ(calls, seen);
}

TEST(WorkerThread, EmptyNameBecomesWorkerThread)
{
    std::string seenName;
    Semaphore called;
    WorkerThread worker([&](WorkerThread::State* state) {
        // Written before the release and read after StopAndWait, so the plain string needs no
        // lock.
        seenName = WorkerThread::ThreadName(state);
        called.Release(1);
        return false;
    }, "", false);
    called.Acquire();
    worker.StopAndWait();
    EXPECT_EQ(seenName, "worker_thread");
}

TEST(WorkerThread, DetachedWorkerFinishesAloneAfterItsOwnerIsGone)
{
    // The semaphores and the flag are declared outside the block because the body uses them after
    // the worker object is gone.
    Semaphore inBody;
    Semaphore proceed;
    Semaphore ended;
    std::atomic<bool> stopSeen{false};
    {
        WorkerThread worker([&](WorkerThread::State* state) {
            inBody.Release(1);
            proceed.Acquire();
            stopSeen = WorkerThread::StopRequested(state);
            ended.Release(1);
            return true;
        }, "detached", false);
        // Makes sure the body is already inside its call when the worker is destroyed. The
        // destructor must not wait for it, since proceed is released only afterwards.
        inBody.Acquire();
    }
    proceed.Release(1);
    ended.Acquire();
    EXPECT_TRUE(stopSeen);
}

} // namespace
