// Controller curves: construction defaults, value lookup at and between points, segment
// shapes, insertion order, removal, note ties, the 'Mcrv' record and reference counting.
#include "music/notes/MIDICCCurve.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "music/notes/CurveShapes.h"
#include "music/notes/PhraseNoteList.h"
#include "tests/notes/CurveTestSupport.h"

namespace {

using curve_test::PointsOf;
using curve_test::PositionsOf;
using curve_test::SetPoints;

TEST(ControllerCurve, ConstructionDefaultsDependOnTheController)
{
    struct Case {
        int8 controller;
        uint8 density;
        float fixedValue;
    };
    // Pitch bend, 8 and 10 rest in the middle of their range, hence 0.5; the others start at full
    // value. Density is 16 except for automation and note-on velocity, and kNone shows that an
    // unassigned code gets the general defaults.
    const std::vector<Case> cases = {
        {MIDICCCurve::kParameterAutomation, 18, 1.0f},
        {MIDICCCurve::kNoteOnVelocity, 0xC0, 1.0f},
        {MIDICCCurve::kPitchBend, 16, 0.5f},
        {8, 16, 0.5f},
        {10, 16, 0.5f},
        {7, 16, 1.0f},
        {MIDICCCurve::kNone, 16, 1.0f},
    };
    for (const Case& c : cases) {
        const MIDICCCurve curve(c.controller);
        EXPECT_EQ(curve.density, c.density) << int(c.controller);
        EXPECT_EQ(curve.fixedValue, c.fixedValue) << int(c.controller);
        EXPECT_EQ(curve.userByte, 1);
        EXPECT_EQ(curve.flags, 0);
        EXPECT_EQ(curve.storedParameter, 100);
        // A new curve already holds one reference, which belongs to its creator.
        EXPECT_EQ(curve.ReferenceCount(), 1);
        EXPECT_FALSE(curve.bufferValid);
        EXPECT_EQ(curve.points.GrowthStep(), 1024);
    }
}

TEST(ControllerCurve, ValuesBeforeBetweenAndAfterThePoints)
{
    MIDICCCurve curve(1);
    // Without points the plain lookup answers 0 and has no way to say so. Only GetValueInRange
    // reports the failure, through its flag.
    EXPECT_EQ(curve.GetValueAt(10), 0.0f);
    bool failed = false;
    curve.GetValueInRange(0, failed);
    EXPECT_TRUE(failed);

    SetPoints(curve, {{0, 0.2f}, {256, 0.8f}});
    struct Case {
        int32 position;
        float value;
        bool inRange;
    };
    // Between the points the value is linear: at 64, a quarter of the way, 0.2 + 0.6 * 0.25 =
    // 0.35. Outside them GetValueAt holds the nearest end's value, while GetValueInRange sets its
    // flag. Both end positions count as inside.
    for (const Case& c : std::vector<Case>{{128, 0.5f, true}, {-10, 0.2f, false}, {300, 0.8f, false},
             {0, 0.2f, true}, {256, 0.8f, true}, {64, 0.35f, true}}) {
        EXPECT_NEAR(curve.GetValueAt(c.position), c.value, 1e-6f) << c.position;
        const float inRange = curve.GetValueInRange(c.position, failed);
        EXPECT_EQ(failed, !c.inRange) << c.position;
        // On failure only the flag is checked, so callers should not rely on the returned value.
        if (c.inRange) {
            EXPECT_NEAR(inRange, c.value, 1e-6f) << c.position;
        }
    }
}

TEST(ControllerCurve, SharedPositionsResolveToTheFirstAtTheStartAndTheLastElsewhere)
{
    MIDICCCurve curve(1);
    // At position 0 the first of the two points answers, but the segment that follows starts from
    // the second. At 128 the value therefore lies between 1.0 and 1.0, not halfway up from 0.
    SetPoints(curve, {{0, 0.0f}, {0, 1.0f}, {256, 1.0f}});
    EXPECT_EQ(curve.GetValueAt(0), 0.0f);
    EXPECT_EQ(curve.GetValueAt(128), 1.0f);

    // Away from the start the last point at a position wins, so 128 gives 0.9. The segment before
    // it still ends at the first one, which makes 64 the middle of 0.2 and 0.4.
    SetPoints(curve, {{0, 0.2f}, {128, 0.4f}, {128, 0.9f}, {256, 0.9f}});
    EXPECT_EQ(curve.GetValueAt(128), 0.9f);
    EXPECT_NEAR(curve.GetValueAt(64), 0.3f, 1e-6f);
    EXPECT_EQ(curve.GetValueAt(200), 0.9f);
}

TEST(ControllerCurve, SegmentShapesBendBetweenTheirPoints)
{
    struct Case {
        uint8 shape;
        float tension;
        int32 position;
        float fraction; // of the way from A (0.2) to B (0.8)
    };
    // Shape 0 raises the fraction to the tension, 0.5^2 = 0.25, and below 1 it mirrors the curve:
    // 1 - 0.5^(1/0.5) = 0.75. Shape 1 does this in two halves, so tension 2 at a quarter gives
    // 0.5^2 / 2 = 0.125. Shapes 2 and 4 follow the bell and its complement, 1 - 0.46256 = 0.53744.
    // Shape 3 jumps to B at once, 5 holds A until the end, and 6 bends the opposite way to 0.
    const std::vector<Case> cases = {
        {0, 1.0f, 128, 0.5f},
        {0, 2.0f, 128, 0.25f},
        {0, 0.5f, 128, 0.75f},
        {1, 1.0f, 128, 0.5f},
        {1, 2.0f, 64, 0.125f},
        {1, 2.0f, 192, 0.875f},
        {1, 0.5f, 64, 0.375f},
        {2, 1.0f, 128, 0.46256f},
        {2, 2.0f, 128, 0.46256f},
        {2, 1.0f, 1, 0.0f},
        {2, 1.0f, 255, 1.0f},
        {3, 1.0f, 1, 1.0f},
        {3, 0.5f, 200, 1.0f},
        {4, 1.0f, 128, 0.53744f},
        {4, 1.0f, 1, 0.0f},
        {4, 1.0f, 255, 1.0f},
        {5, 1.0f, 250, 0.0f},
        {5, 2.0f, 10, 0.0f},
        {6, 1.0f, 128, 0.5f},
        {6, 2.0f, 128, 0.75f},
        {6, 0.5f, 128, 0.25f},
    };
    for (const Case& c : cases) {
        MIDICCCurve curve(1);
        // A segment takes its shape and tension from its left point, so the settings of the point
        // at 256 play no part.
        curve.InsertPoint(0, 0.2f, c.tension, c.shape, false);
        curve.InsertPoint(256, 0.8f, 1.0f, 0, false);
        EXPECT_NEAR(curve.GetValueAt(c.position), 0.2f + 0.6f * c.fraction, 2e-3f)
            << "shape " << int(c.shape) << " tension " << c.tension << " at " << c.position;
    }
    // A shape number outside the known ones evaluates to 0, which is below both end points, and
    // not to the value of either.
    MIDICCCurve unknown(1);
    unknown.InsertPoint(0, 0.2f, 1.0f, 7, false);
    unknown.InsertPoint(256, 0.8f, 1.0f, 0, false);
    EXPECT_EQ(unknown.GetValueAt(128), 0.0f);
}

TEST(ControllerCurve, ShapeFunctionsAndBellTables)
{
    // The bell falls from 1 at the centre to 0 at distance 1 and stays 0 beyond it.
    EXPECT_NEAR(BellFunction(0.5f), 0.46256f, 1e-5f);
    EXPECT_EQ(BellFunction(0), 1.0f);
    EXPECT_NEAR(BellFunction(1), 0.0f, 1e-6f);
    EXPECT_EQ(BellFunction(1.5f), 0.0f);
    EXPECT_EQ(BellShape(-1.01f), 0.0f);
    EXPECT_EQ(BellShape(0), 1.0f);
    // Tension 0 reaches the end value right after the start.
    EXPECT_EQ(ShapePower(0.01f, 0), 1.0f);
    // A negative fraction is cut to 0 first. Squaring it directly would give 1, the opposite end
    // of the segment.
    EXPECT_EQ(ShapePower(-1, 2), 0.0f);

    // Sizes too small to hold a bell give a null table, so a caller with a computed size has to
    // check the pointer.
    EXPECT_EQ(BuildBellTable(1), nullptr);
    EXPECT_EQ(BuildBellTable(-5), nullptr);
    // A table of size 4 has five entries, with the peak at index 2. The extra one repeats entry 0,
    // so a reader that takes entry i + 1 for i up to 3 stays inside the table.
    const auto table = BuildBellTable(4);
    ASSERT_NE(table, nullptr);
    EXPECT_NEAR(table[0], 0.0f, 1e-6f);
    EXPECT_NEAR(table[1], 0.46256f, 1e-5f);
    EXPECT_EQ(table[2], 1.0f);
    EXPECT_NEAR(table[3], 0.46256f, 1e-5f);
    EXPECT_EQ(table[4], table[0]);

    // The control maps exponentially: the middle gives the neutral tension 1, and the ends give
    // e^-3.5, about 0.03, and e^3.5, about 33. Input above 1 is held at 1. The upper checks allow
    // more error because floats near 33 are spaced more widely than 1e-6.
    EXPECT_NEAR(TensionFromControl(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(TensionFromControl(0), std::exp(-3.5f), 1e-6f);
    EXPECT_NEAR(TensionFromControl(1), std::exp(3.5f), 1e-4f);
    EXPECT_NEAR(TensionFromControl(5), std::exp(3.5f), 1e-4f);
}

TEST(ControllerCurve, SegmentSearchAndNextPoint)
{
    MIDICCCurve curve(1);
    bool inside = true;
    // An empty curve gives -1. With one point, positions before it give 0 and positions after it
    // give 1, the point count, so the result is not a valid point index in every case.
    EXPECT_EQ(curve.FindSegment(5, inside), -1);
    curve.InsertPoint(100, 0.5f, 1, 0, false);
    EXPECT_EQ(curve.FindSegment(150, inside), 1);
    EXPECT_FALSE(inside);
    EXPECT_EQ(curve.FindSegment(50, inside), 0);

    SetPoints(curve, {{0, 0.0f}, {100, 1.0f}, {200, 1.0f}});
    struct Case {
        int32 position;
        int32 segment;
        bool inside;
        int32 strict;
        bool strictlyInside;
    };
    // FindSegment answers 0 before the first point and the last index from the last point on, with
    // the flag false in both cases. The strict form gives -1 outside the points, and on a point it
    // returns that point's index with a false flag, since only positions between two points are
    // strictly inside.
    for (const Case& c : std::vector<Case>{{-5, 0, false, -1, false}, {0, 0, true, 0, false}, {50, 0, true, 0, true},
             {100, 1, true, 1, false}, {150, 1, true, 1, true}, {200, 2, false, 2, false}, {250, 2, false, -1, false}}) {
        EXPECT_EQ(curve.FindSegment(c.position, inside), c.segment) << c.position;
        EXPECT_EQ(inside, c.inside) << c.position;
        bool strictlyInside = false;
        EXPECT_EQ(curve.FindSegmentStrict(c.position, strictlyInside), c.strict) << c.position;
        EXPECT_EQ(strictlyInside, c.strictlyInside) << c.position;
    }

    bool reaches = true;
    int32 nextPosition = 0;
    int32 nextIndex = 0;
    // At 50 the curve still has to climb from 0.5 to 1.0, so the flag is false. On the flat
    // stretch from 100 to 200 the value already equals the next point's and it is true.
    EXPECT_NEAR(curve.GetValueAndNext(50, reaches, nextPosition, nextIndex), 0.5f, 1e-6f);
    EXPECT_FALSE(reaches);
    EXPECT_EQ(nextPosition, 100);
    EXPECT_EQ(nextIndex, 1);
    EXPECT_EQ(curve.GetValueAndNext(150, reaches, nextPosition, nextIndex), 1.0f);
    EXPECT_TRUE(reaches);
    // The last point has no successor. The value is still valid, but both outputs are -1 and must
    // be checked before indexing.
    EXPECT_EQ(curve.GetValueAndNext(200, reaches, nextPosition, nextIndex), 1.0f);
    EXPECT_EQ(nextPosition, -1);
    EXPECT_EQ(nextIndex, -1);
    EXPECT_EQ(curve.IndexOfPosition(100), 1);
    EXPECT_EQ(curve.IndexOfPosition(101), -1);
}

TEST(ControllerCurve, InsertionGoesAfterEveryPointAtTheSameOrAnEarlierPosition)
{
    MIDICCCurve curve(1);
    SetPoints(curve, {{100, 0.1f}, {200, 0.2f}, {200, 0.3f}, {300, 0.4f}});
    // Set by hand so that the insertion can be seen to clear it. A buffer left valid would go on
    // showing the curve without the new point.
    curve.bufferValid = true;
    EXPECT_EQ(curve.InsertPoint(50, 0.9f, 1, 0, true), 0);
    EXPECT_FALSE(curve.bufferValid);
    EXPECT_TRUE(curve.points[0].IsMarked());
    // The points are now at 50, 100, 200, 200 and 300, so a third one at 200 goes in at index 4,
    // behind its equals. The returned index is where the point landed.
    EXPECT_EQ(curve.InsertPoint(200, 0.9f, 1, 0, false), 4);
    EXPECT_EQ(curve.InsertPoint(400, 0.9f, 1, 0, false), 6);
    EXPECT_EQ(PositionsOf(curve), (std::vector<int32>{50, 100, 200, 200, 200, 300, 400}));

    // SetValueAt never replaces: a second point joins the one at its position.
    MIDICCCurve single(1);
    single.SetValueAt(128, 0.25f, false, nullptr, nullptr, 0);
    EXPECT_EQ(single.SetValueAt(128, 0.75f, false, nullptr, nullptr, 0), 1);
    EXPECT_EQ(PointsOf(single), (curve_test::Points{{128, 0.25f}, {128, 0.75f}}));
    EXPECT_EQ(single.points[1].tension, 1.0f);

    // Drops whatever points the curve had, so the new point is at index 0.
    EXPECT_EQ(single.SetSinglePoint(7, 0.5f, 2.0f, 3), 0);
    EXPECT_EQ(PointsOf(single), (curve_test::Points{{7, 0.5f}}));
}

TEST(ControllerCurve, AppendPointCopyKeepsTheOrderGiven)
{
    MIDICCCurve curve(1);
    // Unlike InsertPoint, appending does not sort. A caller that needs ascending positions has to
    // supply the points in that order.
    for (int32 position : {5, 1, 3}) {
        MIDICCCurvePoint point;
        point.position = position;
        point.savedPosition = position * 10;
        curve.AppendPointCopy(point);
    }
    EXPECT_EQ(PositionsOf(curve), (std::vector<int32>{5, 1, 3}));
    EXPECT_EQ(curve.points[2].savedPosition, 30);
}

TEST(ControllerCurve, RemovingTheFirstOrLastPointNeedsPermission)
{
    MIDICCCurve curve(1);
    SetPoints(curve, {{0, 0.0f}, {10, 0.1f}, {20, 0.2f}});
    // The second argument permits removing the first point and the third the last. Each refusal
    // here is given the other permission, to show that the two are not interchangeable.
    EXPECT_FALSE(curve.RemovePoint(0, false, true));
    EXPECT_FALSE(curve.RemovePoint(2, true, false));
    EXPECT_EQ(curve.CountPoints(), 3);
    // An index past the end answers true and changes nothing, so true does not prove that a point
    // was removed.
    EXPECT_TRUE(curve.RemovePoint(7, false, false));
    EXPECT_EQ(curve.CountPoints(), 3);
    EXPECT_TRUE(curve.RemovePoint(1, false, false));
    EXPECT_EQ(PositionsOf(curve), (std::vector<int32>{0, 20}));
    EXPECT_TRUE(curve.RemovePoint(0, true, false));
    EXPECT_EQ(PositionsOf(curve), (std::vector<int32>{20}));

    float smallest = 0;
    float largest = 0;
    curve.Clear();
    // Without points the range comes back inverted, smallest above largest. Callers have to notice
    // this before scaling by the difference.
    curve.GetValueRange(smallest, largest);
    EXPECT_EQ(smallest, FLT_MAX);
    EXPECT_EQ(largest, -FLT_MAX);
}

TEST(ControllerCurve, VelocityPointsWriteIntoTheirTiedEvent)
{
    struct Case {
        float value;
        uint8 velocity;
    };
    // The value is scaled by 127 and rounded: 0.5 gives 63.5 and becomes 64, 0.25 gives 31.75 and
    // becomes 32. A value above 1 becomes 0 and is not held at 127.
    for (const Case& c : std::vector<Case>{{1.0f, 127}, {0.5f, 64}, {0.0f, 0}, {0.25f, 32}, {1.5f, 0}}) {
        PhraseNoteEvent event;
        MIDICCCurve curve(MIDICCCurve::kNoteOnVelocity);
        const int32 index = curve.SetValueAt(0, c.value, false, nullptr, &event, 0);
        curve.points[index].ApplyVelocity();
        EXPECT_EQ(event.level, c.velocity) << c.value;
        // Writing the velocity must not mark the note as a side effect.
        EXPECT_EQ(event.flags & NOTE_CURVE_MARK, 0u);
    }
}

TEST(ControllerCurve, PositionTiesReachEveryEventAtThePointsPositionMinusTheOffset)
{
    PhraseNoteList list;
    for (int32 start : {90, 100, 100, 110}) {
        PhraseNoteEvent event;
        event.start = start;
        list.events.Add(event);
    }
    MIDICCCurve curve(MIDICCCurve::kNoteOnVelocity);
    // The tie goes through the list and not to one event: the point at 110 with offset 10 stands
    // for the notes starting at 100, both of them. The neighbours at 90 and 110 catch an offset
    // that is ignored or added.
    curve.SetValueAt(110, 0.5f, false, &list, nullptr, 10);
    // This reference points into the curve's storage, so no point may be added while it is in use.
    MIDICCCurvePoint& point = curve.points[0];

    point.Mark(false);
    EXPECT_EQ(point.flags, MIDICCCurvePoint::kMarked);
    std::vector<bool> marked;
    for (const PhraseNoteEvent& event : list.events)
        marked.push_back((event.flags & NOTE_CURVE_MARK) != 0);
    EXPECT_EQ(marked, (std::vector<bool>{false, true, true, false}));

    point.ApplyVelocity();
    EXPECT_EQ(list.events[1].level, 64);
    EXPECT_EQ(list.events[2].level, 64);
    // The note at 90 keeps the level it was created with, which shows that only matching notes are
    // written.
    EXPECT_EQ(list.events[0].level, 255);

    // The second mark is added to the first. Unmark(false) then clears the first one alone, and
    // also clears the mark on the tied notes.
    point.Mark(true);
    EXPECT_EQ(point.flags, MIDICCCurvePoint::kMarked | MIDICCCurvePoint::kSecondMark);
    point.Unmark(false);
    EXPECT_EQ(point.flags, MIDICCCurvePoint::kSecondMark);
    EXPECT_EQ(list.events[1].flags & NOTE_CURVE_MARK, 0u);
    EXPECT_EQ(list.events[2].flags & NOTE_CURVE_MARK, 0u);
}

TEST(ControllerCurve, RecordOfTwoPointsTakes52BytesAndReadsBackWithoutMarksOrTies)
{
    PhraseNoteEvent event;
    MIDICCCurve curve(11);
    // Each field gets a value other than its default, so one that is left out of the record shows
    // up after reading.
    curve.density = 3;
    curve.userByte = 9;
    curve.flags = 0x83;
    curve.fixedValue = 0.25f;
    curve.storedParameter = 7;
    curve.timeOffset = 5000;
    curve.InsertPoint(0, 0.1f, 2.0f, 4, true);
    curve.SetValueAt(256, 0.9f, true, nullptr, &event, 3);

    PBuffer buffer;
    curve.Write(buffer);
    ASSERT_EQ(buffer.Position(), 52);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), 4), "vrcM");

