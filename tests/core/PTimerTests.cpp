// PTimer driven by a manual clock: each test step advances the clock by one round and
// waits until the timer thread sleeps again, so call times and counts are exact.
#include "core/PTimer.h"

#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "core/ManualClock.h"
#include "core/Semaphore.h"
#include "tests/core/ConcurrencyTestSupport.h"

namespace {

struct Call {
    int32 number;
    int64 time;
    bool operator==(const Call&) const = default;
};

class PTimerTest : public testing::Test {
protected:
    void SetUp() override
    {
        fStart = fClock.Now();
        fTimer = std::make_unique<PTimer>(true, 1024000, fClock);
        ASSERT_TRUE(fClock.WaitForSleepCalls(1));
    }

    // One round after the given time; the clock then stands at the round's time.
    void round(int64 microseconds) { ASSERT_TRUE(fClock.AdvanceAndSettle(microseconds)); }

    // A timer that records its calls and answers keep.
    PTimerHandle addRecorded(std::vector<Call>& calls, uint32 id, int64 delay, int64 interval,
        int32 repeat, bool unique = false, bool keep = true)
    {
        return fTimer->AddTimer(
            [this, &calls, keep](int32 number) {
                std::lock_guard<std::mutex> lock(fCallsMutex);
                calls.push_back({number, fClock.Now() - fStart});
                return keep;
            },
            id, delay, interval, repeat, unique);
    }

    std::vector<Call> calls(const std::vector<Call>& recorded)
    {
        std::lock_guard<std::mutex> lock(fCallsMutex);
        return recorded;
    }

