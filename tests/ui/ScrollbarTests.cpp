// UIScrollbar on the test window: knob and proportion, wheel notches and their animation,
// paging cadence on a fake clock, knob drags (the right button moves a tenth as fast),
// the double-click jump, collapsing, and the two-axis wheel.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIScrollbar.h"

namespace {

// Pauses advance the test clock instead of sleeping and note what the target showed.
class TimedScrollbar : public UIScrollbar {
public:
    using UIScrollbar::UIScrollbar;
    // One entry per wait, so a test can check the length of a wait and what had been scrolled when
    // it began.
    struct PauseRecord {
        int64 microseconds;
        float position;
    };
    std::vector<PauseRecord> pauses;

protected:
    // Paging waits through this override, so a held button runs through its rounds in no real
    // time.
    void Pause(int64 microseconds) override
    {
        // The position is read before the clock moves, so each record shows the result of the
        // round that has just scrolled, not of the next one.
        pauses.push_back({microseconds, Target()->DataPosition().y});
        if (auto* window = dynamic_cast<TestWindow*>(Window()))
            window->Clock().Advance(microseconds);
    }
};

// A vertical bar 228 pixels long beside a 100-pixel-high target holding 1000 rows: 200
// pixels of free track, a 20-pixel knob and 180 pixels of travel for 900 of data.
struct BarFixture {
    // The destructor deletes just the window. Target and bar hang in its element tree through the
    // root, so a test must not delete them itself.
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    UIElement* target = new UIElement(PRect(20, 0, 220, 100), "target", UI_WILL_DRAW, 1,
        64000, 1, 64000, 0, 0);
    TimedScrollbar* bar = new TimedScrollbar(PRect(0, 0, 14, 228), "vscrollbar", 1, target, 16);

    BarFixture()
    {
        auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 1, 64000, 1, 64000, 1, 0);
        window->SetRootElement(root, false, true, false);
        root->AddChild(target);
        root->AddChild(bar);
        bar->MoveTo(PPoint(0, 0), false);
        bar->ResizeTo(14, 228, false);
        // Thickness also sets the length of the two arrows: 228 - 2 * 14 leaves the 200 pixels of
        // track that the expected numbers below rest on. One pixel of knob travel is 900 / 180 = 5
        // pixels of data.
        bar->SetThickness(14);
        target->SetDataRect(PRect(0, 0, 200, 1000), 1, 1, false);
        target->AttachScrollbars(nullptr, bar);
        draw();
    }
    ~BarFixture() { delete window; }

    // Draws the bar directly instead of through a window pass, so it takes the window lock itself.
    // Tests call it after a change and before they rely on the knob's place or on collapsing.
    void draw()
    {
        PBitmap* surface = window->Surface();
        window->LockWindow();
        bar->Draw(*surface, surface->ClipRect());
        window->UnlockWindow();
    }
    float position() { return target->DataPosition().y; }
    void scrollTo(float y) { target->SetDataPosition(PPoint(0, y), true); }
};

// Position is scroll / (data - visible) and proportion is visible / data. With 400 rows at 100
// that gives 100 / 300 and 100 / 400: the knob is 0.25 * 200 = 50 long, travels 150 and starts at
// 14 + 50 = 64. Scrolling to 5000 is held at the end, 900.
TEST(ScrollbarTests, KnobFollowsPositionAndProportion)
{
    struct Case {
        PRect data;
        float scroll;
        float position;
        float proportion;
        PRect knob;
    };
    const Case cases[] = {
        {PRect(0, 0, 200, 1000), 0, 0, 0.1f, PRect(0, 14, 14, 34)},
        {PRect(0, 0, 200, 1000), 450, 0.5f, 0.1f, PRect(0, 104, 14, 124)},
        {PRect(0, 0, 200, 1000), 900, 1, 0.1f, PRect(0, 194, 14, 214)},
        {PRect(0, 0, 200, 1000), 5000, 1, 0.1f, PRect(0, 194, 14, 214)},
        {PRect(0, 0, 200, 400), 100, 1.0f / 3, 0.25f, PRect(0, 64, 14, 114)},
        // Everything shows: the knob fills the free track.
        {PRect(0, 0, 200, 50), 0, 0, 1, PRect(0, 14, 14, 214)},
        // A very long content leaves a knob one thickness long.
        {PRect(0, 0, 200, 100000), 0, 0, 0.001f, PRect(0, 14, 14, 28)},
        // No data rectangle at all.
        {PRect(), 0, 0, 1, PRect(0, 14, 14, 214)},
    };
    for (const Case& c : cases) {
        // A new fixture per case, so that no scroll position carries over into the next data
        // rectangle.
        BarFixture f;
        f.target->SetDataRect(c.data, 1, 1, false);
        f.scrollTo(c.scroll);
        f.draw();
        float position, proportion;
        f.bar->GetPositionAndProportion(&position, &proportion);
        EXPECT_NEAR(position, c.position, 1e-4) << c.data.bottom << " at " << c.scroll;
        EXPECT_NEAR(proportion, c.proportion, 1e-4) << c.data.bottom;
        EXPECT_EQ(f.bar->KnobRect(), c.knob) << c.data.bottom << " at " << c.scroll;
    }
}

