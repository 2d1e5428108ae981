// Controller curve editing: marks, time edits, the clipboard, value and tension drags, position
// edits, time maps, duplicate clean-up and line drawing, as one table of edits and results,
// then the edits whose results are more than a list of points.
#include "music/notes/MIDICCCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "music/notes/PhraseNoteEvent.h"
#include "tests/notes/CurveTestSupport.h"

namespace {

using curve_test::MarkedIndices;
using curve_test::Points;
using curve_test::PointsOf;
using curve_test::PositionsOf;
using curve_test::SetPoints;

// Most edits are rows of one table: a fresh curve gets the points before, the edit runs, and the
// points after are compared, along with the flag that says the curve's buffer is still valid. The
// later tests cover what a list of points can't show, such as marks, tensions, note events tied to
// points and the clipboard shared between curves. Drags are always worked out from a snapshot, so
// each one takes SnapshotPoints or SnapshotTensions first. Edits limited to marked points need
// their marks set beforehand.
TArray<MIDICCTimeMapEntry> timeMap(std::initializer_list<MIDICCTimeMapEntry> entries)
{
    TArray<MIDICCTimeMapEntry> map;
    for (const MIDICCTimeMapEntry& entry : entries)
        map.Add(entry);
    return map;
}

// One row of the table. The edit may hold checks of its own for return values, marks or reference
// arguments, and what names the row in failure messages.
struct EditCase {
    const char* what;
    Points before;
    std::function<void(MIDICCCurve&)> edit;
    Points after;
};

TEST(ControllerCurveEditing, EditsGiveTheirPoints)
{
    const Points five = {{0, 0.0f}, {100, 0.1f}, {200, 0.2f}, {300, 0.3f}, {400, 0.4f}};
    const std::vector<EditCase> cases = {
        {"RemoveTime(100, 50)", {{100, 0.1f}, {120, 0.2f}, {150, 0.3f}, {151, 0.4f}},
            [](MIDICCCurve& c) { c.RemoveTime(100, 50); }, {{100, 0.1f}, {101, 0.4f}}},
        {"RemoveTimeKeepingValue brings the last removed point back at the cut",
            {{0, 0.0f}, {120, 0.2f}, {150, 0.3f}, {300, 0.4f}},
            [](MIDICCCurve& c) { c.RemoveTimeKeepingValue(100, 50); }, {{0, 0.0f}, {100, 0.3f}, {250, 0.4f}}},
        {"RemoveTimeKeepingValue with a point at the cut", {{100, 0.1f}, {120, 0.2f}},
            [](MIDICCCurve& c) { c.RemoveTimeKeepingValue(100, 50); }, {{100, 0.1f}}},
        {"ShiftAfter", {{0, 0.0f}, {100, 0.1f}, {101, 0.2f}}, [](MIDICCCurve& c) { c.ShiftAfter(100, 28); },
            {{0, 0.0f}, {100, 0.1f}, {129, 0.2f}}},
        {"TruncateAfter", five, [](MIDICCCurve& c) { c.TruncateAfter(200); }, {{0, 0.0f}, {100, 0.1f}, {200, 0.2f}}},
        {"RemoveRange(100, 150)", {{99, 0.0f}, {100, 0.1f}, {150, 0.2f}, {151, 0.3f}},
            [](MIDICCCurve& c) { c.RemoveRange(100, 150); }, {{99, 0.0f}, {151, 0.3f}}},
        {"DuplicateRange(0, 256)", {{0, 0.0f}, {128, 1.0f}, {256, 0.0f}},
            [](MIDICCCurve& c) { c.DuplicateRange(0, 256); }, {{0, 0.0f}, {128, 1.0f}, {384, 1.0f}, {512, 0.0f}}},
        {"CopyRange onto itself", {{0, 0.1f}, {128, 0.2f}, {256, 0.3f}},
            [](MIDICCCurve& c) { c.CopyRange(0, 256, 0); },
            {{0, 0.1f}, {0, 0.1f}, {128, 0.2f}, {128, 0.2f}, {256, 0.3f}}},
        {"CopyRange overlapping its source", {{0, 0.1f}, {128, 0.2f}, {256, 0.3f}},
            [](MIDICCCurve& c) { c.CopyRange(0, 256, 128); },
            {{0, 0.1f}, {128, 0.2f}, {128, 0.1f}, {256, 0.3f}, {256, 0.2f}}},
        {"MarkTimeRange(500, 100) marks every point, then RemoveMarked", five,
            [](MIDICCCurve& c) {
                // A start behind the end isn't swapped: the range 100 to 500 would leave out the
                // point at 0, yet all five are marked.
                c.MarkTimeRange(500, 100, false);
                EXPECT_EQ(MarkedIndices(c).size(), 5u);
                c.RemoveMarked();
            },
            {}},
        {"RemoveBetween", five,
            [](MIDICCCurve& c) {
                // The two indexes may come in either order, and the points they name stay; only
                // those strictly between them go. Both are updated to follow their points: with
                // indexes 1 and 2 removed, the point at 300 moves from index 3 to 1.
                int32 first = 3;
                int32 second = 0;
                c.RemoveBetween(first, second);
                EXPECT_EQ(first, 1);
                EXPECT_EQ(second, 0);
            },
            {{0, 0.0f}, {300, 0.3f}, {400, 0.4f}}},
        {"RemoveOutOfOrderPoints after a move", {{0, 0.0f}, {100, 0.1f}, {350, 0.2f}, {300, 0.3f}, {400, 0.4f}},
            [](MIDICCCurve& c) { EXPECT_EQ(c.RemoveOutOfOrderPoints(2), 2); },
            {{0, 0.0f}, {100, 0.1f}, {350, 0.2f}, {400, 0.4f}}},
        {"RemoveDuplicatePositions keeps the step of four different values", {{0, 0.0f}, {256, 0.1f},
            {256, 0.2f}, {256, 0.3f}, {256, 0.4f}},
            [](MIDICCCurve& c) { EXPECT_TRUE(c.RemoveDuplicatePositions()); }, {{0, 0.0f}, {256, 0.1f}, {256, 0.4f}}},
        {"RemoveDuplicatePositions keeps one of four equal values", {{256, 0.5f}, {256, 0.5f}, {256, 0.5f}, {256, 0.5f}},
            [](MIDICCCurve& c) { EXPECT_TRUE(c.RemoveDuplicatePositions()); }, {{256, 0.5f}}},
        {"RemoveDuplicatePositions of individual events keeps the larger value",
            {{0, 0.2f}, {0, 0.7f}, {0, 0.3f}, {64, 0.5f}, {64, 0.5f}},
            [](MIDICCCurve& c) {
                // Individual events have no use for a step at one position, so one point remains
                // for each. Of 0.2, 0.7 and 0.3 at position 0 the 0.7 stays.
                c.density = MIDICCCurve::kDensityIndividual;
                // One of the two equal points at 64 is marked, and the one that remains must carry
                // the mark, now at index 1.
                c.points[4].Mark(false);
                EXPECT_TRUE(c.RemoveDuplicatePositions());
                EXPECT_EQ(MarkedIndices(c), (std::vector<int32>{1}));
            },
            {{0, 0.7f}, {64, 0.5f}}},
        {"RemoveDuplicatePositions leaves individual events at fixed positions", {{0, 0.2f}, {0, 0.7f}},
            [](MIDICCCurve& c) {
                // With this density the same two points at position 0 are both kept, and the
                // result false tells that nothing changed.
                c.density = MIDICCCurve::kDensityFixedPositions;
                EXPECT_FALSE(c.RemoveDuplicatePositions());
            },
            {{0, 0.2f}, {0, 0.7f}}},
        {"RemapPositions doubles before 1024 and shifts after it", {{0, 0.1f}, {512, 0.2f}, {1024, 0.3f}, {1500, 0.4f}},
            [](MIDICCCurve& c) { c.RemapPositions(timeMap({{0, 0}, {1024, 2048}})); },
            {{0, 0.1f}, {1024, 0.2f}, {2048, 0.3f}, {2524, 0.4f}}},
        {"RemapPositions again starts from the unmapped points", {{0, 0.1f}, {512, 0.2f}, {1024, 0.3f}},
            [](MIDICCCurve& c) {
                c.RemapPositions(timeMap({{0, 0}, {1024, 2048}}));
                // The point from 512 lands on 100 + 512 * 512 / 1024 = 356. Mapping the result of
                // the first call instead would take it from 1024 to 612.
                c.RemapPositions(timeMap({{0, 100}, {1024, 612}}));
            },
            {{100, 0.1f}, {356, 0.2f}, {612, 0.3f}}},
        {"RemapPositions with an empty map", {{0, 0.1f}, {512, 0.2f}},
            [](MIDICCCurve& c) { c.RemapPositions(TArray<MIDICCTimeMapEntry>()); }, {{0, 0.1f}, {512, 0.2f}}},
        {"RestoreOriginalPositions undoes the map", {{0, 0.1f}, {512, 0.2f}},
            [](MIDICCCurve& c) {
                c.RemapPositions(timeMap({{0, 0}, {1024, 2048}}));
                c.RestoreOriginalPositions();
                // No saved copy may remain after the restore, or a later map could start from
                // outdated points.
                EXPECT_EQ(c.backupPoints, nullptr);
            },
            {{0, 0.1f}, {512, 0.2f}}},
        {"ScalePositions truncates", {{3, 0.1f}, {-3, 0.2f}}, [](MIDICCCurve& c) { c.ScalePositions(1.5f); },
            {{4, 0.1f}, {-4, 0.2f}}},
        {"MirrorHorizontally", {{100, 0.1f}, {150, 0.2f}, {400, 0.3f}},
            [](MIDICCCurve& c) { c.MirrorHorizontally(); }, {{100, 0.3f}, {350, 0.2f}, {400, 0.1f}}},
        {"DrawLine(300, 0.2, 100, 0.8)", {{0, 0.5f}, {100, 0.5f}, {150, 0.5f}, {300, 0.5f}, {400, 0.5f}},
            [](MIDICCCurve& c) { c.DrawLine(300, 0.2f, 100, 0.8f); },
            {{0, 0.5f}, {100, 0.8f}, {300, 0.2f}, {400, 0.5f}}},
        {"DrawLine of one position", {{0, 0.5f}, {100, 0.5f}}, [](MIDICCCurve& c) { c.DrawLine(100, 0.2f, 100, 0.9f); },
            {{0, 0.5f}, {100, 0.9f}}},
        {"DrawLineOnGrid keeps points on the grid and fills its lines", {{0, 0.0f}, {70, 0.9f}, {128, 0.9f}},
            [](MIDICCCurve& c) { c.DrawLineOnGrid(0, 0.0f, 256, 1.0f, 64); },
            {{0, 0.0f}, {64, 0.25f}, {128, 0.5f}, {192, 0.75f}, {256, 1.0f}}},
        {"DrawLineOnGrid on quarter-note triplets puts its points on their lines", {{0, 0.0f}, {510, 0.5f}},
            [](MIDICCCurve& c) { c.DrawLineOnGrid(0, 0.0f, 1024, 1.0f, 170); },
            {{0, 0.0f}, {170, 170 / 1024.0f}, {340, 340 / 1024.0f}, {512, 0.5f}, {682, 682 / 1024.0f},
                {852, 852 / 1024.0f}, {1024, 1.0f}}},
        {"DrawLineOnGrid on sixteenth-note triplets with a time offset", {},
            [](MIDICCCurve& c) {
                // With this option the curve's own positions lie 1024 below those given to the
                // drawing call, so the line from 1024 to 1280 is stored as 0 to 256.
                c.SetOption(1024);
                // Three of these grid lines fill 128 ticks, which a step of 42 doesn't divide
                // evenly: they fall on 43, 85 and 128, then on 171 and 213. Values follow the
                // final position, so the point at 43 gets 43 / 256.
                c.DrawLineOnGrid(1024, 0.0f, 1280, 1.0f, 42);
            },
            {{0, 0.0f}, {43, 43 / 256.0f}, {85, 85 / 256.0f}, {128, 0.5f}, {171, 171 / 256.0f},
                {213, 213 / 256.0f}, {256, 1.0f}}},
        {"DrawLineOnGrid with a grid of 0 draws nothing", {{0, 0.0f}, {70, 0.9f}},
            [](MIDICCCurve& c) { c.DrawLineOnGrid(0, 0.0f, 256, 1.0f, 0); }, {{0, 0.0f}, {70, 0.9f}}},
        {"SetValuesAlongLine with a time offset", {{0, 0.0f}, {50, 0.0f}, {100, 0.0f}, {200, 0.0f}},
            [](MIDICCCurve& c) {
                c.SetOption(1000);
                // The line is given from right to left and becomes 0.5 at 0 and 1.0 at 100, so the
                // point at 50 gets 0.75. The point at 200 lies beyond the line and keeps its
                // value.
                c.SetValuesAlongLine(1100, 1.0f, 1000, 0.5f);
            },
            {{0, 0.5f}, {50, 0.75f}, {100, 1.0f}, {200, 0.0f}}},
        {"SetValues couples the last point to the first", {{0, 0.2f}, {10, 0.4f}, {20, 0.6f}},
            [](MIDICCCurve& c) {
                c.points[1].Mark(false);
                // Only the middle point is marked and takes 0.9. The coupling then copies the
                // first point's 0.2 to the last, although neither is marked.
                c.SetValues(0.9f, true, MIDICCCurve::kEndLastFollowsFirst);
            },
            {{0, 0.2f}, {10, 0.9f}, {20, 0.2f}}},
        {"InvertValues and SetMarkedValues", {{0, 0.25f}, {10, 1.0f}},
            [](MIDICCCurve& c) {
                c.InvertValues();
                c.points[0].Mark(false);
                // Inverting turns 0.25 into 0.75 and 1.0 into 0; the marked point is then set to
                // 0.5 and the other keeps its inverted value.
                c.SetMarkedValues(0.5f);
            },
            {{0, 0.5f}, {10, 0.0f}}},
        {"RescaleValues", {{0, 0.0f}, {10, 0.5f}, {20, 1.0f}}, [](MIDICCCurve& c) { c.RescaleValues(0, 1, 0.5f, 1); },
            {{0, 0.5f}, {10, 0.75f}, {20, 1.0f}}},
        {"RescaleValues with a = b leaves the values", {{0, 0.25f}}, [](MIDICCCurve& c) { c.RescaleValues(1, 1, 0, 1); },
            {{0, 0.25f}}},
        {"RescaleSavedValues with a = b leaves the values", {{0, 0.25f}},
            [](MIDICCCurve& c) {
                c.SnapshotPoints(false);
                c.OffsetValues(0.25f, false, 0, 1, 0, false, 0);
                // An empty source range can't be scaled, so the dragged value 0.5 stays; it
                // doesn't fall back to the 0.25 of the snapshot.
                c.RescaleSavedValues(0.3f, 0.3f, 0, 1);
            },
            {{0, 0.5f}}},
        {"RescaleSavedValues maps the snapshot", {{0, 0.25f}},
            [](MIDICCCurve& c) {
                c.SnapshotPoints(false);
                c.OffsetValues(0.5f, false, 0, 1, 0, false, 0);
                // The result comes from the saved 0.25, halved to 0.125. Scaling the dragged 0.75
                // would give 0.375.
                c.RescaleSavedValues(0, 1, 0, 0.5f);
            },
            {{0, 0.125f}}},
        {"RestorePoints cancels a drag", {{0, 0.25f}, {10, 0.5f}},
            [](MIDICCCurve& c) {
                c.SnapshotPoints(false);
                // Both drags start from the same snapshot, and a single restore undoes the
                // position change as well as the value change.
                c.MovePoints(5, false, 0, 1024, -1, -1, true);
                c.OffsetValues(0.1f, false, 0, 1, 0, false, 0);
                c.RestorePoints();
            },
            {{0, 0.25f}, {10, 0.5f}}},
    };
    for (const EditCase& c : cases) {
        MIDICCCurve curve(1);
        SetPoints(curve, c.before);
        // Set by hand so that an edit which clears it can be noticed further down.
        curve.bufferValid = true;
        c.edit(curve);
        const Points after = PointsOf(curve);
        // The loop below indexes both lists by the same number, so a difference in length has to
        // end the test here.
        ASSERT_EQ(after.size(), c.after.size()) << c.what;
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].first, c.after[i].first) << c.what << " point " << i;
            EXPECT_NEAR(after[i].second, c.after[i].second, 1e-6f) << c.what << " point " << i;
        }
        // An edit that changed points must mark the buffer as stale, or the old values would go on
        // being used. Rows whose points stay the same make no demand on the flag.
        if (after != c.before) {
            EXPECT_FALSE(curve.bufferValid) << c.what;
        }
    }
}