    buffer.SetPosition(0);
    // Starting from kNone proves that the controller comes from the record.
    MIDICCCurve read(MIDICCCurve::kNone);
    ASSERT_EQ(read.Read(buffer), P_OK);
    EXPECT_EQ(buffer.Position(), 52);
    EXPECT_EQ(read.controller, 11);
    EXPECT_EQ(read.density, 3);
    EXPECT_EQ(read.userByte, 9);
    EXPECT_EQ(read.flags, 0x83);
    EXPECT_EQ(read.fixedValue, 0.25f);
    EXPECT_EQ(read.storedParameter, 7);
    // The offset of 5000 is not part of the record, so the curve read back keeps its initial 0.
    EXPECT_EQ(read.timeOffset, 0);
    ASSERT_EQ(read.CountPoints(), 2);
    EXPECT_EQ(PointsOf(read), (curve_test::Points{{0, 0.1f}, {256, 0.9f}}));
    EXPECT_EQ(read.points[0].tension, 2.0f);
    EXPECT_EQ(read.points[0].shape, 4);
    // Marks and ties belong to the running session: a stored pointer to a note would mean nothing
    // later.
    for (const MIDICCCurvePoint& point : read.points) {
        EXPECT_EQ(point.flags, 0);
        EXPECT_EQ(point.noteEvent, nullptr);
        EXPECT_EQ(point.noteList, nullptr);
        EXPECT_EQ(point.eventOffset, 0);
    }