TEST(ScrollbarTests, OneWheelNotchCoastsFourteenPixelsTowardsTheStart)
{
    BarFixture f;
    f.scrollTo(100);
    f.bar->MouseWheel(PPoint(), 1, 0);
    EXPECT_EQ(f.bar->Animator().Speed(), -4);
    // Each tick of 16666 microseconds takes half a pixel off the speed before moving: 3.5 + 3 +
    // 2.5 + 2 + 1.5 + 1 + 0.5 = 14, hence 100 - 14 = 86 below.
    const float speeds[] = {-3.5f, -3, -2.5f, -2, -1.5f, -1, -0.5f, 0};
    for (float speed : speeds) {
        f.window->Clock().Advance(16666);
        f.window->Tick();
        EXPECT_EQ(f.bar->Animator().Speed(), speed);
        EXPECT_TRUE(f.bar->Animator().IsRunning());
    }
    EXPECT_EQ(f.position(), 86);
    // Reaching speed 0 does not yet end the animation. It takes this ninth tick to stop the
    // animator and take it off the window's list, without moving the target.
    f.window->Clock().Advance(16666);
    f.window->Tick();
    EXPECT_FALSE(f.bar->Animator().IsRunning());
    EXPECT_EQ(f.window->CountAnimations(), 0);
    EXPECT_EQ(f.position(), 86);
}

// No tick runs in this test, so the speed changes through wheel events alone and shows which of
// them were counted.
TEST(ScrollbarTests, WheelEventsCloserThanTwelveMillisecondsCountOnce)
{
    BarFixture f;
    f.bar->MouseWheel(PPoint(), 1, 0);
    f.window->Clock().Advance(5000);
    f.bar->MouseWheel(PPoint(), 1, 0);
    EXPECT_EQ(f.bar->Animator().Speed(), -4);
    // Now 17 milliseconds after the counted event and 12 after the dropped one. The push of +4
    // meets the -4 still standing and gives 0, while the window keeps a single animation for the
    // bar.
    f.window->Clock().Advance(12000);
    f.bar->MouseWheel(PPoint(), 0, 0); // a zero delta pushes towards the end
    EXPECT_EQ(f.bar->Animator().Speed(), 0);
    EXPECT_EQ(f.window->CountAnimations(), 1);
}

TEST(ScrollbarTests, WheelStopsExactlyOnTheLimit)
{
    BarFixture f;
    f.scrollTo(5);
    // The notches lie 13 milliseconds apart, just over the 12 that would merge them, so their
    // speeds add up to far more than the 5 pixels left.
    for (int32 i = 0; i < 3; i++) {
        f.bar->MouseWheel(PPoint(), 1, 0);
        f.window->Clock().Advance(13000);
    }
    // Bounded, so that a bar which never stops fails the check below instead of hanging the test.
    for (int32 i = 0; i < 4 && f.bar->Animator().IsRunning(); i++) {
        f.window->Clock().Advance(16666);
        f.window->Tick();
    }
    EXPECT_FALSE(f.bar->Animator().IsRunning());
    EXPECT_EQ(f.position(), 0);
}

