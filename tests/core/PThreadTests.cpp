// PThread: creation behind the start gate, status codes, priorities, bodies and joining.
#include "core/PThread.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Semaphore.h"
#include "platform/Thread.h"
#include "tests/core/ConcurrencyTestSupport.h"

namespace {

// Written by the started thread and read by the test, hence the atomics. It must outlive the
// thread, which gets its bare address.
struct Probe {
    std::atomic<int> runs{0};
    std::atomic<uint32> threadId{0};
};

uint32 probeEntry(void* argument)
{
    auto* probe = static_cast<Probe*>(argument);
    SetThreadName("probe");
    probe->threadId = CurrentThreadId();
    ++probe->runs;
    // The value returned here is the exit code that WaitForExit hands to the caller.
    return 42;
}

TEST(PThread, PriorityScaleMapsToSystemPriorities)
{
    // The pairs sit on both sides of each step of the scale: 5 and 6, 7 and 8, 10 and 11, 15 and
    // 16, 110 and 111. Moving a threshold by one breaks a row.
    const struct {
        int32 priority;
        int32 system;
    } cases[] = {{0, -2}, {5, -2}, {6, -1}, {7, -1}, {8, 0}, {10, 0}, {11, 1}, {15, 1},
        {16, 2}, {110, 2}, {111, 15}, {120, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(PriorityToSystem(c.priority), c.system) << c.priority;
}

TEST(PThread, MissingNameOrEntryIsABadValue)
{
    Probe probe;
    PThread noName(nullptr, probeEntry, 10, &probe);
    PThread noEntry("x", nullptr, 10, &probe);
    // The constructor reports failure through the status and a reserved id. Later calls return an
    // error at once, so waiting for such a thread does not block.
    for (PThread* thread : {&noName, &noEntry}) {
        EXPECT_EQ(thread->Status(), P_BAD_VALUE);
        EXPECT_EQ(thread->ThreadId(), uint32(P_THREAD_CREATE_FAILED_ID));
        EXPECT_EQ(thread->Resume(), P_BAD_THREAD);
        EXPECT_EQ(thread->WaitForExit(nullptr), P_BAD_THREAD);
    }
}

TEST(PThread, RunsOnlyAfterResumeAndReportsItsExitCode)
{
    Probe probe;
    PThread thread("probe", probeEntry, 10, &probe);
    ASSERT_EQ(thread.Status(), P_OK);
    EXPECT_NE(thread.ThreadId(), 0u);
    EXPECT_NE(thread.ThreadId(), CurrentThreadId());
    // Not a matter of timing: the thread exists and has an id, but it is held at the gate until
    // Resume, so the entry cannot have run.
    EXPECT_EQ(probe.runs, 0);

    EXPECT_EQ(thread.Resume(), P_OK);
    // The gate opens once. A second Resume reports that and does not run the entry again.
    EXPECT_EQ(thread.Resume(), P_THREAD_NOT_SUSPENDED);
    uint32 exitCode = 0;
    EXPECT_EQ(thread.WaitForExit(&exitCode), P_OK);
    EXPECT_EQ(exitCode, 42u);
    EXPECT_EQ(probe.runs, 1);
    EXPECT_EQ(probe.threadId, thread.ThreadId());

    // Cleared so that the second wait must deliver the code again. The exit code outlasts the
    // first join, and waiting twice is allowed.
    exitCode = 0;
    EXPECT_EQ(thread.WaitForExit(&exitCode), P_OK);
    EXPECT_EQ(exitCode, 42u);
    EXPECT_EQ(thread.Resume(), P_THREAD_NOT_SUSPENDED);
}

TEST(PThread, WaitForExitStartsASuspendedThread)
{
    Probe probe;
    PThread thread("probe", probeEntry, 10, &probe);
    // Without opening the gate itself, the wait would block for ever on a thread that nobody
    // resumes.
    EXPECT_EQ(thread.WaitForExit(nullptr), P_OK);
    EXPECT_EQ(probe.runs, 1);
}

TEST(PThread, EveryPriorityStartsEvenWhenTheSystemRefusesIt)
{
    // A priority the system does not grant must not turn into a failed start; the thread then runs
    // all the same.
    for (int32 priority : {0, 7, 10, 15, 110, 120}) {
        Probe probe;
        PThread thread("probe", probeEntry, priority, &probe);
        ASSERT_EQ(thread.Status(), P_OK) << priority;
        EXPECT_EQ(thread.WaitForExit(nullptr), P_OK) << priority;
        EXPECT_EQ(probe.runs, 1) << priority;
    }
}

TEST(PThread, CopyKnowsOnlyIdAndStatus)
{
    Probe probe;
    PThread thread("probe", probeEntry, 10, &probe);
    PThread copy(thread);
    EXPECT_EQ(copy.ThreadId(), thread.ThreadId());
    EXPECT_EQ(copy.Status(), P_OK);
    // The copy has no hold on the thread, so it can neither resume nor join it. That is left to
    // the original, which is waited for below.
    EXPECT_EQ(copy.Resume(), P_BAD_THREAD);
    EXPECT_EQ(thread.WaitForExit(nullptr), P_OK);
}

TEST(PThread, BodyRunsOnceAndIsFreed)
{
    Semaphore destroyed;
    std::atomic<int> runs{0};
    {
        auto signal = std::make_shared<DestroySignal>(&destroyed);
        PThread thread([signal, &runs] { ++runs; });
        // Drops the test's own reference. The one captured in the body is then the last, so the
        // signal goes exactly when the body is freed.
        signal.reset();
        ASSERT_EQ(thread.Status(), P_OK);
        EXPECT_EQ(thread.WaitForExit(nullptr), P_OK);
    }
    // Returns once the body has been destroyed. A leaked body would make the test hang here and
    // not fail with a message.
    destroyed.Acquire();
    EXPECT_EQ(runs, 1);
}

TEST(PThread, DeletingAThreadThatNeverRanFreesItsBodyWithoutRunningIt)
{
    Semaphore destroyed;
    std::atomic<int> runs{0};
    {
        auto signal = std::make_shared<DestroySignal>(&destroyed);
        PThread thread([signal, &runs] { ++runs; });
        signal.reset();
    }
    // The object went out of scope without Resume or WaitForExit. The body must still be freed,
    // though its code may not run, so the counter stays 0.
    destroyed.Acquire();
    EXPECT_EQ(runs, 0);
}

TEST(PThread, DeletingARunningThreadLetsItFinish)
{
    Semaphore proceed;
    Semaphore finished;
    auto* thread = new PThread([&] {
        proceed.Acquire();
        finished.Release(1);
    });
    EXPECT_EQ(thread->Resume(), P_OK);
    // The body is still blocked on proceed, which is released in the next line. If the destructor
    // joined the thread, this would deadlock.
    delete thread;
    proceed.Release(1);
    // Keeps the test from returning while the body still needs the semaphores, which it holds by
    // reference.
    finished.Acquire();
}

TEST(PThread, SetThreadNameShowsTheNameCutToWhatTheSystemKeeps)
{
    // The kernel keeps 15 bytes; a cut never splits a UTF-8 character ("\xE2\x82\xAC" is one).
    const struct {
        // Twelve letters and a three-byte character make exactly 15 and fit. With 13 letters the
        // sum is 16, and a cut at 15 would leave two bytes of the character, so all three go and
        // 13 remain. Eight two-byte characters are 16 bytes, of which seven, 14 bytes, are kept.
        const char* name;
        const char* shown;
    } cases[] = {
        {"anim", "anim"},
        {"processorthread", "processorthread"},
        {"folder_size_reader_for_info", "folder_size_rea"},
        {"abcdefghijkl\xE2\x82\xAC", "abcdefghijkl\xE2\x82\xAC"},
        {"abcdefghijklm\xE2\x82\xAC", "abcdefghijklm"},
        {"abcdefghijklmn\xE2\x82\xAC", "abcdefghijklmn"},
        {"abcdefghijklmn\xC3\xBC", "abcdefghijklmn"},
        {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC",
            "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"},
    };
    for (const auto& c : cases) {
        std::string shown;
        PThread thread([&] {
            SetThreadName(c.name);
            // Read on the thread itself, while it surely exists. The string needs no lock because
            // the test looks at it after the join.
            shown = SystemThreadName(CurrentThreadId());
        });
        ASSERT_EQ(thread.WaitForExit(nullptr), P_OK);
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

// The process waits at its end for every thread it started, joined or not, except those that
// stopped counting (a thread stuck in a read of a mount that does not answer).
TEST(PThread, AThreadCountsAsRunningUntilItsEntryHasReturned)
{
    // The count covers the whole process, so threads left over from earlier tests have to end
    // before it can be compared with exact numbers.
    ASSERT_TRUE(platform::WaitForRunningThreads(5000000));
    Semaphore leave;
    Semaphore counted;
    std::atomic<uint32> released{0};
    {
        // Released at once: nothing joins it.
        PThread thread([&] {
            released = CurrentThreadId();
            leave.Acquire();
        });
        ASSERT_EQ(thread.Resume(), P_OK);
    }
    PThread stuck([&] {
        platform::StopCountingCurrentThread();
        counted.Release(1);
        leave.Acquire();
    });
    ASSERT_EQ(stuck.Resume(), P_OK);
    // Waits until the thread has taken itself out of the count; reading the count earlier could
    // still include it.
    counted.Acquire();
    // Its thread waits at the gate until the object goes.
    auto* neverStarted = new PThread([] {});

    // The two are the released thread, still inside its body, and the one held at the gate, which
    // counts although its body has not begun.
    EXPECT_EQ(platform::CountRunningThreads(), 2);
    EXPECT_FALSE(platform::WaitForRunningThreads(50000));
    const std::vector<uint32_t> running = platform::RunningThreadIds();
    EXPECT_NE(std::find(running.begin(), running.end(), released.load()), running.end());
    EXPECT_NE(std::find(running.begin(), running.end(), neverStarted->ThreadId()), running.end());
    EXPECT_EQ(std::find(running.begin(), running.end(), stuck.ThreadId()), running.end());

    leave.Release(1);
    EXPECT_FALSE(platform::WaitForRunningThreads(50000));
    EXPECT_EQ(platform::CountRunningThreads(), 1);
    // Deleting the object lets the thread at the gate leave without running its body, and with
    // that it drops out of the count.
    delete neverStarted;
    EXPECT_TRUE(platform::WaitForRunningThreads(5000000));
    leave.Release(1);
    // A thread that stopped counting can still be joined through its object.
    EXPECT_EQ(stuck.WaitForExit(nullptr), P_OK);
}

} // namespace