// Marks only give the ends of the copied stretch: with 200 and 300 marked, the unmarked point at
// 250 is copied too.
TEST(ControllerCurveEditing, ClipboardCopiesFromTheFirstToTheLastMarkedPoint)
{
    MIDICCCurve source(1);
    SetPoints(source, {{0, 0.0f}, {100, 0.1f}, {200, 0.2f}, {250, 0.25f}, {300, 0.3f}, {400, 0.4f}});
    source.points[2].Mark(false);
    source.points[4].Mark(false);
    source.CopyMarkedToClipboard();
    EXPECT_FALSE(MIDICCCurve::ClipboardIsEmpty());

    // Nothing marked: the clipboard keeps what it holds.
    MIDICCCurve unmarked(1);
    SetPoints(unmarked, {{0, 0.9f}});
    unmarked.CopyMarkedToClipboard();

    MIDICCCurve target(1);
    SetPoints(target, {{999, 0.5f}, {1000, 0.5f}, {1050, 0.5f}, {1100, 0.5f}, {1101, 0.5f}});
    // The first copied point lands on the given position and the others keep their distance, so
    // 200, 250 and 300 become 1000, 1050 and 1100. Existing points from 1000 to 1100 are replaced,
    // both ends included, while 999 and 1101 stay.
    target.PasteClipboard(1000);
    EXPECT_EQ(PointsOf(target),
        (Points{{999, 0.5f}, {1000, 0.2f}, {1050, 0.25f}, {1100, 0.3f}, {1101, 0.5f}}));
    // The marks of the source points don't travel with the copy.
    EXPECT_TRUE(MarkedIndices(target).empty());

    MIDICCCurve other(1);
    SetPoints(other, {{10, 0.7f}, {20, 0.8f}});
    // Unlike the clipboard, a pasted curve isn't moved to begin at the given position: 1090 is
    // added to its positions, so 10 and 20 become 1100 and 1110. The points at 1100 and 1101 give
    // way.
    target.PasteCurve(1090, other);
    EXPECT_EQ(PointsOf(target),
        (Points{{999, 0.5f}, {1000, 0.2f}, {1050, 0.25f}, {1100, 0.7f}, {1110, 0.8f}}));
}

