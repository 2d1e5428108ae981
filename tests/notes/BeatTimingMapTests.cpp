// BeatTimingMap: straight maps keep every tick, a shifted beat moves ticks there and back bar
// by bar (negative ticks too), the events of a note list follow it, and the 'Tmng' record.
#include "music/notes/BeatTimingMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/PBuffer.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// The tests work on a map that holds one tick position per beat plus the end of the bar, and most
// start from a 4/4 map whose beat 2 sits at 544 instead of 512. Ticks, note events and the written
// record are each taken through the map and back, so an error in one direction shows up in the
// other. Expected numbers come from linear stretching between neighbouring beat positions. The
// record tests compare raw bytes, with this helper taking those from the start of a buffer up to
// its write position.
std::vector<uint8> bytesOf(const PBuffer& buffer)
{
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// 4/4 with beat 2 played 32 ticks late.
BeatTimingMap lateThirdBeat()
{
    BeatTimingMap map;
    map.positions[2] += 32;
    return map;
}

TEST(BeatTimingMap, StraightMapsKeepEveryTick)
{
    const std::vector<Signature> signatures = {{4, 4}, {3, 4}, {6, 8}, {7, 16}, {1, 1}, {16, 16},
        // Invalid signatures keep the tick too (their bar has no beats to find).
        {0, 4}, {4, 3}, {-2, 4}, {40, 4}};
    for (Signature signature : signatures) {
        BeatTimingMap map;
        map.SetSignature(signature);
        const int32 bar = signature.GetTicksPerBar();
        // The range covers three bars on each side of 0, so bars before the start of the song are
        // checked as well as those after it.
        for (int32 tick = -3 * bar - 5; tick < 3 * bar + 5; tick += 7) {
            ASSERT_EQ(map.StraightToShifted(tick), tick) << int(signature.numerator) << "/" << int(signature.denominator);
            ASSERT_EQ(map.ShiftedToStraight(tick), tick) << int(signature.numerator) << "/" << int(signature.denominator);
        }
        // At the ends of the 32-bit range a bar start or bar end may lie outside it, and the tick
        // must still come back unchanged.
        for (int32 tick : {INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX}) {
            EXPECT_EQ(map.StraightToShifted(tick), tick);
            EXPECT_EQ(map.ShiftedToStraight(tick), tick);
        }
    }
}

// A tick keeps its relative place within its beat: 384 is halfway through beat 1, which now runs
// from 256 to 544, so it lands on 256 + 128 * 288 / 256 = 400. Negative ticks count from their own
// bar start: -512 is 512 ticks into the bar at -1024 and becomes -1024 + 544 = -480.
TEST(BeatTimingMap, ShiftedBeatMovesTicksThereAndBack)
{
    const BeatTimingMap map = lateThirdBeat();
    struct Case {
        int32 straight;
        int32 shifted;
    };
    // Beat 1 stretches over 288 ticks, beat 2 shrinks to 224; beats 0 and 3 stay.
    const std::vector<Case> cases = {
        {0, 0}, {255, 255}, {256, 256}, {384, 400}, {512, 544}, {640, 656}, {768, 768}, {1023, 1023},
        {1024 + 512, 1024 + 544}, {-512, -480}, {-640, -624}, {-1024 + 384, -1024 + 400}, {-1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(map.StraightToShifted(c.straight), c.shifted) << c.straight;
        EXPECT_EQ(map.ShiftedToStraight(c.shifted), c.straight) << c.shifted;
    }
    // The shorter beat squeezes 256 ticks into 224, so some ticks share a shifted tick and the way
    // back can't be exact for all of them. Two ticks of difference are allowed.
    for (int32 tick = -2048; tick < 2048; ++tick) {
        const int32 shifted = map.StraightToShifted(tick);
        ASSERT_LE(std::abs(map.ShiftedToStraight(shifted) - tick), 2) << tick;
        ASSERT_LE(std::abs(map.StraightToShifted(map.ShiftedToStraight(tick)) - tick), 2) << tick;
    }
}

TEST(BeatTimingMap, BeatShiftsAndResets)
{
    BeatTimingMap map = lateThirdBeat();
    EXPECT_EQ(map.GetBeatShift(2), 32);
    EXPECT_EQ(map.GetBeatShift(1), 0);
    for (int32 outside : {-1, 17, 1000, INT32_MIN})
        EXPECT_EQ(map.GetBeatShift(outside), 0) << outside;
    // The shift is the position less the straight one, here INT32_MIN - 768, which doesn't fit in
    // 32 bits.
    map.positions[3] = INT32_MIN;
    EXPECT_EQ(map.GetBeatShift(3), INT32_MIN) << "a shift past the 32-bit range saturates";
    map.ResetBeat(3);

    map.SetSignature(Signature{4, 4});
    EXPECT_EQ(map.GetBeatShift(2), 32) << "an equal signature keeps the shifts";
    EXPECT_EQ(map.ResetBeat(2), 2);
    EXPECT_EQ(map.GetBeatShift(2), 0);

    map.positions[0] = 9;
    map.positions[15] = 7;
    // ResetBeat returns the beat it actually reset: -4 is clamped to 0 and 16 to 15. The limit is
    // the last beat the map can hold, not the last beat of the 4/4 bar.
    EXPECT_EQ(map.ResetBeat(-4), 0);
    EXPECT_EQ(map.positions[0], 0);
    EXPECT_EQ(map.ResetBeat(16), 15);
    EXPECT_EQ(map.positions[15], 15 * 256);

    map.positions[1] = 5;
    // A different signature discards the shifts and lays out straight beats again, 128 ticks apart
    // in 6/8, including the end of the bar at index 6.
    map.SetSignature(Signature{6, 8});
    for (int32 i = 0; i <= 6; ++i)
        EXPECT_EQ(map.positions[i], i * 128) << i;
}

TEST(BeatTimingMap, NoteListEventsFollowTheMap)
{
    const BeatTimingMap map = lateThirdBeat();
    PhraseNoteList list(2048);
    for (int32 start : {-512, 0, 384, 512, 1536}) {
        PhraseNoteEvent event(start, 256, 60, 100);
        event.offset = 17;
        list.AddEvent(event);
    }
    list.ApplyTimingMap(map);
    struct Times {
        int32 start;
        int32 length;
    };
    // Start and end are mapped separately and the length is their difference. The event from 384
    // to 640 runs from 400 to 656: 144 ticks to the shifted beat at 544, then 112 for half of the
    // shortened beat.
    const std::vector<Times> shifted = {{-480, 224}, {0, 256}, {400, 144 + 112}, {544, 224}, {1568, 224}};
    ASSERT_EQ(list.CountEvents(), 5);
    for (int32 i = 0; i < 5; ++i) {
        EXPECT_EQ(list.events[i].start, shifted[i].start) << i;
        EXPECT_EQ(list.events[i].length, shifted[i].length) << i;
        EXPECT_EQ(list.events[i].offset, 0) << i;
    }
    // Removing the map brings times back within the rounding, but the offset of 17 cleared by
    // ApplyTimingMap stays 0.
    list.RemoveTimingMap(map);
    const std::vector<int32> starts = {-512, 0, 384, 512, 1536};
    for (int32 i = 0; i < 5; ++i) {
        EXPECT_NEAR(list.events[i].start, starts[i], 2) << i;
        EXPECT_NEAR(list.events[i].length, 256, 2) << i;
        EXPECT_EQ(list.events[i].offset, 0) << i;
    }
}

TEST(BeatTimingMap, RecordOfFourFourIsThirtyBytes)
{
    const BeatTimingMap map = lateThirdBeat();
    PBuffer buffer;
    map.Write(buffer);
    // Numbers are little-endian, so the tag appears reversed. The ten header bytes hold tag,
    // version, numerator, denominator and a marker, and five 32-bit positions follow: 0, 256, 544,
    // 768 and 1024. The bytes 0x20, 2 are 0x220 = 544.
    EXPECT_EQ(bytesOf(buffer), (std::vector<uint8>{'g', 'n', 'm', 'T', 0x01, 0x00, 0x04, 0x04, 0x00, 0x01,
                                   0, 0, 0, 0, 0, 1, 0, 0, 0x20, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0}));

    PBuffer bytes;
    bytes.SetView(buffer.Data(), buffer.Position());
    BeatTimingMap read;
    // Starting from another signature shows that Read replaces it together with the positions.
    read.SetSignature(Signature{3, 8});
    ASSERT_EQ(read.Read(bytes), P_OK);
    EXPECT_EQ(bytes.Remaining(), 0);
    EXPECT_EQ(read.signature, (Signature{4, 4}));
    EXPECT_EQ(read.GetBeatShift(2), 32);
    PBuffer again;
    read.Write(again);
    EXPECT_EQ(bytesOf(again), bytesOf(buffer));
}

TEST(BeatTimingMap, RecordsThatDoNotReadLeaveTheMapAlone)
{
    const std::vector<uint8> fourFour = {'g', 'n', 'm', 'T', 1, 0, 4, 4, 0, 1};
    struct Case {
        const char* name;
        std::vector<uint8> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"another tag", {'g', 'n', 'm', 'X', 1, 0, 4, 4, 0, 1}},
        {"the tag alone", {'g', 'n', 'm', 'T'}},
        {"version 2", {'g', 'n', 'm', 'T', 2, 0, 4, 4, 0, 1}},
        {"version cut short", {'g', 'n', 'm', 'T', 1}},
        {"signature without its marker", {'g', 'n', 'm', 'T', 1, 0, 4, 4, 0, 0}},
        {"signature missing", {'g', 'n', 'm', 'T', 1, 0}},
        // The map has room for 16 beats and the bar's end.
        {"17 beats", {'g', 'n', 'm', 'T', 1, 0, 17, 4, 0, 1}},
        {"numerator byte 0xFF", {'g', 'n', 'm', 'T', 1, 0, 0xFF, 4, 0, 1}},
    };
    for (const Case& c : cases) {
        BeatTimingMap map = lateThirdBeat();
        // A bar end no signature would produce shows whether a refused record has touched the
        // positions.
        map.positions[4] = 1000;
        PBuffer buffer;
        buffer.SetView(c.bytes.data(), int32(c.bytes.size()));
        EXPECT_EQ(map.Read(buffer), P_ERROR) << c.name;
        EXPECT_EQ(map.signature, (Signature{4, 4})) << c.name;
        EXPECT_EQ(map.GetBeatShift(2), 32) << c.name;
        EXPECT_EQ(map.positions[4], 1000) << c.name;
    }

    // Beats past the end of the buffer read as 0; 16 beats are the most.
    std::vector<uint8> cut = fourFour;
    // Only positions 0 and 256 are present. The map held 544 at index 2 before, so the 0 found
    // there comes from the read.
    cut.insert(cut.end(), {0, 0, 0, 0, 0, 1, 0, 0});
    BeatTimingMap map = lateThirdBeat();
    PBuffer buffer;
    buffer.SetView(cut.data(), int32(cut.size()));
    ASSERT_EQ(map.Read(buffer), P_OK);
    EXPECT_EQ(map.positions[1], 256);
    EXPECT_EQ(map.positions[2], 0);
    EXPECT_EQ(map.positions[4], 0);

    std::vector<uint8> sixteen = {'g', 'n', 'm', 'T', 1, 0, 16, 16, 0, 1};
    // Sixteen beats need 17 positions, 64 ticks apart. Each is split into low and high byte: i = 5
    // gives 320, written as 0x40, 1, 0, 0.
    for (int32 i = 0; i <= 16; ++i)
        sixteen.insert(sixteen.end(), {uint8(i * 64), uint8(i * 64 >> 8), 0, 0});
    buffer.SetView(sixteen.data(), int32(sixteen.size()));
    ASSERT_EQ(map.Read(buffer), P_OK);
    EXPECT_EQ(buffer.Remaining(), 0);
    EXPECT_EQ(map.positions[16], 1024);
}

TEST(BeatTimingMap, LongBarsWriteStraightBeatsPastTheMap)
{
    BeatTimingMap map;
    map.signature = Signature{20, 4};
    map.Reset();
    // Index 16 is the last one the map stores. An uneven 4000 instead of 4096 shows that it is
    // written from the map, while indexes 17 to 20 are calculated.
    map.positions[16] = 4000;
    PBuffer buffer;
    map.Write(buffer);
    ASSERT_EQ(buffer.Position(), 10 + 21 * 4);
    // Skips the header and the first 16 positions to reach the one at index 16.
    buffer.SetPosition(10 + 16 * 4);
    std::vector<int32> written(5);
    for (int32& value : written)
        buffer.ReadInt32(value);
    EXPECT_EQ(written, (std::vector<int32>{4000, 17 * 256, 18 * 256, 19 * 256, 20 * 256}));

    // Negative numerators hold no beats at all.
    map.signature = Signature{-3, 4};
    // A value that Reset would overwrite with 0 if it laid out even one beat.
    map.positions[0] = 77;
    map.Reset();
    EXPECT_EQ(map.positions[0], 77);
    PBuffer empty;
    map.Write(empty);
    EXPECT_EQ(empty.Position(), 10);
}

} // namespace