    ManualClock fClock;
    int64 fStart = 0;
    std::mutex fCallsMutex;
    std::unique_ptr<PTimer> fTimer;
};

TEST_F(PTimerTest, PowerOfTwoIntervalLowersThePeriodAndFiresEveryRound)
{
    std::vector<Call> recorded;
    addRecorded(recorded, 'over', 0, 512000, 0);
    EXPECT_EQ(fTimer->Period(), 1024000);
    round(1024000);
    EXPECT_EQ(fTimer->Period(), 512000);
    round(512000);
    round(512000);
    EXPECT_EQ(calls(recorded), (std::vector<Call>{{0, 1024000}, {1, 1536000}, {2, 2048000}}));
}

TEST_F(PTimerTest, RepeatRules)
{
    struct Case {
        const char* name;
        int64 interval;
        int32 repeat;
        bool keep;
        std::vector<int32> numbers; // call numbers over five rounds
        bool registeredAfter;
    };
    const Case cases[] = {
        {"interval 0 calls once whatever the repeat", 0, 5, true, {0}, false},
        {"repeat 3 calls three times", 1024000, 3, true, {0, 1, 2}, false},
        {"repeat 0 calls on every round", 1024000, 0, true, {0, 1, 2, 3, 4}, true},
        {"repeat -1 pauses after the call", 1024000, -1, true, {0}, true},
        {"answering false removes the timer", 1024000, 0, false, {0}, false},
    };
    for (const Case& c : cases) {
        std::vector<Call> recorded;
        addRecorded(recorded, 'type', 0, c.interval, c.repeat, false, c.keep);
        for (int i = 0; i < 5; ++i)
            round(1024000);
        std::vector<int32> numbers;
        for (const Call& call : calls(recorded))
            numbers.push_back(call.number);
        EXPECT_EQ(numbers, c.numbers) << c.name;
        EXPECT_EQ(fTimer->FindTimer('type', nullptr), c.registeredAfter) << c.name;
        fTimer->RemoveTimersWithId('type');
        round(1024000);
    }
}

TEST_F(PTimerTest, PausedTimerRestartsOneIntervalAfterReschedule)
{
    std::vector<Call> recorded;
    addRecorded(recorded, 'help', 0, 1024000, -1);
    round(1024000);
    round(1024000);
    fTimer->Reschedule('help'); // at 2,048,000: due at 3,072,000
    round(1024000);
    round(1024000);
    EXPECT_EQ(calls(recorded), (std::vector<Call>{{0, 1024000}, {1, 3072000}}));
}

TEST_F(PTimerTest, PauseRestartAndIntervalChangesByHandleAndById)
{
    std::vector<Call> byHandle;
    std::vector<Call> byId;
    const PTimerHandle handle = addRecorded(byHandle, 'upca', 0, 1024000, 0);
    addRecorded(byId, 'fnov', 0, 1024000, 0);
    round(1024000); // both fire at 1,024,000
    fTimer->PauseTimer(handle);
    fTimer->PauseTimersWithId('fnov');
    round(1024000);
    fTimer->RestartTimer(handle);     // at 2,048,000: due at 3,072,000
    fTimer->SetIntervalWithId('fnov', 2048000);
    fTimer->Reschedule('fnov');       // due at 4,096,000
    round(1024000);
    // Queued after the call at 3,072,000, which already set the next due time (4,096,000).
    fTimer->SetTimerInterval(handle, 2048000);
    round(1024000);
    round(1024000);
    round(1024000);
    EXPECT_EQ(calls(byHandle),
        (std::vector<Call>{{0, 1024000}, {1, 3072000}, {2, 4096000}, {3, 6144000}}));
    EXPECT_EQ(calls(byId), (std::vector<Call>{{0, 1024000}, {1, 4096000}, {2, 6144000}}));
}

TEST_F(PTimerTest, DelayComesBeforeTheFirstCall)
{
    std::vector<Call> recorded;
    addRecorded(recorded, 'help', 2048000, 1024000, 0);
    round(1024000);
    round(1024000);
    round(1024000);
    EXPECT_EQ(calls(recorded), (std::vector<Call>{{0, 2048000}, {1, 3072000}}));
}

TEST_F(PTimerTest, UniqueTimerIsAddedOnce)
{
    std::vector<Call> recorded;
    addRecorded(recorded, 'help', 0, 0, 0, true);
    addRecorded(recorded, 'help', 0, 0, 0, true);
    round(1024000);
    EXPECT_EQ(calls(recorded).size(), 1u);
}

TEST_F(PTimerTest, RemovingByIdAndAll)
{
    std::vector<Call> a;
    std::vector<Call> b;
    addRecorded(a, 'over', 1024000, 1024000, 0);
    addRecorded(b, 'help', 1024000, 1024000, 0);
    addRecorded(b, 'help', 1024000, 1024000, 0);
    fTimer->RemoveTimersWithId('help');
    round(1024000);
    EXPECT_EQ(calls(a).size(), 1u);
    EXPECT_TRUE(calls(b).empty());

    addRecorded(b, 0, 0, 1024000, 0);
    fTimer->RemoveTimersWithId(PTimer::kAllIds);
    round(1024000);
    EXPECT_EQ(calls(a).size(), 1u);
    EXPECT_TRUE(calls(b).empty());
    EXPECT_FALSE(fTimer->FindTimer('over', nullptr));
    EXPECT_FALSE(fTimer->FindTimer(0, nullptr));
}

TEST_F(PTimerTest, StaleHandleReachesNoOtherTimer)
{
    std::vector<Call> first;
    std::vector<Call> second;
    const PTimerHandle oneShot = addRecorded(first, 'help', 0, 0, 0);
    round(1024000);
    ASSERT_EQ(calls(first).size(), 1u);

    const PTimerHandle later = addRecorded(second, 'help', 0, 1024000, 0);
    EXPECT_NE(later, oneShot);
    fTimer->RemoveTimer(oneShot);
    fTimer->PauseTimer(oneShot);
    fTimer->SetTimerInterval(oneShot, 1);
    round(1024000);
    round(1024000);
    EXPECT_EQ(calls(second).size(), 2u);

    fTimer->RemoveTimer(later);
    fTimer->RemoveTimer(later);
    fTimer->RemoveTimer(PTimerHandle{});
    round(1024000);
    EXPECT_EQ(calls(second).size(), 2u);
}

TEST_F(PTimerTest, TickFollowsTheRegisteredIntervals)
{
    struct Case {
        const char* name;
        std::vector<int64> intervals;
        int64 tick;
    };
    const Case cases[] = {
        {"no timer", {}, 1024000},
        {"power-of-two milliseconds lower it", {512000}, 512000},
        {"a later odd interval raises it", {2000, 100000}, 16000},
        {"an odd interval alone does not lower it", {100000}, 1024000},
        {"one millisecond", {1000}, 1000},
        {"under a millisecond raises to one millisecond at most", {2000, 500}, 2000},
        {"longer than the cap", {2048000}, 1024000},
    };
    for (const Case& c : cases) {
        std::vector<Call> unused;
        for (int64 interval : c.intervals)
            addRecorded(unused, 'tick', 4096000, interval, 0);
        round(1024000);
        EXPECT_EQ(fTimer->CurrentTick(false), c.tick) << c.name;
        fTimer->RemoveTimersWithId('tick');
        round(fTimer->Period());
    }
}

TEST_F(PTimerTest, DelaysCountOnlyWhenAsked)
{
    std::vector<Call> unused;
    fTimer->PauseTimer(addRecorded(unused, 'help', 256000, 0, 0));
    round(1024000);
    fTimer->Sync();
    EXPECT_EQ(fTimer->CurrentTick(true), 256000);
    EXPECT_EQ(fTimer->CurrentTick(false), 1024000);
    EXPECT_EQ(fTimer->Period(), 256000);
}

bool countCall(intptr_t context, int32)
{
    EXPECT_EQ(context, 0);
    static int32 calls = 0;
    return ++calls < 2;
}

TEST_F(PTimerTest, PlainCallbackIsCalledWithContextZero)
{
    fTimer->AddTimer(countCall, 'over', 0, 1024000, 0, false);
    round(1024000);
    EXPECT_TRUE(fTimer->FindTimer('over', nullptr));
    round(1024000);
    EXPECT_FALSE(fTimer->FindTimer('over', nullptr));
}

TEST(PTimer, IdleFunctionEndsTheServiceOnItsOwnThread)
{
    ManualClock clock;
    Semaphore freed;
    auto* timer = new PTimer(false, 1024000, clock);
    ASSERT_TRUE(clock.WaitForSleepCalls(1));
    auto signal = std::make_shared<DestroySignal>(&freed);
    timer->SetIdleFunction([signal](PTimer*) { return true; });
    signal.reset();
    clock.Advance(1024000);
    freed.Acquire(); // the service freed its idle function: it is gone
}

TEST(PTimer, NearestPowerOfTwo)
{
    const struct {
        int64 n;
        int64 power;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {12, 16}, {24, 32}, {1000, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(NearestPowerOfTwo(c.n), c.power) << c.n;
}

TEST(PTimer, FiresOnTheSystemClock)
{
    Semaphore fired;
    PTimer timer(true, 1000, SystemClock());
    timer.AddTimer(
        [&fired](int32) {
            fired.Release(1);
            return false;
        },
        'help', 0, 0, 0, false);
    fired.Acquire();
}

} // namespace
