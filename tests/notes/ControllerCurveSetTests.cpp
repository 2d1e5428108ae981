// Controller curve sets: lookup, adding and removing curves, the 'MCCs' record, time edits over
// every curve, rendering, and a set shared by a rendering thread and an editing thread.
#include "music/notes/MIDICCCurveSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/PBuffer.h"
#include "music/notes/TFMIDIEventList.h"
#include "tests/notes/CurveTestSupport.h"

namespace {

using curve_test::PositionsOf;
using curve_test::SetPoints;

// The codes come out in the set's own order, so comparing the result checks order and duplicates
// as well as membership.
std::vector<int8> controllersOf(const MIDICCCurveSet& set)
{
    std::vector<int8> controllers;
    for (const MIDICCCurve* curve : set)
        controllers.push_back(curve->controller);
    return controllers;
}

TEST(ControllerCurveSet, LookupFindsTheFirstCurveOfACode)
{
    MIDICCCurveSet set;
    EXPECT_EQ(set.GetCurve(1, -1, false), nullptr);
    EXPECT_EQ(set.Count(), 0);

    // The second argument ends up in userByte and the last is the index, where -1 appends and 0
    // puts the curve in front. Adding a code that is already there makes a second curve instead of
    // returning the first.
    MIDICCCurve* first = set.AddCurve(1, 1, false, -1);
    MIDICCCurve* second = set.AddCurve(1, 1, false, -1);
    EXPECT_NE(first, second);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.GetCurve(1, -1, false), first);
    EXPECT_EQ(first->userByte, 1);
    // Passing 5 instead of -1 overwrites the found curve's userByte, and true adds a reference
    // that the caller has to give back.
    EXPECT_EQ(set.GetCurve(1, 5, true), first);
    EXPECT_EQ(first->userByte, 5);
    EXPECT_EQ(first->ReferenceCount(), 2);
    // Pays back the reference taken by the lookup above. The set keeps its own.
    first->Release();

    MIDICCCurve* front = set.AddCurve(MIDICCCurve::kPitchBend, 2, true, 0);
    EXPECT_EQ(front->ReferenceCount(), 2);
    EXPECT_EQ(controllersOf(set), (std::vector<int8>{MIDICCCurve::kPitchBend, 1, 1}));
    front->Release();
}

TEST(ControllerCurveSet, NextControllerAnswersTheCurveThatTakesThePlace)
{
    MIDICCCurveSet set;
    set.AddCurve(1, 1, false, -1);
    set.AddCurve(7, 1, false, -1);
    set.AddCurve(MIDICCCurve::kPitchBend, 1, false, -1);
    // The call removes the named curve and answers the code of the one that moves into its slot.
    // Taking 7 out of {1, 7, pitch bend} gives 0x80. Taking the last curve out leaves no
    // successor, so the answer falls back to the remaining curve, 1. 255 stands both for a code
    // that is not in the set and for a set that has just become empty.
    EXPECT_EQ(set.NextController(11), 255);
    EXPECT_EQ(set.Count(), 3);
    EXPECT_EQ(set.NextController(7), 0x80);
    EXPECT_EQ(set.NextController(MIDICCCurve::kPitchBend), 1);
    EXPECT_EQ(set.NextController(1), 255);
    EXPECT_EQ(set.Count(), 0);
}

TEST(ControllerCurveSet, EmptyMeansNoCurveHoldsAPoint)
{
    MIDICCCurveSet set;
    EXPECT_TRUE(set.IsEmpty());
    set.AddCurve(1, 1, false, -1);
    set.AddCurve(7, 1, false, -1);
    EXPECT_TRUE(set.IsEmpty());
    // One point in the second curve is enough, so the check has to look past the first curve,
    // which is still without points.
    set.GetCurve(7, -1, false)->InsertPoint(0, 1, 1, 0, false);
    EXPECT_FALSE(set.IsEmpty());
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
}

TEST(ControllerCurveSet, TimeEditsReachEveryCurve)
{
    MIDICCCurveSet set;
    for (int8 controller : {1, 7}) {
        MIDICCCurve* curve = set.AddCurve(controller, 1, false, -1);
        SetPoints(*curve, {{0, 0.0f}, {100, 0.5f}, {200, 1.0f}});
    }
    // The points at 0, 100 and 200 become 0, 110, 210 after the shift, 0, 110, 190 after removing
    // 20 ticks at 150, and 0, 160, 240 once the 50-tick range is doubled. The order matters,
    // because each edit works on the positions the previous one left.
    set.ShiftAfter(50, 10);
    set.RemoveTime(150, 20);
    set.DuplicateRange(0, 50);
    set.SetOption(300);
    for (const MIDICCCurve* curve : set) {
        EXPECT_EQ(PositionsOf(*curve), (std::vector<int32>{0, 160, 240})) << int(curve->controller);
        EXPECT_EQ(curve->timeOffset, 300);
    }
    // The point at 160 lies inside the removed span from 150 to 170, and a point remains at 150 in
    // its place. The one at 240 simply moves back by 20.
    set.RemoveTimeKeepingValues(150, 20);
    for (const MIDICCCurve* curve : set)
        EXPECT_EQ(PositionsOf(*curve), (std::vector<int32>{0, 150, 220}));
}

