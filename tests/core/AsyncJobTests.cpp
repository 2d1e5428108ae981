// RunAsyncJob: the job runs once on a thread of its own named "async", and is freed after.
#include "core/AsyncJob.h"

#include <atomic>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/PThread.h"
#include "core/Semaphore.h"
#include "tests/core/ConcurrencyTestSupport.h"

namespace {

TEST(AsyncJob, RunsOnceOnAnAsyncThreadAndIsFreedAfter)
{
    Semaphore ran;
    Semaphore destroyed;
    std::atomic<int> runs{0};
    std::atomic<uint32> jobThread{0};
    std::string name;
    auto signal = std::make_shared<DestroySignal>(&destroyed);
    ASSERT_EQ(RunAsyncJob([signal, &runs, &jobThread, &name, &ran] {
        ++runs;
        jobThread = CurrentThreadId();
        name = SystemThreadName(CurrentThreadId());
        ran.Release(1);
    }),
        P_OK);
    signal.reset();

    ran.Acquire();
    // The job's copy of the signal goes only when the thread destroys the job.
    destroyed.Acquire();
    EXPECT_EQ(runs, 1);
    EXPECT_NE(jobThread, CurrentThreadId());
    EXPECT_EQ(name, "async");
}

} // namespace
