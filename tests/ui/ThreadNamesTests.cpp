// The program's threads carry their documented names where the system shows them
// (/proc/<pid>/task/<tid>/comm, as top -H and debuggers read it).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "core/AsyncJob.h"
#include "core/Semaphore.h"
#include "tests/core/ConcurrencyTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/ProcessorThread.h"

namespace {

// Each thread reports its id from inside a job and is held there until its name was read.
// Shared by the test and the job, so that a thread leaving after the test never finds it gone.
struct HeldThread {
    Semaphore arrived;
    Semaphore leave;
    std::atomic<uint32> threadId{0};

    void Arrive()
    {
        threadId = CurrentThreadId();
        arrived.Release(1);
        leave.Acquire();
    }
    std::string NameAfterArrival()
    {
        arrived.Acquire();
        std::string name = SystemThreadName(threadId);
        leave.Release(1);
        return name;
    }
};

TEST(ThreadNames, WindowLooperProcessorThreadAndAsyncJobShowTheirNames)
{
    auto looper = std::make_shared<HeldThread>();
    auto* window = new TestWindow(PRect(0, 0, 100, 100), "plimowindow");
    window->Run();
    window->PostLambda([looper] { looper->Arrive(); });
    EXPECT_EQ(looper->NameAfterArrival(), "plimowindow");
    window->Quit();

    auto processor = std::make_shared<HeldThread>();
    ProcessorThread<int> jobs;
    jobs.SharedState()->jobFunction = [processor](int&) {
        processor->Arrive();
        return true;
    };
    jobs.AddJob(1);
    EXPECT_EQ(processor->NameAfterArrival(), "processorthread");

    auto async = std::make_shared<HeldThread>();
    ASSERT_EQ(RunAsyncJob([async] { async->Arrive(); }), P_OK);
    EXPECT_EQ(async->NameAfterArrival(), "async");
}

} // namespace