TEST(ControllerCurveEditing, OffsetValuesSnapsAndKeepsWithinTheBounds)
{
    struct Case {
        float saved;
        float delta;
        bool snap;
        float bound1;
        float bound2;
        float value;
    };
    // Snapping pulls a value to 0, 0.5 or 1 when it is within the given distance of 0.05; it
    // doesn't round to steps of 0.05, as 0.47 would then become 0.45. In the third row the sum 0.2
    // + 0.27 is snapped, not the saved value. The bounds may come in either order, and a bound of
    // 2 doesn't keep 0.97 from snapping to 1.
    for (const Case& c : std::vector<Case>{{0.47f, 0, true, 0, 1, 0.5f}, {0.04f, 0, true, 0, 1, 0.0f},
             {0.2f, 0.27f, true, 0, 1, 0.5f}, {0.47f, 0, false, 0, 1, 0.47f}, {0.9f, 0.4f, false, 1, 0, 1.0f},
             {0.2f, -0.5f, false, 0, 1, 0.0f}, {0.7f, 0.27f, true, 0, 2, 1.0f}}) {
        MIDICCCurve curve(1);
        SetPoints(curve, {{0, c.saved}});
        curve.SnapshotPoints(false);
        curve.OffsetValues(c.delta, false, c.bound1, c.bound2, 0, c.snap, 0.05f);
        EXPECT_NEAR(curve.points[0].value, c.value, 1e-6f) << c.saved << " + " << c.delta;
    }
}

