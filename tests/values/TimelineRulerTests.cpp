// UITimeline in a timeline view on the test window with a scripted mouse: which press does
// what, the marker's grab distance and jumps, scrubbing, the zoom drag, zooming out to fit,
// the wheel, the position's clamp and auto-scroll, and what an unusable editor leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/values/TimelineTestSupport.h"

namespace {

// The tests hand a RecordingEditor to a TimelineWindow, send presses, wheel turns or direct calls
// to its view and ruler, and read the result back from the position, the zoom, the scroll offset
// and what the editor recorded. Table tests build a new window for each case, so no scroll, zoom
// or marker carries over. Position, scroll and cursor calls on the view are made under a
// UIWindowLocker, while drags and wheel turns run outside it. The expected numbers rest on 256
// ticks a quarter and a zoom in pixels a quarter: zoom 64 means 4 ticks a pixel, zoom 32 means 8.
constexpr uint32 kCtrl = 0x2;

// What a press did.
std::string outcome(TimelineWindow& f, int32 startPosition, float startZoom, bool startActive,
    const bool* active)
{
    UIWindowLocker locker(f.window, false);
    if (active != nullptr && *active != startActive)
        return "range";
    if (f.view->Position() != startPosition)
        return "position";
    // Zooming out inside a window only queues an animation, and the zoom may still be the old one
    // here. The pending animation is what tells it from a zoom drag, so this check comes before
    // the zoom's.
    if (f.window->CountAnimations() > 0)
        return "zoom out";
    if (f.editor->Zoom() != startZoom)
        return "zoom drag";
    return "nothing";
}

TEST(TimelineRuler, PressZonesChooseWhatThePressDoes)
{
    struct Case {
        const char* name;
        int32 viewOptions;
        float x;
        bool upper;
        uint32 buttons;
        uint32 modifiers;
        int32 clicks;
        const char* expected;
    };
    const int32 kRange = TIMELINE_VIEW_RANGE_EDITING;
    const Case cases[] = {
        {"lower half", 0, 300, false, 1, 0, 1, "position"},
        {"left of the inset", 0, 40, true, 1, 0, 1, "position"},
        {"fit width", TIMELINE_VIEW_FIT_WIDTH, 300, true, 1, 0, 1, "position"},
        {"upper, one click", 0, 300, true, 1, 0, 1, "zoom drag"},
        {"upper, double click", 0, 300, true, 1, 0, 2, "zoom out"},
        {"upper, right button", 0, 300, true, 2, 0, 1, "zoom out"},
        {"range: Ctrl and left", kRange, 300, true, 1, kCtrl, 1, "range"},
        {"range: right button", kRange, 300, true, 2, 0, 1, "zoom drag"},
        {"range: double click", kRange, 300, true, 1, 0, 2, "zoom out"},
        {"range: Ctrl and right", kRange, 300, true, 2, kCtrl, 1, "zoom drag"},
    };
    for (const Case& c : cases) {
        // The marker starts at 4096, away from where the presses land, so a jump shows up as a
        // changed position.
        TimelineWindow f(new RecordingEditor(0, 8192, 64), c.viewOptions, 600, 4096);
        BoundRange range;
        range.bindTo(f.ruler);
        const float startZoom = f.editor->Zoom();
        const PPoint press(c.x, c.upper ? f.upperY() : f.lowerY());
        // The 20 pixels down matter: they are a tenth of the 200 that double the zoom, enough to
        // move it off 64. Without movement a zoom drag would be reported as "nothing".
        f.drag({press, press + PPoint(30, 20)}, c.buttons, c.modifiers, c.clicks);
        EXPECT_EQ(outcome(f, 4096, startZoom, false, &range.active), c.expected) << c.name;
    }
}

TEST(TimelineRuler, CursorShowsWhatAPressWouldDo)
{
    struct Case {
        const char* name;
        int32 viewOptions;
        int32 tick;
        bool upper;
        uint32 modifiers;
        int32 expected;
    };
    const int32 kRange = TIMELINE_VIEW_RANGE_EDITING;
    // With 8 ticks a pixel the 64-tick grab distance is 8 pixels and includes its limit: 2048 - 64
    // still counts as near the end. Tick 1500 is 476 from the start and 548 from the end, so it
    // lies between.
    const Case cases[] = {
        {"upper", 0, 2000, true, 0, 3},
        {"upper with fit width", TIMELINE_VIEW_FIT_WIDTH, 2000, true, 0, 3},
        {"lower", 0, 2000, false, 0, 0},
        {"range without Ctrl", kRange, 2000, true, 0, 3},
        {"range: near the start", kRange, 1024 + 60, true, kCtrl, 1},
        {"range: near the end", kRange, 2048 - 64, true, kCtrl, 1},
        {"range: between", kRange, 1500, true, kCtrl, 6},
        {"range: outside", kRange, 3000, true, kCtrl, 4},
    };
    for (const Case& c : cases) {
        TimelineWindow f(new RecordingEditor(0, 8192, 32), c.viewOptions);
        BoundRange range{true, 1024, 2048, 16};
        range.bindTo(f.ruler);
        // MouseMoved has no modifiers parameter, so the keys have to be set on the window before
        // the call.
        f.window->SetModifiers(c.modifiers);
        // Starts from a kind that no case expects; the "lower" case then passes only if the move
        // really sets cursor 0.
        f.window->SetCursor(-1);
        const PPoint point(f.xOf(c.tick), c.upper ? f.upperY() : f.lowerY());
        {
            UIWindowLocker locker(f.window, false);
            f.view->MouseMoved(point, UI_INSIDE, nullptr);
        }
        EXPECT_EQ(f.window->CursorKind(), c.expected) << c.name;
    }
}

// At zoom 64 the marker is grabbed within 12 pixels (48 ticks); other presses jump to the
// nearest sixteenth.
TEST(TimelineRuler, PressesNearTheMarkerScrubAndOthersJump)
{
    struct Case {
        int32 pressTick;
        int32 expected;
        int32 programs;
    };
    // The grab distance excludes its limit: 40 ticks are 10 pixels and scrub to the exact tick,
    // while 48 ticks are 12 pixels and jump. The jump from 1072 is 16.75 sixteenths of 64 ticks,
    // so it lands on 17 * 64 = 1088. Halves round up: 95 goes to 64, 96 to 128. Only a grab sends
    // programs to the editor.
    const Case cases[] = {
        {1024 + 40, 1024 + 40, 1},
        {1024 - 40, 1024 - 40, 1},
        {1024 + 48, 1088, 0},
        {95, 64, 0},
        {96, 128, 0},
    };
    for (const Case& c : cases) {
        TimelineWindow f(new RecordingEditor(0, 8192, 64), 0, 600, 1024);
        const PPoint press(f.xOf(c.pressTick), f.lowerY());
        f.drag({press});
        EXPECT_EQ(f.position(), c.expected) << c.pressTick;
        EXPECT_EQ(f.editor->fCursorTick, c.expected) << c.pressTick;
        EXPECT_EQ(f.editor->programs(), c.programs) << c.pressTick;
    }
}

TEST(TimelineRuler, ScrubbingPlaysTheNotesPassed)
{
    TimelineWindow f(new RecordingEditor(0, 8192, 64), 0, 600, 1024);
    const float y = f.lowerY();
    // The press is 36 ticks, or 9 pixels, from the marker and so grabs it. The point at 1100 comes
    // twice to show that a poll without movement plays nothing.
    f.drag({PPoint(f.xOf(1060), y), PPoint(f.xOf(1100), y), PPoint(f.xOf(1100), y),
        PPoint(f.xOf(1000), y)});
    EXPECT_EQ(f.editor->programs(), 1);
    // A pair runs from the previous tick to the new one, so moving left gives a descending pair.
    // The press itself adds none.
    const std::vector<std::pair<int32, int32>> expected = {{1060, 1100}, {1100, 1000}};
    EXPECT_EQ(f.editor->played(), expected);
    EXPECT_EQ(f.position(), 1000);
    EXPECT_EQ(f.editor->fCursorTick, 1000);
    EXPECT_EQ(f.scrollX(), 0);
}

// 200 pixels down double the zoom, 100 up halve it, within 16 and the editor's maximum; the
// tick under the press stays under the mouse.
TEST(TimelineRuler, ZoomDragFollowsTheMouse)
{
    struct Case {
        float startZoom;
        int32 maxZoom;
        PPoint move;
        float expected;
        // Zooming out far enough would scroll before the start, which stops at 0.
        bool tickFollows;
    };
    // The zoom is the starting zoom times 1 + down / 200: 100 down gives 64 * 1.5 = 96, and 20 *
    // 0.5 = 10 is raised to 16. At zoom 32 tick 1024 lies 128 pixels from the start instead of
    // 256, so keeping it under the mouse would need a scroll of -128.
    const Case cases[] = {
        {64, 1024, PPoint(0, 200), 128, true},
        {64, 1024, PPoint(0, -100), 32, false},
        {64, 1024, PPoint(40, 200), 128, true},
        {64, 1024, PPoint(-60, 100), 96, true},
        {20, 1024, PPoint(0, -100), 16, false},
        {64, 100, PPoint(0, 200), 100, true},
    };
    for (const Case& c : cases) {
        TimelineWindow f(new RecordingEditor(0, 8192, c.startZoom, c.maxZoom), 0, 600, 0);
        const PPoint press(f.xOf(1024), f.upperY());
        const int32 underPress = 1024;
        // The halfway point checks that the factor applies to the zoom at the press. Two steps of
        // 100 down that compounded would end at 64 * 1.5 * 1.5 = 144, not 128.
        f.drag({press, press + PPoint(c.move.x / 2, c.move.y / 2), press + c.move});
        EXPECT_EQ(f.editor->Zoom(), c.expected) << c.move.y;
        EXPECT_EQ(f.window->TrackingDepth(), 0);
        EXPECT_EQ(f.window->CursorKind(), 0);
        if (!c.tickFollows)
            continue;
        f.draw();
        int32 tickUnderMouse;
        {
            UIWindowLocker locker(f.window, false);
            tickUnderMouse = f.ruler->XToTick(press.x + c.move.x);
        }
        // Allows one pixel's worth of ticks plus one for rounding: at zoom 128 that is 2 + 1 = 3
        // ticks.
        EXPECT_NEAR(tickUnderMouse, underPress, 256 / c.expected + 1) << c.move.y;
    }
}

// 0 to 4096 in a 540-pixel view with offset 33: 491 pixels for 16 quarters, zoom 30.
TEST(TimelineRuler, ZoomOutAllFitsTheRange)
{
    TimelineWindow f(new RecordingEditor(0, 4096, 64), 0, 540);
    {
        UIWindowLocker locker(f.window, false);
        // Starts scrolled, so that the final offset of 0 shows that zooming out also returns to
        // the start.
        f.view->SetDataPosition(PPoint(200, 0), true);
    }
    f.drag({PPoint(f.xOf(512), f.upperY())}, 1, 0, 2);
    ASSERT_EQ(f.window->CountAnimations(), 1);
    f.window->Clock().Advance(16666);
    f.window->Tick();
    // The first frame covers a fifth of the way: 64 - 34 * 0.2 = 57.2.
    EXPECT_FLOAT_EQ(f.editor->Zoom(), 64 + (30 - 64) * 0.2f);
    EXPECT_GT(f.runAnimations(), 10);
    // Exact on purpose: the easing has to finish on the target, not merely come near it. 491 / 16
    // is 30.6875, rounded down to 30.
    EXPECT_EQ(f.editor->Zoom(), 30);
    EXPECT_EQ(f.scrollX(), 0);
}

TEST(TimelineRuler, ZoomOutAllWithoutAWindowIsImmediateAndUnrounded)
{
    LoadTestFonts();
    UIElement container(PRect(0, 0, 540, 100), "box", 0, 1, 64000, 1, 64000, 1, 1);
    auto* editor = new RecordingEditor(0, 4096, 64);
    container.AddChild(editor);
    editor->SetFrame(PRect(0, 24, 540, 100));
    UITimeline ruler(TIMELINE_SHOW_MARKER, 0);
    ruler.SetFrame(PRect(0, 0, 540, 24));
    ruler.SetInset(33);
    ruler.SetEditor(editor);
    ruler.ZoomOutAll();
    // The same 491 pixels for 16 quarters as in the animated case, but the zoom is set at once and
    // keeps its fraction: 30.6875.
    EXPECT_FLOAT_EQ(editor->Zoom(), 0.0625f * 491);
}

TEST(TimelineRuler, WheelScrollsANotchWithinTheData)
{
    struct Case {
        float start;
        float delta;
        float expected;
    };
    // 8192 ticks at zoom 64: 2048 pixels, data 2086 wide in a 600-pixel view.
    const Case cases[] = {
        {0, 1, 128},
        {300, -1, 172},
        {50, -1, 0},
        {1400, 1, 1486},
    };
    for (const Case& c : cases) {
        TimelineWindow f(new RecordingEditor(0, 8192, 64));
        {
            UIWindowLocker locker(f.window, false);
            f.view->SetDataPosition(PPoint(c.start, 0), true);
        }
        f.view->MouseWheel(PPoint(300, f.upperY()), c.delta, 0);
        EXPECT_EQ(f.scrollX(), c.expected) << c.start;
    }
}

// Each of the 25 steps covers a fifth of the distance left, then the notch's end is set.
TEST(TimelineRuler, WheelStepsAreEased)
{
    auto* view = new ScrollRecordingView();
    TimelineWindow f(new RecordingEditor(0, 8192, 64), 0, 600, 0, view);
    // Drops whatever was recorded while the window was being set up, so the indexes below count
    // from the wheel turn.
    view->fScrolls.clear();
    f.view->MouseWheel(PPoint(300, f.upperY()), 1, 0);
    std::vector<float> steps;
    {
        UIWindowLocker locker(f.window, false);
        steps = view->fScrolls;
    }
    // Stops the test here on a wrong count, since the lines below index up to 25.
    ASSERT_EQ(steps.size(), 26u);
    EXPECT_EQ(steps[0], 0);
    // The distance left is cut to whole pixels: 128 * 0.8 = 102.4 gives 102, and a fifth less
    // again gives 81. By entry 24 less than one pixel is left, so the last two entries are equal,
    // which is_sorted accepts.
    EXPECT_EQ(steps[1], 128 - 102);
    EXPECT_EQ(steps[2], 128 - 81);
    EXPECT_EQ(steps[24], 128 - 0);
    EXPECT_EQ(steps[25], 128);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

TEST(TimelineRuler, SetPositionClampsAndScrollsNearTheRightEdge)
{
    struct Case {
        int32 tick;
        int32 expected;
        float scroll;
    };
    // From tick 256 at zoom 64 in a 600-pixel view: the marker at x 43 + (tick - 256) / 4
    // scrolls the view when its left edge passes x 578; the data is 2022 pixels wide.
    const Case cases[] = {
        {-50, 256, 0},
        {2000, 2000, 0},
        {2600, 2600, 586},
        {99999, 8192, 1422},
    };
    for (const Case& c : cases) {
        TimelineWindow f(new RecordingEditor(256, 8192, 64), 0, 600, 512);
        {
            UIWindowLocker locker(f.window, false);
            f.view->SetPosition(c.tick, false);
        }
        EXPECT_EQ(f.position(), c.expected) << c.tick;
        EXPECT_EQ(f.editor->fCursorTick, c.expected) << c.tick;
        EXPECT_EQ(f.scrollX(), c.scroll) << c.tick;
    }
}

TEST(TimelineRuler, RulerOnlyPositionsLeaveTheEditorsCursor)
{
    TimelineWindow f(new RecordingEditor(0, 8192, 64), 0, 600, 512);
    // The count of moves is kept beside the tick because a repeated call with the same tick would
    // leave fCursorTick at 512 and go unnoticed.
    const int32 moves = f.editor->fCursorMoves.load();
    {
        UIWindowLocker locker(f.window, false);
        f.view->SetPosition(700, true);
    }
    EXPECT_EQ(f.position(), 700);
    EXPECT_EQ(f.editor->fCursorTick, 512);
    EXPECT_EQ(f.editor->fCursorMoves.load(), moves);
}

// Drags an owner starts: the pointer held beside the start scrolls by a quarter of its
// distance every 4 ms (from 100 here); moved sideways it zooms, 100 pixels right doubling
// the zoom.
TEST(TimelineRuler, ViewDragsMoveAndZoom)
{
    struct Case {
        bool zooms;
        float offset;
        int32 polls;
        float scroll;
        float zoom;
    };
    // A scroll of -1 means it is not checked. An offset of 2 adds half a pixel a poll, and the
    // halves must add up: four polls give 102. The zoom depends on the offset alone, not on the
    // number of polls: -50 held for two polls still gives 32. An offset of -90 would give 6.4 and
    // is raised to 16.
    const Case cases[] = {
        {false, 40, 3, 130, 64},
        {false, -40, 2, 80, 64},
        {false, 2, 4, 102, 64},
        {true, 100, 1, -1, 128},
        {true, -50, 2, -1, 32},
        {true, -90, 1, -1, 16},
    };
    for (const Case& c : cases) {
        TimelineWindow f(new RecordingEditor(0, 8192, 64));
        {
            UIWindowLocker locker(f.window, false);
            f.view->SetDataPosition(PPoint(100, 0), true);
        }
        const float startX = 300;
        std::vector<std::pair<PPoint, int32>> script(
            size_t(c.polls), {PPoint(startX + c.offset, f.upperY()), 1});
        // The entry with no button down ends the drag. The whole script must be queued before the
        // Track call, which runs the drag to its end before it returns.
        script.emplace_back(PPoint(startX + c.offset, f.upperY()), 0);
        f.window->ScriptMouse(script);
        if (c.zooms)
            f.ruler->TrackWidthZoomDrag(startX);
        else
            f.ruler->TrackMoveDrag(startX);
        if (c.scroll >= 0) {
            EXPECT_EQ(f.scrollX(), c.scroll) << c.offset;
        }
        EXPECT_EQ(f.editor->Zoom(), c.zoom) << c.offset;
        EXPECT_EQ(f.window->TrackingDepth(), 0);
    }
}

// Without a usable editor (none, zoom 0, an empty or inverted range) the mouse and zooming
// out change nothing and never divide by zero.
TEST(TimelineRuler, UnusableEditorsLeaveTheViewAlone)
{
    struct Case {
        int32 first;
        int32 last;
        float zoom;
    };
    const Case cases[] = {{0, 4096, 0}, {512, 512, 64}, {4096, 0, 64}};
    for (const Case& c : cases) {
        auto* editor = new RecordingEditor(c.first, c.last, 64);
        TimelineWindow f(editor, 0, 600, 0);
        // The zoom is overwritten after the window is built with 64, so only the gestures below
        // meet a zoom of 0.
        editor->fZoom = c.zoom;
        // Read back instead of assumed to be 0, because the setup may clamp the position to the
        // editor's range.
        const int32 position = f.position();
        for (uint32 buttons : {1u, 2u}) {
            f.drag({PPoint(300, f.upperY()), PPoint(320, f.upperY() + 50)}, buttons);
            f.drag({PPoint(300, f.lowerY()), PPoint(320, f.lowerY())}, buttons);
        }
        f.view->MouseWheel(PPoint(300, f.upperY()), 1, 0);
        f.ruler->ZoomOutAll();
        EXPECT_EQ(f.position(), position) << c.first << " " << c.last;
        EXPECT_EQ(f.editor->Zoom(), c.zoom) << c.first << " " << c.last;
        EXPECT_EQ(f.window->CountAnimations(), 0);
    }
    // A ruler with neither editor nor window: both conversions give 0 for any input tried here,
    // and zooming out and the wheel return quietly.
    UITimeline alone(TIMELINE_SHOW_MARKER, 0);
    alone.SetFrame(PRect(0, 0, 300, 24));
    alone.ZoomOutAll();
    alone.MouseWheel(PPoint(10, 5), 1, 0);
    EXPECT_EQ(alone.XToTick(100), 0);
    EXPECT_EQ(alone.TickToX(100), 0);
}

} // namespace