    // A copy starts its stored parameter again at 100 and keeps the ties.
    const MIDICCCurve copy(curve);
    EXPECT_EQ(copy.storedParameter, 100);
    // The copy points at the same note, so the note has to outlive every curve tied to it.
    EXPECT_EQ(copy.points[1].noteEvent, &event);
    MIDICCCurve assigned(1);
    assigned.storedParameter = 55;
    assigned = curve;
    // Assignment leaves the target's stored parameter alone: neither the source's 7 nor the 100 of
    // a fresh copy replaces 55.
    EXPECT_EQ(assigned.storedParameter, 55);
    EXPECT_EQ(assigned.controller, 11);
    EXPECT_EQ(assigned.CountPoints(), 2);
}

// A record with the given version and point count, and `extra` bytes after the count.
std::vector<uint8> recordWith(int32 tag, int32 version, int32 count, int32 extra)
{
    PBuffer buffer;
    buffer.AddInt32(tag).AddInt32(version);
    // With tag and version the fixed part takes 24 bytes: 4 + 4 + 4 single bytes + 4 + 4 + 4. The
    // first single byte, 7, is the controller.
    buffer.AddUInt8(7).AddUInt8(3).AddUInt8(2).AddUInt8(1).AddFloat(0.5f).AddInt32(100).AddInt32(count);
    std::vector<uint8> bytes(buffer.Data(), buffer.Data() + buffer.Position());
    // The added bytes are zero, so points read from them have position and value 0.
    bytes.resize(bytes.size() + size_t(extra));
    return bytes;
}

