// The animation queue: tasks, layer fades that merge, closing fades, ease-out, and the
// "anim" thread that Quit wakes and joins.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/SystemTime.h"
#include "tests/ui/support/TestWindow.h"

namespace {

// Drives a window's animation queue by hand: a tick moves the window's own clock forward and then
// runs the queue, so a test knows exactly how much time an animation has seen. Tasks and fades are
// queued on the window, and their effect is read back from the layer, from the callbacks and from
// the number of animations left. Two tests add a second thread: one ticks there while the test
// closes the same layers, the other lets the window's own anim thread run the task.
struct AnimationFixture {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    AnimationFixture()
    {
        window->SetRootElement(
            new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false,
            true, false);
    }
    ~AnimationFixture() { delete window; }
    void tick(int64 microseconds)
    {
        // The clock moves first, as Tick goes by the time it finds there.
        window->Clock().Advance(microseconds);
        window->Tick();
    }
    layer_id addPanel(int32 flags = 0)
    {
        return window->AddLayer(
            new UIElement(PRect(0, 0, 100, 100), "panel", 0, 0, 64000, 0, 64000, 1, 0),
            PPoint(0, 0), 1, flags, 0, false);
    }
};

TEST(AnimationTests, TimedTaskEndsWithExactlyItsDuration)
{
    AnimationFixture f;
    std::vector<uint64> calls;
    // The ticks fall at 16666, 33332 and 133332. The last is past the end, so the task gets 100000
    // instead, and it leaves the queue although it returned true.
    f.window->ScheduleTask(100000, [&](uint64 elapsed) {
        calls.push_back(elapsed);
        return true;
    });
    f.tick(16666);
    f.tick(16666);
    f.tick(100000);
    EXPECT_EQ(calls, (std::vector<uint64>{16666, 33332, 100000}));
    EXPECT_EQ(f.window->CountAnimations(), 0);
}

TEST(AnimationTests, OpenEndedTaskRunsUntilItDeclines)
{
    AnimationFixture f;
    int32 calls = 0;
    // A duration of 0 sets no end. The calls return true, true and false, so the fourth and fifth
    // ticks find nothing to run.
    f.window->ScheduleTask(0, [&](uint64) { return ++calls < 3; });
    for (int32 i = 0; i < 5; i++)
        f.tick(16666);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(f.window->CountAnimations(), 0);
}

TEST(AnimationTests, FadesOfOneLayerMerge)
{
    AnimationFixture f;
    const layer_id id = f.addPanel();
    // Halfway through its 200000 the fade from 1 to 0.2 stands at 1 - 0.8 * 0.5 = 0.6.
    f.window->AnimateLayer(id, 200000, true, 1, 0.2f, false, false, PRect(), PRect(), false,
        false, false);
    f.tick(100000);
    const float halfway = f.window->FindLayer(id)->opacity;
    EXPECT_NEAR(halfway, 0.6f, 1e-4);
    // This fade names 0 as its start, but it replaces the running one and goes on from the opacity
    // reached. At its midpoint that gives 0.6 + 0.4 * 0.5 = 0.8, where a fresh start from 0 would
    // give 0.5 and a visible jump.
    f.window->AnimateLayer(id, 100000, true, 0, 1, false, false, PRect(), PRect(), false,
        false, false);
    EXPECT_EQ(f.window->CountAnimations(), 1);
    f.tick(50000);
    EXPECT_NEAR(f.window->FindLayer(id)->opacity, halfway + (1 - halfway) * 0.5f, 1e-4);
    f.tick(50000);
    EXPECT_FLOAT_EQ(f.window->FindLayer(id)->opacity, 1);
    EXPECT_FALSE(f.window->FindLayer(id)->animating);
}

TEST(AnimationTests, ClosingFadeRemovesTheLayerAtItsEnd)
{
    for (const bool deleteOnClose : {true, false}) {
        SCOPED_TRACE(deleteOnClose);
        AnimationFixture f;
        auto* element = new UIElement(PRect(0, 0, 50, 50), "bubble", 0, 0, 64000, 0, 64000, 1, 0);
        std::atomic<int32> detached{0};
        element->SetDetachHandler([&](UIElement*) { detached++; });
        const layer_id id = f.window->AddLayer(element, PPoint(10, 10), 1, 0, 0, false);
        f.window->AnimateLayer(id, 100000, true, 1, 0, false, false, PRect(), PRect(), true,
            deleteOnClose, false);
        f.tick(50000);
        EXPECT_TRUE(f.window->HasLayer(id));
        // Together the ticks make 110000, past the fade's 100000, and that alone takes the layer
        // away; nobody calls CloseLayer.
        f.tick(60000);
        EXPECT_FALSE(f.window->HasLayer(id));
        EXPECT_EQ(f.window->CountAnimations(), 0);
        // Without deletion the element outlives its layer: it has been detached once and is the
        // test's to delete. In the other case the pointer must not be used after the fade's end.
        if (!deleteOnClose) {
            EXPECT_EQ(detached.load(), 1);
            delete element;
        }
    }
}

// A window's looper closes layers (a type-ahead's field at its time-out) while their closing
// fades end on the anim thread: each layer goes once, by whichever comes first, and the list
// is read and changed under the window lock on both sides.
TEST(AnimationTests, LayersClosedWhileTheirClosingFadesEndGoOnce)
{
    constexpr int32 kLayers = 8;
    AnimationFixture f;
    for (int32 round = 0; round < 100; round++) {
        SCOPED_TRACE(round);
        std::vector<layer_id> ids;
        // The vector gets its full size here because atomics cannot be moved, so it could not grow
        // later. The counters are atomic as either thread may run a callback.
        std::vector<std::atomic<int32>> closes(kLayers);
        for (int32 i = 0; i < kLayers; i++) {
            const layer_id id = f.addPanel();
            f.window->SetLayerCallback(id, [&closes, i](layer_id) { closes[i]++; });
            f.window->AnimateLayer(id, 10000, true, 1, 0, false, false, PRect(), PRect(),
                true, true, false);
            ids.push_back(id);
        }
        // The time is already at the fades' end when the thread starts, so its Tick finishes them
        // while the loop below closes the same layers. Which side gets to a layer first may differ
        // from round to round.
        f.window->Clock().Advance(10000);
        std::thread anim([&] { f.window->Tick(); });
        for (int32 i = kLayers - 1; i >= 0; i--)
            f.window->CloseLayer(ids[i], true, true);
        // The counts are final only after the join; until then a callback may still be running on
        // the other thread.
        anim.join();
        for (int32 i = 0; i < kLayers; i++)
            EXPECT_EQ(closes[i].load(), 1) << "layer " << i;
        EXPECT_EQ(f.window->CountLayers(), 0);
        f.tick(16666);
        EXPECT_EQ(f.window->CountAnimations(), 0);
    }
}

TEST(AnimationTests, EaseOutFrameLeadsTheOpacity)
{
    AnimationFixture f;
    const layer_id id = f.addPanel();
    // At half the time the opacity is linear, 0.5, while the frame has done three quarters of its
    // way from 0 to 100, as a quadratic ease-out gives: 100 * (1 - 0.5 * 0.5) = 75.
    f.window->AnimateLayer(id, 100000, true, 0, 1, true, false, PRect(0, 0, 100, 100),
        PRect(100, 0, 200, 100), false, false, true);
    f.tick(50000);
    PPoint position;
    float opacity;
    f.window->GetLayerInfo(id, &position, &opacity, nullptr, nullptr);
    EXPECT_FLOAT_EQ(opacity, 0.5f);
    EXPECT_EQ(position.x, 75);
}

TEST(AnimationTests, ClosingALayerDropsItsAnimations)
{
    AnimationFixture f;
    const layer_id id = f.addPanel();
    f.window->AnimateLayer(id, 100000, true, 1, 0, false, false, PRect(), PRect(), false,
        false, false);
    // No tick has run since the fade was queued, so the empty queue is the work of CloseLayer
    // alone.
    f.window->CloseLayer(id, true, false);
    EXPECT_EQ(f.window->CountAnimations(), 0);
}

TEST(AnimationTests, IdleStartRecordFormsAndRemovingALayersAnimations)
{
    AnimationFixture f;
    // This step does not decline and is queued with no end, so the queue stays busy for the rest
    // of the test.
    const auto step = [](void*, int64) { return true; };
    UIAnimationEntry* running = nullptr;
    UIAnimationEntry* first = f.window->AddAnimationIfIdle(step, 0, nullptr, &running);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(running, nullptr);
    EXPECT_EQ(f.window->FirstAnimation(), first);
    // Something is queued: nothing starts, and the caller learns what runs.
    EXPECT_EQ(f.window->AddAnimationIfIdle(step, 0, nullptr, &running), nullptr);
    EXPECT_EQ(running, first);
    EXPECT_EQ(f.window->CountAnimations(), 1);

    const layer_id id = f.addPanel();
    UILayerRecord* record = f.window->FindLayer(id);
    f.window->AnimateLayer(id, 100000, true, 1, 0, false, false, PRect(), PRect(), false,
        false, false);
    EXPECT_TRUE(f.window->IsLayerAnimating(record));
    float opacity = 0;
    // Looking up by record must answer the same as by id, and callers may pass null for values
    // they do not want. The opacity is still the fade's start value, as nothing has ticked.
    EXPECT_EQ(f.window->LayerInfoOf(record, nullptr, &opacity, nullptr, nullptr),
        f.window->GetLayerInfo(id, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FLOAT_EQ(opacity, 1);
    f.window->SetLayerRecordFlags(record, LAYER_MODAL);
    EXPECT_EQ(f.window->LayerFlags(id), LAYER_MODAL);
    // The layer's fade goes; the open-ended task stays.
    f.window->RemoveLayerAnimations(record);
    EXPECT_EQ(f.window->CountAnimations(), 1);
    EXPECT_EQ(f.window->FirstAnimation(), first);
    EXPECT_EQ(f.window->LayerInfoOf(nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(AnimationTests, QuitWakesAndJoinsASleepingAnimThread)
{
    auto* window = new TestWindow();
    window->UseAnimThread(true);
    window->SetRootElement(new UIElement(2, "root", 1, 0), false, true, false);
    window->Show();
    std::atomic<int32> calls{0};
    window->ScheduleTask(0, [&](uint64) {
        calls++;
        // Declining at the first call empties the queue, which leaves the anim thread nothing to
        // do but sleep; Quit has to get it out of that state.
        return false;
    });
    // This window does not wait for ticks from the test, so the test polls, with a bound that
    // turns a thread that does not run into a failure and not a hang.
    for (int32 i = 0; i < 500 && calls.load() == 0; i++)
        Snooze(2000);
    EXPECT_EQ(calls.load(), 1);
    window->Quit();
}

TEST(AnimationTests, FlashRectFadesOutAndCloses)
{
    AnimationFixture f;
    const layer_id id = f.window->FlashRect(PRect(10, 10, 60, 40), 0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(f.window->LayerFlags(id), 0x818);
    EXPECT_EQ(f.window->FindLayer(id)->element->Frame(), PRect(10, 10, 60, 40));
    // One second in, the opacity is 0.25, and after the second one the layer has closed itself. A
    // straight fade with these values starts at 0.5.
    f.tick(1000000);
    EXPECT_NEAR(f.window->FindLayer(id)->opacity, 0.25f, 1e-4);
    f.tick(1000000);
    EXPECT_FALSE(f.window->HasLayer(id));
}

TEST(AnimationTests, EasingAndNearEquality)
{
    float value = 0;
    // Each call covers a fifth of the remaining distance: 0 + (10 - 0) * 0.2 = 2, then 2 + (0 - 2)
    // * 0.2 = 1.6.
    EaseTowards(&value, 10);
    EXPECT_FLOAT_EQ(value, 2);
    EaseTowards(&value, 0);
    EXPECT_FLOAT_EQ(value, 1.6f);
    // Near 1 a gap of 0.0001 still counts as equal and 0.001 does not. Near 0 the limit lies
    // between 0.0001 and 0.0003, and the sign of the gap does not help it pass.
    EXPECT_TRUE(FloatsNearlyEqual(1.0001f, 1));
    EXPECT_FALSE(FloatsNearlyEqual(1.001f, 1));
    EXPECT_TRUE(FloatsNearlyEqual(0.0001f, 0));
    EXPECT_FALSE(FloatsNearlyEqual(-0.0003f, 0));
    EXPECT_TRUE(FloatsNearlyEqual(-2, -2));
}

} // namespace