TEST(ControllerCurveSet, CopiesAreFreshCurves)
{
    MIDICCCurveSet set;
    MIDICCCurve* curve = set.AddCurve(11, 4, false, -1);
    // Set away from 100 so that the copy's return to 100 can be seen. The other fields and the
    // points carry over.
    curve->storedParameter = 7;
    SetPoints(*curve, {{0, 0.5f}, {64, 1.0f}});
    const MIDICCCurveSet copy(set);
    ASSERT_EQ(copy.Count(), 1);
    const MIDICCCurve* copied = copy.ItemAt(0);
    EXPECT_NE(copied, curve);
    EXPECT_EQ(copied->controller, 11);
    EXPECT_EQ(copied->userByte, 4);
    EXPECT_EQ(copied->storedParameter, 100);
    EXPECT_EQ(copied->ReferenceCount(), 1);
    EXPECT_EQ(curve_test::PointsOf(*copied), curve_test::PointsOf(*curve));
}

TEST(ControllerCurveSet, RecordsReadBackAndReplaceTheCurves)
{
    MIDICCCurveSet empty;
    PBuffer emptyRecord;
    empty.Write(emptyRecord);
    // Twelve bytes are three 32-bit values: tag, version and a curve count of zero.
    ASSERT_EQ(emptyRecord.Position(), 12);
    // The tag is stored low byte first, so 'MCCs' appears reversed in memory.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(emptyRecord.Data()), 4), "sCCM");
    emptyRecord.SetPosition(0);
    MIDICCCurveSet readEmpty;
    // Gives the read something to discard: a valid record with no curves must still empty the set.
    readEmpty.AddCurve(3, 1, false, -1);
    EXPECT_EQ(readEmpty.Read(emptyRecord), P_OK);
    EXPECT_EQ(readEmpty.Count(), 0);

    MIDICCCurveSet set;
    SetPoints(*set.AddCurve(1, 2, false, -1), {{0, 0.25f}, {256, 0.75f}});
    set.AddCurve(MIDICCCurve::kPitchBend, 3, false, -1)->density = 5;
    PBuffer record;
    set.Write(record);
    const int32 written = record.Position();

    MIDICCCurveSet target;
    // True leaves the test with a reference of its own, so the curve survives being replaced by
    // the read below.
    MIDICCCurve* kept = target.AddCurve(64, 1, true, -1);
    record.SetPosition(0);
    ASSERT_EQ(target.Read(record), P_OK);
    // Read must stop exactly where Write stopped, or whatever follows the set in a larger buffer
    // would be read from the wrong place.
    EXPECT_EQ(record.Position(), written);
    EXPECT_EQ(controllersOf(target), (std::vector<int8>{1, MIDICCCurve::kPitchBend}));
    EXPECT_EQ(target.ItemAt(0)->userByte, 2);
    EXPECT_EQ(target.ItemAt(1)->density, 5);
    EXPECT_EQ(curve_test::PointsOf(*target.ItemAt(0)), (curve_test::Points{{0, 0.25f}, {256, 0.75f}}));
    // The curve retained elsewhere outlives the set's reference.
    EXPECT_EQ(kept->ReferenceCount(), 1);
    EXPECT_EQ(kept->controller, 64);
    kept->Release();
}

