// ProcessorThread: lazy and explicit start, arrival order, choice predicates, refused and
// removed jobs, waiting for the running job, ending and both stops.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "core/SystemTime.h"
#include "ui/ProcessorThread.h"

namespace {

struct Job {
    int32 number;
};

// Jobs record their numbers; the gate holds the first job until the test has queued the rest.
struct Recorder {
    std::mutex mutex;
    std::vector<int32> seen;
    Semaphore gate;
    Semaphore done;

    std::vector<int32> Seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
};

void install(ProcessorThread<Job>& thread, Recorder& recorder, bool gateFirst)
{
    auto first = std::make_shared<std::atomic<bool>>(gateFirst);
    thread.SharedState()->jobFunction = [&recorder, first](Job& job) {
        if (first->exchange(false))
            recorder.gate.Acquire();
        {
            std::lock_guard<std::mutex> lock(recorder.mutex);
            recorder.seen.push_back(job.number);
        }
        recorder.done.Release(1);
        return job.number >= 0;
    };
}

TEST(ProcessorThread, RunsJobsInArrivalOrder)
{
    Recorder recorder;
    ProcessorThread<Job> thread("jobs");
    install(thread, recorder, true);
    for (int32 n : {1, 2, 3})
        thread.AddJob(Job{n});
    recorder.gate.Release(1);
    for (int i = 0; i < 3; ++i)
        recorder.done.Acquire();
    EXPECT_EQ(recorder.Seen(), (std::vector<int32>{1, 2, 3}));
}

TEST(ProcessorThread, FirstChoiceRunsBeforeTheOthers)
{
    Recorder recorder;
    ProcessorThread<Job> thread;
    install(thread, recorder, true);
    thread.SharedState()->firstChoice = [](Job& job) { return job.number == 30; };
    // The first job is taken at once and waits at the gate; the choice applies to the rest.
    thread.AddJob(Job{0});
    for (int32 n : {10, 20, 30})
        thread.AddJob(Job{n});
    recorder.gate.Release(1);
    for (int i = 0; i < 4; ++i)
        recorder.done.Acquire();
    std::vector<int32> seen = recorder.Seen();
    // 0 may have been taken before or after the others were queued.
    std::erase(seen, 0);
    EXPECT_EQ(seen, (std::vector<int32>{30, 10, 20}));
}

TEST(ProcessorThread, FalseFromTheJobFunctionEndsTheWorker)
{
    Recorder recorder;
    ProcessorThread<Job> thread;
    install(thread, recorder, false);
    thread.AddJob(Job{-1});
    recorder.done.Acquire();
    thread.AddJob(Job{5});
    thread.AddJob(Job{6});
    Snooze(50000);
    EXPECT_EQ(recorder.Seen(), (std::vector<int32>{-1}));
}

TEST(ProcessorThread, NeverStartedWhenStartingIsNotAllowed)
{
    Recorder recorder;
    {
        ProcessorThread<Job> thread(nullptr, 2000000, false, false);
        install(thread, recorder, false);
        thread.AddJob(Job{1});
        Snooze(20000);
    }
    EXPECT_TRUE(recorder.Seen().empty());
}

TEST(ProcessorThread, StopGivesUpOnAHungJobAfterThePeriod)
{
    // Shared with the job, which outlives the thread object.
    auto release = std::make_shared<Semaphore>();
    auto started = std::make_shared<Semaphore>();
    auto* thread = new ProcessorThread<Job>(nullptr, 100000, true, true);
    thread->SharedState()->jobFunction = [release, started](Job&) {
        started->Release(1);
        release->Acquire();
        return true;
    };
    thread->AddJob(Job{1});
    started->Acquire();
    auto before = std::chrono::steady_clock::now();
    delete thread;
    auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    // The worker still holds the state; it frees it when the job returns.
    release->Release(1);
}

// A job may end its owner (a press that closes its window): Stop from inside the job
// returns at once, and the worker leaves when the job returns.
TEST(ProcessorThread, StopFromInsideAJobDoesNotWaitForIt)
{
    auto* thread = new ProcessorThread<Job>(nullptr, 2000000, false, true);
    auto queued = std::make_shared<Semaphore>();
    auto stopped = std::make_shared<Semaphore>();
    auto waited = std::make_shared<std::chrono::steady_clock::duration>();
    thread->SharedState()->jobFunction = [thread, queued, stopped, waited](Job&) {
        queued->Acquire(); // AddJob has returned: the owner may go
        auto before = std::chrono::steady_clock::now();
        delete thread;
        *waited = std::chrono::steady_clock::now() - before;
        stopped->Release(1);
        return true;
    };
    thread->AddJob(Job{1});
    queued->Release(1);
    stopped->Acquire();
    EXPECT_LT(*waited, std::chrono::milliseconds(500));
}

TEST(ProcessorThread, EqualJobsAreRefusedWhileOneIsQueued)
{
    Recorder recorder;
    ProcessorThread<Job> thread;
    install(thread, recorder, true);
    thread.SharedState()->sameJob = [](const Job& queued, const Job& added) {
        return queued.number == added.number;
    };
    // The first job is running (held at the gate), so it no longer counts as queued.
    EXPECT_TRUE(thread.AddJob(Job{1}));
    while (!thread.IsBusy())
        Snooze(1000);
    struct Case {
        int32 number;
        bool accepted;
    } cases[] = {{1, true}, {2, true}, {1, false}, {2, false}, {3, true}};
    for (const Case& c : cases)
        EXPECT_EQ(thread.AddJob(Job{c.number}), c.accepted) << c.number;
    recorder.gate.Release(1);
    for (int i = 0; i < 4; ++i)
        recorder.done.Acquire();
    EXPECT_EQ(recorder.Seen(), (std::vector<int32>{1, 1, 2, 3}));
    // Once run, a job may be queued again.
    EXPECT_TRUE(thread.AddJob(Job{2}));
    recorder.done.Acquire();
}

TEST(ProcessorThread, AJobLockBoundToAnotherThreadRefusesAndRemovesNothing)
{
    Recorder recorder;
    ProcessorThread<Job> thread(nullptr, 2000000, false, false);
    install(thread, recorder, false);
    EXPECT_TRUE(thread.AddJob(Job{1}));
    thread.SharedState()->jobLock.SetBoundThread(CurrentThreadId() + 1);
    EXPECT_FALSE(thread.AddJob(Job{2}));
    EXPECT_EQ(thread.RemoveJobs([](const Job&) { return true; }), 0);
    thread.SharedState()->jobLock.SetBoundThread(0);
    EXPECT_EQ(thread.SharedState()->jobs.size(), 1u);
}

TEST(ProcessorThread, RemoveJobsTakesOnlyTheAcceptedQueuedJobs)
{
    Recorder recorder;
    ProcessorThread<Job> thread;
    install(thread, recorder, true);
    thread.AddJob(Job{100});
    while (!thread.IsBusy())
        Snooze(1000);
    for (int32 n : {1, 2, 3, 4, 5})
        thread.AddJob(Job{n});
    EXPECT_EQ(thread.RemoveJobs([](const Job& job) { return job.number % 2 == 0 || job.number == 100; }), 2);
    recorder.gate.Release(1);
    for (int i = 0; i < 4; ++i)
        recorder.done.Acquire();
    EXPECT_EQ(recorder.Seen(), (std::vector<int32>{100, 1, 3, 5}));
}

// An owner that rebuilds what its jobs point into removes the queued ones and waits for the
// running one: when the wait returns, that job has finished its work.
TEST(ProcessorThread, WaitForRunningJobReturnsAfterTheJobEnded)
{
    ProcessorThread<Job> thread;
    Semaphore started;
    std::atomic<int32> finished{0};
    thread.SharedState()->jobFunction = [&](Job& job) {
        started.Release(1);
        Snooze(job.number * 1000);
        finished.fetch_add(1);
        return true;
    };
    thread.WaitForRunningJob(); // nothing runs yet
    thread.AddJob(Job{150});
    thread.AddJob(Job{150});
    started.Acquire();
    thread.RemoveJobs([](const Job&) { return true; });
    thread.WaitForRunningJob();
    EXPECT_EQ(finished.load(), 1);
    EXPECT_FALSE(thread.IsBusy());
}

TEST(ProcessorThread, StartRunsAWorkerThatJobsAloneWouldNotStart)
{
    Recorder recorder;
    ProcessorThread<Job> thread("started", 2000000, true, false);
    install(thread, recorder, false);
    thread.AddJob(Job{1});
    Snooze(20000);
    EXPECT_TRUE(recorder.Seen().empty());
    thread.Start();
    thread.Start();
    thread.AddJob(Job{2});
    recorder.done.Acquire();
    recorder.done.Acquire();
    EXPECT_EQ(recorder.Seen(), (std::vector<int32>{1, 2}));
}

// The waiting stop outlasts the period: when it returns, the job has ended, so the owner
// may free what the job used.
TEST(ProcessorThread, StopAndWaitReturnsOnlyAfterTheRunningJobEnded)
{
    auto* thread = new ProcessorThread<Job>(nullptr, 50000, true, true);
    Semaphore started;
    auto ended = std::make_unique<std::atomic<bool>>(false);
    std::atomic<bool>* endedFlag = ended.get();
    thread->SharedState()->jobFunction = [&started, endedFlag](Job&) {
        started.Release(1);
        Snooze(300000);
        endedFlag->store(true);
        return true;
    };
    thread->AddJob(Job{1});
    thread->AddJob(Job{2});
    started.Acquire();
    thread->StopAndWait();
    EXPECT_TRUE(ended->load());
    ended.reset(); // what the job used goes; asan sees any later use
    delete thread;
}

} // namespace