TEST(ControllerCurveEditing, TensionDragsBendRisingAndFallingSegmentsAlike)
{
    struct Case {
        float delta;
        float rising;
        float falling;
    };
    // The drag moves the exponent of the tension in opposite directions on rising and falling
    // segments, so the two results are reciprocals. The exponent stops at 3.5 either way: a drag
    // of 5 gives about 0.030 and 33.1.
    for (const Case& c : std::vector<Case>{{1, std::exp(-1.0f), std::exp(1.0f)}, {5, std::exp(-3.5f), std::exp(3.5f)},
             {-5, std::exp(3.5f), std::exp(-3.5f)}}) {
        MIDICCCurve curve(1);
        SetPoints(curve, {{0, 0.0f}, {100, 1.0f}, {200, 0.0f}});
        curve.SnapshotTensions(false);
        curve.AdjustTensions(c.delta, false);
        // A point's tension shapes the segment that starts there: point 0 rises to 1.0 and point 1
        // falls back to 0.
        EXPECT_NEAR(curve.points[0].tension, c.rising, 1e-4f) << c.delta;
        EXPECT_NEAR(curve.points[1].tension, c.falling, 1e-4f) << c.delta;
    }
}

TEST(ControllerCurveEditing, MovedPointsStayInsideTheirRangeAndInOrder)
{
    // The small drags push just one end against the limits of 0 and 1024, the large ones drive
    // every point there. Points may then share a position but must not change order.
    for (int32 delta : {-5000, -30, 30, 5000}) {
        MIDICCCurve curve(1);
        SetPoints(curve, {{0, 0.0f}, {100, 0.1f}, {500, 0.5f}, {1000, 1.0f}});
        curve.SnapshotPoints(false);
        curve.MovePoints(delta, false, 0, 1024, -1, -1, true);
        for (const MIDICCCurvePoint& point : curve.points) {
            EXPECT_GE(point.position, 0) << delta;
            EXPECT_LE(point.position, 1024) << delta;
        }
        const std::vector<int32> positions = PositionsOf(curve);
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << delta;
    }

    // Moving marked points past their neighbours pulls the neighbours along.
    MIDICCCurve curve(1);
    SetPoints(curve, {{0, 0.0f}, {100, 0.1f}, {200, 0.2f}, {300, 0.3f}});
    curve.points[1].Mark(false);
    curve.SnapshotPoints(true);
    // The marked point goes from 100 to 250 and passes the one at 200, which is pulled to 250 as
    // well. The point at 300 isn't reached and stays.
    curve.MovePoints(150, true, 0, 1024, -1, -1, true);
    EXPECT_EQ(PositionsOf(curve), (std::vector<int32>{0, 250, 250, 300}));
    // The ends can be pinned.
    curve.SnapshotPoints(false);
    // The pinned positions win over the drag: the last point goes to 900 instead of 310, while the
    // inner points move by 10.
    curve.MovePoints(10, false, 0, 1024, 0, 900, false);
    EXPECT_EQ(PositionsOf(curve), (std::vector<int32>{0, 260, 260, 900}));
}