TEST(ControllerCurveSet, RefusedRecords)
{
    MIDICCCurve good(7);
    SetPoints(good, {{0, 0.5f}});
    struct Case {
        const char* what;
        std::vector<uint8> bytes;
        std::vector<int8> controllersAfter;
    };
    const auto header = [](int32 tag, int32 version, int32 count) {
        PBuffer buffer;
        buffer.AddInt32(tag).AddInt32(version).AddInt32(count);
        return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
    };
    // The byte vector is taken by value, and the count in its header is not adjusted, so each case
    // has to state a count itself.
    const auto append = [](std::vector<uint8> bytes, const MIDICCCurve& curve) {
        PBuffer buffer;
        curve.Write(buffer);
        bytes.insert(bytes.end(), buffer.Data(), buffer.Data() + buffer.Position());
        return bytes;
    };
    // The header promises two curves. The first is valid and the second has version 2, padded with
    // zeros so that it does not simply end after its version.
    std::vector<uint8> curveThenVersionTwo = append(header('MCCs', 1, 2), good);
    const std::vector<uint8> badCurve = header('Mcrv', 2, 0);
    curveThenVersionTwo.insert(curveThenVersionTwo.end(), badCurve.begin(), badCurve.end());
    curveThenVersionTwo.resize(curveThenVersionTwo.size() + 24);
    // A size check must not multiply this count in 32 bits: 2^30 times 4 is 2^32, which would wrap
    // to 0 and look as if it fitted.
    std::vector<uint8> hugeCount = header('MCCs', 1, 1 << 30);
    hugeCount.resize(hugeCount.size() + 40);
    // A bad header is refused before the set is touched, so curve 11 stays. Once curves are being
    // read the old ones are gone, so a later refusal leaves the good curves read so far, here 7.
    // P_ERROR therefore does not promise an unchanged set.
    const std::vector<Case> cases = {
        {"another tag", append(header('Mcrv', 1, 1), good), {11}},
        {"version 2", append(header('MCCs', 2, 1), good), {11}},
        {"2^30 curves in 40 bytes", hugeCount, {11}},
        {"a negative count", append(header('MCCs', 1, -1), good), {11}},
        {"a refused curve after a good one", curveThenVersionTwo, {7}},
    };
    for (const Case& c : cases) {
        MIDICCCurveSet set;
        set.AddCurve(11, 1, false, -1);
        PBuffer buffer;
        buffer.SetView(c.bytes.data(), int32(c.bytes.size()));
        EXPECT_EQ(set.Read(buffer), P_ERROR) << c.what;
        EXPECT_EQ(controllersOf(set), c.controllersAfter) << c.what;
    }
}

TEST(ControllerCurveSet, ResampleAllSkipsNoteOnVelocityCurves)
{
    MIDICCCurveSet set;
    for (int8 controller : {MIDICCCurve::kNoteOnVelocity, MIDICCCurve::kNoteOffVelocity, int8(91)}) {
        MIDICCCurve* curve = set.AddCurve(controller, 1, false, -1);
        SetPoints(*curve, {{0, 0.5f}, {100, 0.5f}});
        curve->density = 16;
    }
    TFMIDIEventList list;
    set.ResampleAll(1000, 0, 2000, list);
    ASSERT_GT(list.CountEvents(), 0);
    for (const TFMIDIEvent& event : list.events) {
        EXPECT_EQ(event.status, 0xB0);
        EXPECT_EQ(event.data1, 91);
    }
    // The note-on velocity curve is skipped altogether, so its buffer is not built. The note-off
    // velocity curve is resampled, yet it adds no events to the list.
    EXPECT_FALSE(set.ItemAt(0)->bufferValid);
    EXPECT_TRUE(set.ItemAt(1)->bufferValid);
}

TEST(ControllerCurveSet, RenderingWhileAnotherThreadEditsTheSet)
{
    MIDICCCurveSet set;
    SetPoints(*set.AddCurve(1, 1, false, -1), {{0, 0.0f}, {4096, 1.0f}});
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        TFMIDIEventList list;
        while (!done.load()) {
            // Eight blocks with inclusive ends, 0 to 511 up to 3584 to 4095, cover the ramp
            // without overlap.
            for (int32 from = 0; from < 4096; from += 512)
                set.ResampleAll(0, from, from + 511, list);
            list.Clear();
        }
    });
    // Each round adds curve 7 and takes it out again, so the set starts the next round with curve
    // 1 alone and the counts below stay exact. The checks here are EXPECT because a failing ASSERT
    // would return from the test, and destroying a thread that was not joined ends the program.
    for (int32 round = 0; round < 300; ++round) {
        set.AddCurve(7, 1, false, -1);
        const MIDICCCurveSet copy(set);
        EXPECT_EQ(copy.Count(), 2);
        // A time edit that moves nothing still writes the curves the renderer reads.
        set.ShiftAfter(2048, 0);
        set.SetOption(0);
        EXPECT_FALSE(set.IsEmpty());
        EXPECT_EQ(set.NextController(7), 1);
    }
    // The flag has to be set before the join, since the renderer leaves its loop only when it sees
    // it.
    done.store(true);
    renderer.join();
    EXPECT_EQ(controllersOf(set), (std::vector<int8>{1}));
}

} // namespace