TEST(ScrollbarTests, PagingRepeatsAfterTwoHundredThenEveryHundredMilliseconds)
{
    BarFixture f;
    // The pointer rests at y 150 in the track below the knob for ten rounds.
    std::vector<std::pair<PPoint, int32>> script(10, {PPoint(5, 150), 1});
    // The released button ends the loop inside MouseDown, which would otherwise go on paging.
    script.push_back({PPoint(5, 150), 0});
    f.window->ScriptMouse(script);
    f.bar->MouseDown(PPoint(5, 150), 1, 1, 0);
    // Must hold before the entries are read by index.
    ASSERT_EQ(f.bar->pauses.size(), 10u);
    EXPECT_EQ(f.bar->pauses[0].microseconds, 200000);
    for (size_t i = 1; i < f.bar->pauses.size(); i++)
        EXPECT_EQ(f.bar->pauses[i].microseconds, 100000) << i;
    // One page per round until the knob (20 pixels per page) reaches the pointer.
    const float expected[] = {100, 200, 300, 400, 500, 600, 600, 600, 600, 600};
    // The first page comes before the first wait, so record 0 already shows 100. At 500 the knob
    // covers 114 to 134, at 600 it covers 134 to 154 and so holds y 150, which ends the paging
    // although the button stays down.
    for (size_t i = 0; i < 10; i++)
        EXPECT_EQ(f.bar->pauses[i].position, expected[i]) << i;
}

TEST(ScrollbarTests, RightButtonPagesByHalfTheVisibleExtent)
{
    BarFixture f;
    f.scrollTo(500);
    // At 500 the knob lies at 114 to 134, so the press at y 20 falls into the track above it and
    // pages towards the start.
    f.draw();
    f.window->ScriptMouse({{PPoint(5, 20), 2}, {PPoint(5, 20), 0}});
    f.bar->MouseDown(PPoint(5, 20), 2, 1, 0);
    // One round with the button held: half of the 100 visible pixels.
    EXPECT_EQ(f.position(), 450);
}

TEST(ScrollbarTests, KnobDragIsProportionalAndATenthAsFastWithTheRightButton)
{
    struct Case {
        uint32 buttons;
        float expected;
    };
    for (const Case& c : {Case{1, 900}, Case{2, 90}}) {
        BarFixture f;
        // The press at y 24 takes the knob in its middle and the pointer goes 180 pixels down, the
        // whole travel: 180 * 5 = 900. With the right button the knob follows by 18 pixels, giving
        // 90.
        f.window->ScriptMouse({{PPoint(5, 204), int32(c.buttons)}, {PPoint(5, 204), 0}});
        f.bar->MouseDown(PPoint(5, 24), c.buttons, 1, 0);
        EXPECT_EQ(f.position(), c.expected) << c.buttons;
        EXPECT_FALSE(f.bar->IsKnobDragging());
    }
}

TEST(ScrollbarTests, DoubleClickOnAnArrowJumpsUnlessSwitchedOff)
{
    BarFixture f;
    f.scrollTo(300);
    // No button is down by the time the bar asks, so the jump comes from the click count of 2
    // alone.
    f.window->SetMouse(PPoint(5, 220), 0);
    f.bar->MouseDown(PPoint(5, 220), 1, 2, 0);
    EXPECT_EQ(f.position(), 900);
    f.bar->MouseDown(PPoint(5, 5), 1, 2, 0);
    EXPECT_EQ(f.position(), 0);
    // Already at the start: nothing happens and nothing repeats.
    f.bar->MouseDown(PPoint(5, 5), 1, 2, 0);
    EXPECT_FALSE(f.bar->Animator().IsRunning());
    f.bar->SetOptions(0);
    f.bar->MouseDown(PPoint(5, 220), 1, 2, 0);
    // The animator has started, but no tick has run that could move the target.
    EXPECT_EQ(f.position(), 0);
    EXPECT_TRUE(f.bar->Animator().IsRunning()); // held like an arrow instead
}

TEST(ScrollbarTests, TwoAxisWheelScrollsAtOnceWithinTheLimits)
{
    BarFixture f;
    f.scrollTo(100);
    // A vertical bar ignores the first delta. The second is in data pixels, and a positive one
    // goes towards the end, opposite to the notches of MouseWheel.
    f.bar->MouseWheelXY(PPoint(), 30, 0, 0);
    EXPECT_EQ(f.position(), 100);
    f.bar->MouseWheelXY(PPoint(), 0, 40, 0);
    EXPECT_EQ(f.position(), 140);
    f.bar->MouseWheelXY(PPoint(), 0, 5000, 0);
    EXPECT_EQ(f.position(), 900);
    f.bar->MouseWheelXY(PPoint(), 0, -5000, 0);
    EXPECT_EQ(f.position(), 0);
    EXPECT_FALSE(f.bar->Animator().IsRunning());
}