TEST(ControllerCurveEditing, MarksFollowTimeIndexAndValue)
{
    const Points points = {{0, 0.1f}, {100, 0.5f}, {200, 0.9f}, {300, 0.5f}, {400, 0.2f}};
    struct Case {
        const char* what;
        std::function<void(MIDICCCurve&)> mark;
        std::vector<int32> marked;
    };
    // The end of a time range is left out unless start and end are equal, so 100 to 300 takes
    // indexes 1 and 2. The sloping pair 0.6 and 0.4 isn't used as a line: the point at 100 with
    // 0.5 would lie below it, yet it is marked for exceeding the lower value. The value band
    // includes its lower value 0.1 and leaves out its upper value 0.5.
    const std::vector<Case> cases = {
        {"time range", [](MIDICCCurve& c) { c.MarkTimeRange(100, 300, false); }, {1, 2}},
        {"one position", [](MIDICCCurve& c) { c.MarkTimeRange(200, 200, false); }, {2}},
        {"exclusive time range", [](MIDICCCurve& c) {
             c.MarkAll();
             c.MarkTimeRange(100, 200, true);
             // An exclusive range first drops the marks outside it, and here the second mark goes
             // too, unlike with UnmarkAll.
             EXPECT_EQ(c.points[0].flags, 0);
         }, {1}},
        {"index range, clamped", [](MIDICCCurve& c) { c.MarkIndexRange(9, 3); }, {3, 4}},
        {"by value", [](MIDICCCurve& c) { c.MarkByValue(0.5f, 0.05f); }, {1, 3}},
        {"by value without tolerance", [](MIDICCCurve& c) { c.MarkByValue(0.9f, 0); }, {2}},
        {"above values", [](MIDICCCurve& c) { c.MarkAboveValues(0, 0.6f, 400, 0.4f, false); }, {1, 2, 3}},
        {"value band", [](MIDICCCurve& c) { c.MarkValueBand(0, 0.1f, 500, 0.5f, false); }, {0, 4}},
        {"unmark all", [](MIDICCCurve& c) {
             c.MarkAll();
             c.UnmarkAll();
             // MarkAll sets both marks, but UnmarkAll takes away only the first, so code that
             // tests flags for 0 would still see this point as marked.
             EXPECT_EQ(c.points[0].flags, MIDICCCurvePoint::kSecondMark);
         }, {}},
    };
    for (const Case& c : cases) {
        MIDICCCurve curve(1);
        SetPoints(curve, points);
        c.mark(curve);
        EXPECT_EQ(MarkedIndices(curve), c.marked) << c.what;
    }

    MIDICCCurve curve(1);
    SetPoints(curve, points);
    EXPECT_FALSE(curve.HasSeveralMarked());
    curve.points[0].Mark(false);
    curve.points[3].Mark(false);
    EXPECT_TRUE(curve.HasSeveralMarked());
    int32 before = 0;
    int32 after = 0;
    // The search leaves out the given index itself: from 2 it finds 0 and 3, and from the marked
    // point 3 it finds nothing further on and answers -1.
    curve.FindMarkedNeighbours(2, before, after);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 3);
    curve.FindMarkedNeighbours(3, before, after);
    EXPECT_EQ(after, -1);
}