TEST(ControllerCurve, RefusedRecordsLeaveTheCurveAsItWas)
{
    struct Case {
        const char* what;
        int32 tag;
        int32 version;
        int32 count;
        int32 extra;
        status_t result;
    };
    // The count is measured against the bytes that are left before points are read: 40 bytes admit
    // three points but not four. A negative count and 2^30, whose product with 4 wraps to 0 in 32
    // bits, have to fail the same check.
    const std::vector<Case> cases = {
        {"version 2", int32(MIDICCCurve::kRecordTag), 2, 0, 2, P_ERROR},
        {"another tag", int32('MCCs'), 1, 0, 2, P_ERROR},
        {"2^30 points in 40 bytes", int32(MIDICCCurve::kRecordTag), 1, 1 << 30, 40, P_ERROR},
        {"a negative count", int32(MIDICCCurve::kRecordTag), 1, -1, 40, P_ERROR},
        {"3 points in 40 bytes", int32(MIDICCCurve::kRecordTag), 1, 3, 40, P_OK},
        {"4 points in 40 bytes", int32(MIDICCCurve::kRecordTag), 1, 4, 40, P_ERROR},
    };
    for (const Case& c : cases) {
        MIDICCCurve curve(64);
        SetPoints(curve, {{0, 0.5f}});
        const std::vector<uint8> bytes = recordWith(c.tag, c.version, c.count, c.extra);
        PBuffer buffer;
        buffer.SetView(bytes.data(), int32(bytes.size()));
        EXPECT_EQ(curve.Read(buffer), c.result) << c.what;
        if (c.result == P_OK) {
            EXPECT_EQ(curve.CountPoints(), c.count) << c.what;
            EXPECT_EQ(curve.controller, 7);
            continue;
        }
        // The record carries controller 7 and density 3, so 64 and 16 here show that no field is
        // assigned before the record has been accepted. A refused curve set, in contrast, may
        // already have lost its old curves.
        EXPECT_EQ(curve.controller, 64) << c.what;
        EXPECT_EQ(curve.density, 16) << c.what;
        EXPECT_EQ(PointsOf(curve), (curve_test::Points{{0, 0.5f}})) << c.what;
    }
}

TEST(ControllerCurve, TheLastReleaseDeletesTheCurve)
{
    // The curve must come from new because the last Release deletes it. Curves that other tests
    // keep on the stack are destroyed by their scope and must not be released down to zero.
    auto* curve = new MIDICCCurve(1);
    curve->InsertPoint(0, 1, 1, 0, false);
    curve->Retain();
    EXPECT_EQ(curve->ReferenceCount(), 2);
    // Release returns the references that remain. After a 0 the pointer must not be used again.
    EXPECT_EQ(curve->Release(), 1);
    // The address sanitizer reports a leak if this does not free the curve.
    EXPECT_EQ(curve->Release(), 0);
}

} // namespace
