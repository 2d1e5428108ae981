// ScrollAnimator: wheel impulses, their spacing, the speed cap and the decay.
#include <gtest/gtest.h>

#include "tests/ui/support/TestWindow.h"
#include "ui/ScrollAnimator.h"

namespace {

// Steps a ScrollAnimator by hand: tests move the window's clock between impulses and call Step()
// once per tick, so nothing waits in real time. Wheel impulses and Start() feed one speed whose
// sign is opposite to the input's. The callback returns true every time, so a run ends through the
// speed or Stop().
struct AnimatorFixture {
    TestWindow* window = new TestWindow();
    ScrollAnimator animator;
    ~AnimatorFixture() { delete window; }
    void impulse(float delta)
    {
        animator.AddWheelImpulse(delta, window, [](uint64) { return true; });
    }
};

TEST(ScrollAnimatorTests, ImpulsesWithinTwelveMillisecondsCountOnce)
{
    AnimatorFixture f;
    f.impulse(1);
    // 5000 microseconds is inside the 12 ms gap, so the second impulse leaves the speed at -4
    // instead of -8.
    f.window->Clock().Advance(5000);
    f.impulse(1);
    EXPECT_EQ(f.animator.Speed(), -4);
    EXPECT_TRUE(f.animator.IsRunning());
    EXPECT_EQ(f.window->CountAnimations(), 1);
}

TEST(ScrollAnimatorTests, FiveClicksCoastForFortyTicks)
{
    AnimatorFixture f;
    for (int32 i = 0; i < 5; i++) {
        f.impulse(1);
        f.window->Clock().Advance(13000);
    }
    EXPECT_EQ(f.animator.Speed(), -20);
    EXPECT_EQ(f.window->CountAnimations(), 1);
    for (int32 tick = 0; tick < 40; tick++)
        ASSERT_TRUE(f.animator.Step()) << tick;
    EXPECT_EQ(f.animator.Speed(), 0);
    // The fortieth step still returned true with the speed at 0; only this one ends the run.
    EXPECT_FALSE(f.animator.Step());
    EXPECT_FALSE(f.animator.IsRunning());
}

TEST(ScrollAnimatorTests, SpeedIsCappedAtFifty)
{
    AnimatorFixture f;
    // Twelve impulses reach 48 and the thirteenth would make 52, so the cap has to cut it.
    for (int32 i = 0; i < 13; i++) {
        f.impulse(-1);
        f.window->Clock().Advance(13000);
    }
    EXPECT_EQ(f.animator.Speed(), 50);
}

TEST(ScrollAnimatorTests, EdgeDragAcceleratesToTheCap)
{
    AnimatorFixture f;
    f.animator.Start(1, f.window, [](uint64) { return true; });
    for (int32 tick = 0; tick < 200; tick++)
        f.animator.Step();
    EXPECT_EQ(f.animator.Speed(), -50);
    f.animator.Step();
    EXPECT_EQ(f.animator.Speed(), -50);
    f.animator.Stop();
    EXPECT_FALSE(f.animator.IsRunning());
    EXPECT_EQ(f.window->CountAnimations(), 0);
}

TEST(ScrollAnimatorTests, CrossingZeroStopsTheCoast)
{
    AnimatorFixture f;
    f.animator.Start(2, f.window, [](uint64) { return true; });
    f.animator.Step();
    f.animator.Start(0, f.window, [](uint64) { return true; });
    EXPECT_FALSE(f.animator.Step());
    EXPECT_EQ(f.animator.Speed(), 0);
}

} // namespace
