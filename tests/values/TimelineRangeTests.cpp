// UITimeline's range selection by Ctrl-drags on the test window with a scripted mouse, its
// refusal while the range values are unbound, and the drawn position marker.
#include <gtest/gtest.h>

#include "tests/values/TimelineTestSupport.h"

namespace {

constexpr uint32 kShift = 0x1;
constexpr uint32 kCtrl = 0x2;

struct Range {
    int32 start;
    int32 end;
    bool active;
    bool operator==(const Range& other) const
    {
        return start == other.start && end == other.end && active == other.active;
    }
};

std::ostream& operator<<(std::ostream& out, const Range& range)
{
    return out << "(" << range.start << ", " << range.end << (range.active ? ", on)" : ", off)");
}

// At zoom 32 (8 ticks a pixel) an end is grabbed within 64 ticks of it. The drag goes
// through the ticks after the press; -1 stands for a point left of the ruler's inset (tick
// 0, scrolling at the edge).
TEST(TimelineRange, CtrlDragsGrabMoveAndStartRanges)
{
    struct Case {
        const char* name;
        int32 grid;
        uint32 modifiers;
        int32 press;
        std::vector<int32> through;
        Range expected;
    };
    const Case cases[] = {
        {"grab the start", 16, 0, 1024 + 32, {1200}, {1200, 2048, true}},
        {"grab the end", 16, 0, 2048 - 32, {2400}, {1024, 2400, true}},
        {"move between", 16, 0, 1504, {1600}, {1120, 2144, true}},
        {"new range outside", 16, 0, 2992, {3504}, {2992, 3504, true}},
        {"new range leftwards", 16, 0, 2992, {2800}, {2800, 2992, true}},
        {"Shift left of the start", 16, kShift, 496, {608}, {608, 2048, true}},
        {"Shift right of the end", 16, kShift, 2992, {3200}, {1024, 3200, true}},
        {"Shift between moves", 16, kShift, 1504, {1520}, {1040, 2064, true}},
        {"end dragged across the start", 16, 0, 2048, {800, 608}, {608, 2048, true}},
        {"start dragged across the end", 16, 0, 1024, {2592, 2800}, {1024, 2800, true}},
        {"a click outside", 16, 0, 2992, {}, {2992, 2992, false}},
        {"moved before 0", 16, 0, 1104, {-1}, {0, 944, true}},
        {"snapped to the grid", 64, 0, 3010, {3100}, {3008, 3072, true}},
        {"no grid", 0, 0, 3001, {3105}, {3001, 3105, true}},
    };
    for (const Case& c : cases) {
        TimelineWindow f(new RecordingEditor(0, 8192, 32), TIMELINE_VIEW_RANGE_EDITING);
        BoundRange range{true, 1024, 2048, c.grid};
        int32 changes = 0;
        range.bindTo(f.ruler);
        f.ruler->SetRangeChangedHandler([&changes] { changes++; });
        const float y = f.upperY();
        std::vector<PPoint> path = {PPoint(f.xOf(c.press), y)};
        for (int32 tick : c.through)
            path.emplace_back(tick < 0 ? TimelineWindow::kViewLeft + 20 : f.xOf(tick), y);
        f.drag(path, 1, kCtrl | c.modifiers);
        EXPECT_EQ((Range{range.start, range.end, range.active}), c.expected) << c.name;
        EXPECT_GE(changes, 1) << c.name;
        EXPECT_EQ(f.window->TrackingDepth(), 0) << c.name;
        EXPECT_EQ(f.window->CursorKind(), 0) << c.name;
    }
}

// New ranges on the triplet grids: quarter-note triplets in 512-tick cells (lines 0, 170,
// 340), eighth-note triplets in 256-tick cells (0, 85, 170) and sixteenth-note triplets (0,
// 43, 85, 128, 171, 213).
TEST(TimelineRange, TripletGridsSnapRanges)
{
    struct Case {
        int32 grid;
        int32 press;
        int32 to;
        Range expected;
    };
    const Case cases[] = {
        {170, 1200, 1500, {1194, 1536, true}},
        {85, 3000, 3100, {2986, 3072, true}},
        {42, 2000, 2100, {2005, 2091, true}},
    };
    for (const Case& c : cases) {
        TimelineWindow f(new RecordingEditor(0, 8192, 32), TIMELINE_VIEW_RANGE_EDITING);
        BoundRange range{false, 0, 0, c.grid};
        range.bindTo(f.ruler);
        const float y = f.upperY();
        f.drag({PPoint(f.xOf(c.press), y), PPoint(f.xOf(c.to), y)}, 1, kCtrl);
        EXPECT_EQ((Range{range.start, range.end, range.active}), c.expected) << c.grid;
    }
}

// An inverted range is left as it is until the drag moves; the release turns it off.
TEST(TimelineRange, InvertedRangesAndUnboundValues)
{
    TimelineWindow f(new RecordingEditor(0, 8192, 32), TIMELINE_VIEW_RANGE_EDITING);
    BoundRange range{true, 2048, 1024, 16};
    range.bindTo(f.ruler);
    f.drag({PPoint(f.xOf(3000), f.upperY())}, 1, kCtrl);
    EXPECT_EQ((Range{range.start, range.end, range.active}), (Range{2048, 1024, false}));

    // Unbound: a Ctrl-press in the upper half zooms instead.
    TimelineWindow g(new RecordingEditor(0, 8192, 32), TIMELINE_VIEW_RANGE_EDITING);
    g.ruler->SetRangeValues(&range.active, &range.start, nullptr, &range.grid);
    const PPoint press(g.xOf(1000), g.upperY());
    g.drag({press, press + PPoint(0, 200)}, 1, kCtrl);
    EXPECT_EQ(g.editor->Zoom(), 64);
}

TEST(TimelineRange, TheSelectedRangeIsHighlighted)
{
    TimelineWindow f(new RecordingEditor(0, 8192, 32), TIMELINE_VIEW_RANGE_EDITING);
    BoundRange range{false, 1024, 2048, 16};
    range.bindTo(f.ruler);
    const float y = f.upperY() + 2;
    f.draw();
    const uint32 before = f.window->Surface()->GetPixel(int32(f.xOf(1500)), int32(y));
    {
        UIWindowLocker locker(f.window, false);
        range.active = true;
        f.view->Invalidate();
    }
    f.draw();
    const uint32 inside = f.window->Surface()->GetPixel(int32(f.xOf(1500)), int32(y));
    const uint32 outside = f.window->Surface()->GetPixel(int32(f.xOf(2500)), int32(y));
    EXPECT_NE(inside, before);
    EXPECT_EQ(outside, before);
}

// The marker at size 6: 12 rows above the bottom edge, 3 pixels at the tip, 13 at its
// widest; drawn by the ruler that shows it and by no other.
TEST(TimelineMarker, IsAPentagonAboveTheBottomEdge)
{
    LoadTestFonts();
    const PRect frame(0, 0, 200, 24);
    const PBitmap with = DrawnRuler(frame, TIMELINE_SHOW_MARKER, 200);
    const PBitmap without = DrawnRuler(frame, 0, 200);
    // Tick 200 at zoom 64 lies at x 50.
    const int32 x = 50;
    ASSERT_EQ(UIScale(0.5f), 6);
    std::vector<int32> widths;
    for (int32 y = 0; y < 24; y++) {
        int32 left = 1000;
        int32 right = -1;
        for (int32 column = 0; column < 200; column++) {
            if (with.GetPixel(column, y) != without.GetPixel(column, y)) {
                left = std::min(left, column);
                right = std::max(right, column);
            }
        }
        widths.push_back(right < 0 ? 0 : right - left + 1);
        if (right >= 0) {
            EXPECT_LE(x - 6, left) << y;
            EXPECT_GE(x + 6, right) << y;
        }
    }
    const std::vector<int32> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 13, 13, 13, 13,
        13, 13, 11, 9, 7, 5, 3};
    // The tip's row shows only its outline and fill; a row the ruler already paints black
    // may hide outline pixels, so the widths are compared where they differ from 0.
    for (size_t row = 0; row < expected.size(); row++) {
        if (expected[row] == 0)
            EXPECT_EQ(widths[row], 0) << row;
        else
            EXPECT_LE(widths[row], expected[row]) << row;
    }
    EXPECT_EQ(widths[23], 3);
    EXPECT_EQ(widths[13], 13);
}

} // namespace