TEST(ControllerCurveEditing, VelocityEditsReachTheTiedEvents)
{
    // The curve keeps plain pointers to these events, so they are declared first and outlive it.
    PhraseNoteEvent first;
    PhraseNoteEvent second;
    MIDICCCurve curve(MIDICCCurve::kNoteOnVelocity);
    curve.SetValueAt(0, 0.2f, true, nullptr, &first, 0);
    curve.SetValueAt(100, 0.2f, false, nullptr, &second, 0);
    curve.SetValues(1.0f, true, 0);
    EXPECT_EQ(first.level, 127);
    EXPECT_EQ(first.flags & NOTE_CURVE_MARK, NOTE_CURVE_MARK);
    // The second point isn't marked, so its event is left alone. Its level also shows that tying
    // an event to a point doesn't write the point's value 0.2 into it.
    EXPECT_EQ(second.level, 255);
    curve.SetValuesAlongLine(0, 0.0f, 100, 0.5f);
    EXPECT_EQ(first.level, 0);
    // Values from 0 to 1 become levels from 0 to 127, rounded: 0.5 gives 63.5 and is stored as 64.
    EXPECT_EQ(second.level, 64);
    curve.SnapshotPoints(false);
    // Without the limit to marked points both events follow the drag: 0 + 0.5 gives 64 and 0.5 +
    // 0.5 gives 127.
    curve.OffsetValues(0.5f, false, 0, 1, 0, false, 0);
    EXPECT_EQ(first.level, 64);
    EXPECT_EQ(second.level, 127);

    curve.ResetShapes();
    EXPECT_EQ(curve.points[0].noteEvent, nullptr);
    EXPECT_EQ(curve.points[0].flags, 0);
    // The reset cuts the tie and clears the point's own flags, but the event keeps the mark it was
    // given.
    EXPECT_EQ(first.flags & NOTE_CURVE_MARK, NOTE_CURVE_MARK);
}

