// RunAsyncJob: the job runs once on a thread of its own named "async", is counted while it
// lives, and is freed after.
#include "core/AsyncJob.h"

#include <atomic>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/PThread.h"
#include "core/Semaphore.h"
#include "tests/core/ConcurrencyTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace {

TEST(AsyncJob, RunsOnceOnAnAsyncThreadAndIsFreedAfter)
{
    Semaphore ran;
    Semaphore destroyed;
    std::atomic<int> runs{0};
    std::atomic<uint32> jobThread{0};
    Semaphore goOn;
    std::string name;
    auto signal = std::make_shared<DestroySignal>(&destroyed);
    const int32 before = CountRunningAsyncJobs();
    ASSERT_EQ(RunAsyncJob([signal, &runs, &jobThread, &name, &ran, &goOn] {
        ++runs;
        jobThread = CurrentThreadId();
        name = SystemThreadName(CurrentThreadId());
        ran.Release(1);
        goOn.Acquire();
    }),
        P_OK);
    signal.reset();

    ran.Acquire();
    // Counted while it runs, and no longer once the thread destroyed it.
    EXPECT_EQ(CountRunningAsyncJobs(), before + 1);
    goOn.Release(1);
    // The job's copy of the signal goes only when the thread destroys the job.
    destroyed.Acquire();
    // The count goes with the thread's last copy of the job, a moment after.
    WaitUntil([&] { return CountRunningAsyncJobs() == before; }, 20000);
    EXPECT_EQ(CountRunningAsyncJobs(), before);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(jobThread, CurrentThreadId());
    EXPECT_EQ(name, "async");
}

} // namespace