TEST(ScrollbarTests, CollapsedBarGivesItsSpaceToTheTargetAndReturns)
{
    BarFixture f;
    f.bar->SetOptions(SCROLLBAR_COLLAPSE_WHEN_UNNEEDED);
    // 80 rows fit into the 100 visible pixels, so the bar is not needed.
    f.target->SetDataRect(PRect(0, 0, 200, 80), 1, 1, false);
    f.draw();
    EXPECT_TRUE(f.bar->IsCollapsed());
    EXPECT_EQ(f.bar->Thickness(), 1);
    // One pixel remains at the bar's right edge. The 13 given up go to the target, 200 + 13 = 213,
    // and come back once the data outgrows it again.
    EXPECT_EQ(f.bar->Frame(), PRect(13, 0, 14, 228));
    EXPECT_EQ(f.target->Frame().Width(), 213);
    f.target->SetDataRect(PRect(0, 0, 200, 1000), 1, 1, false);
    f.draw();
    EXPECT_FALSE(f.bar->IsCollapsed());
    EXPECT_EQ(f.bar->Frame(), PRect(0, 0, 14, 228));
    EXPECT_EQ(f.target->Frame().Width(), 200);
}

TEST(ScrollbarTests, DisabledBarDrawsNoKnob)
{
    BarFixture f;
    PBitmap* surface = f.window->Surface();
    PBitmap::FillRect(*surface, surface->ClipRect(), 0, 0xff000000);
    f.draw();
    const uint32 knobPixel = surface->PixelAt(PPoint(7, 24));
    f.bar->SetEnabled(false);
    // Wiped to the same colour as before the first drawing, so that a knob pixel left from it
    // cannot pass for a new one.
    PBitmap::FillRect(*surface, surface->ClipRect(), 0, 0xff000000);
    f.draw();
    EXPECT_NE(surface->PixelAt(PPoint(7, 24)), knobPixel);
}

// The -1 values mark a report that has not arrived.
struct ZoomReport {
    float total = -1;
    float startFraction = -1;
    int32 kind = -1;
};

// userData must point to a ZoomReport that outlives the callback's use. Each call overwrites the
// last, so a test sees the latest report.
void recordZoom(float total, float startFraction, void* userData, int32 kind)
{
    *static_cast<ZoomReport*>(userData) = ZoomReport{total, startFraction, kind};
}

TEST(ScrollbarTests, ZoomDragOfAKnobEndKeepsTheShortestKnobAndReports)
{
    BarFixture f;
    ZoomReport report;
    f.bar->SetOptions(SCROLLBAR_ZOOMABLE_KNOB);
    f.bar->SetZoomCallback(recordZoom, &report);
    // y 30 lies on the knob (14 to 34) but near its lower end, where a press resizes instead of
    // scrolling.
    f.window->SetMouse(PPoint(5, 30), 0);
    f.bar->MouseMoved(PPoint(5, 30), UI_INSIDE, nullptr);
    EXPECT_EQ(f.window->CursorKind(), 2);
    // The knob's lower end dragged far up stops 16 pixels below its start.
    f.window->ScriptMouse({{PPoint(5, 0), 1}, {PPoint(5, 0), 0}});
    f.bar->MouseDown(PPoint(5, 30), 1, 1, 0);
    EXPECT_EQ(report.kind, 0);
    // A knob of 16 pixels on a track of 200 stands for 100 visible pixels out of 100 * 200 / 16 =
    // 1250.
    EXPECT_EQ(report.total, 1250);
    EXPECT_EQ(report.startFraction, 0);
    EXPECT_EQ(f.position(), 0); // the owner applies the zoom
    // A double-click on the knob's middle saves the zoom state and reports kind 2.
    f.bar->SetOptions(0);
    // The report comes although the zoom option has just been cleared, so the double-click does
    // not depend on it.
    f.bar->MouseDown(PPoint(5, 24), 1, 2, 0);
    EXPECT_EQ(report.kind, 2);
    EXPECT_EQ(report.total, 100);
}

} // namespace