TEST(ControllerCurveEditing, RandomizeKeepsValuesTensionsAndPositionsInTheirLimits)
{
    MIDICCCurve curve(1);
    SetPoints(curve, {{0, 0.9f}, {100, 0.95f}, {300, 1.0f}, {400, 0.5f}});
    // The outcome is random, so the limits are checked over many rounds. Each round starts from
    // the points the last one left, and the starting values near 1.0 make it likely that the upper
    // limit is reached.
    for (int32 round = 0; round < 50; ++round) {
        curve.Randomize(1.0f, MIDICCCurve::kRandomValues | MIDICCCurve::kRandomPositions | MIDICCCurve::kRandomTensions,
            true);
        // The first and last points hold their positions, so the curve keeps its extent while the
        // inner points move between them.
        EXPECT_EQ(curve.points[0].position, 0);
        EXPECT_EQ(curve.points[3].position, 400);
        const std::vector<int32> positions = PositionsOf(curve);
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
        for (const MIDICCCurvePoint& point : curve.points) {
            EXPECT_GE(point.value, 0.0f);
            EXPECT_LE(point.value, 1.0f);
            EXPECT_GE(point.tension, 0.0f);
            EXPECT_LE(point.tension, 1.0f);
        }
    }
}

TEST(ControllerCurveEditing, TwoThreadsCopyAndPasteThroughTheClipboard)
{
    const auto work = [](float value) {
        MIDICCCurve curve(1);
        SetPoints(curve, {{0, value}, {64, value}, {128, value}});
        curve.MarkAll();
        for (int32 i = 0; i < 2000; ++i) {
            curve.CopyMarkedToClipboard();
            // The other thread may copy between this thread's copy and its paste, so the pasted
            // value can be 0.25 or 0.75. Both threads copy three points, which makes the count
            // certain either way; a mixture of the two values would mean that a copy was read half
            // written.
            MIDICCCurve target(1);
            target.PasteClipboard(256);
            ASSERT_EQ(target.CountPoints(), 3);
            // Whichever thread copied last, the three points come from one copy.
            EXPECT_EQ(target.points[0].value, target.points[2].value);
        }
    };
    std::thread first(work, 0.25f);
    std::thread second(work, 0.75f);
    // Both threads must be joined before the test returns, as destroying a std::thread that is
    // still joinable ends the program.
    first.join();
    second.join();
}

} // namespace
