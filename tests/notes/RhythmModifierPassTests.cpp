// The rhythm-modifier passes: a table of cases, each on its own small rhythm; one rhythm with a
// locked group and a chord through every pass; how many groups a share changes over many seeds;
// counts from huge amounts; grids that are no power of two or very fine; the bound on the notes
// a pass works on or makes; and the accent step.
#include "music/notes/RhythmModifierSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"
#include "music/notes/RhythmModifierFrame.h"

namespace {

using Settings = RhythmModifierSettings;
using Pass = bool (Settings::*)(PhraseNoteList&) const;

// Events marked as locked carry both flags, so these cases show what the pair does together, not
// which of the two holds a group in place.
constexpr uint32 kLocked = NOTE_ABSOLUTE | NOTE_LOCKED;

// One row of the table: configure changes a fresh Settings, pass is the single member function
// called on it, and after holds start, length and pitch in list order. An event written without a
// pitch is expected back as 60.
struct PassCase {
    const char* name;
    // Length of the whole list in ticks. It bounds the last group's rest and legato length, and
    // the loop below also checks that the pass leaves it alone.
    int32 length;
    std::vector<TestEvent> rhythm;
    std::function<void(Settings&)> configure;
    Pass pass;
    EventTimes after;
};

// Three quarter-note onsets 100 ticks long in a bar.
const std::vector<TestEvent> kThree = {{0, 100}, {256, 100}, {512, 100}};

// Eight onsets 128 ticks apart and 128 long, so they fill 1024 ticks without a rest between them.
std::vector<TestEvent> eightEighths()
{
    std::vector<TestEvent> events;
    for (int32 i = 0; i < 8; ++i)
        events.push_back({i * 128, 128});
    return events;
}

// The expected counterpart of eightEighths: the same onsets with another length, for passes that
// must not move anything.
EventTimes eighthsOf(int32 length)
{
    EventTimes out;
    for (int32 i = 0; i < 8; ++i)
        out.emplace_back(i * 128, length, 60);
    return out;
}

TEST(RhythmModifierPasses, Cases)
{
    // The last rows tell two kinds of idleness apart. An amount of 0 or NaN returns before any
    // work, so the note of 300 still overlaps the onset at 128. An amount of 0.1 over two groups
    // picks none, yet the list is rebuilt and that note is cut to 128.
    const std::vector<PassCase> cases = {
        {"eight eighths set to 64 without following", 1024, eightEighths(),
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                // The default is to move later groups along with a changed length. Switched off,
                // the onsets stay at multiples of 128 and each shortened note leaves a rest of 64.
                s.lengthAdjustFollowing = 0;
            },
            &Settings::ApplyNoteLengths, eighthsOf(64)},
        {"legato to the next onset, the last to the length", 1024, {{0, 50}, {256, 50}, {512, 50}},
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                // Mode 1 takes the distance to the next onset, 256 here. The last group has no
                // next onset and runs to the end of the list: 1024 - 512 = 512.
                s.lengthMode = 1;
            },
            &Settings::ApplyNoteLengths, {{0, 256, 60}, {256, 256, 60}, {512, 512, 60}}},
        {"shortened beyond its length without a grid: 32 ticks, the next onset following", 512, {{0, 128}, {256, 128}},
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                s.lengthMode = 2;
                // 128 - 500 would be negative, so the length is held at 32. The group lost 96
                // ticks, and the next onset follows by as much: 256 - 96 = 160.
                s.lengthOffset = -500;
                s.lengthSnap = 0;
            },
            &Settings::ApplyNoteLengths, {{0, 32, 60}, {160, 32, 60}}},
        {"shortened beyond its length on a grid: one step", 512, {{0, 128}, {256, 128}},
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                s.lengthMode = 2;
                s.lengthOffset = -500;
                // With a grid the lower limit is one step rather than 32. The length drops from
                // 128 to 64, so the next onset moves from 256 to 192.
                s.lengthSnap = 64;
            },
            &Settings::ApplyNoteLengths, {{0, 64, 60}, {192, 64, 60}}},
        {"lengthened onto the grid with the following groups moved", 1024, kThree,
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                // Mode 2 adds the default offset of 64: 100 + 64 = 164, which the default grid of
                // 32 turns into 160. Each group grows by 60 and the shifts add up, giving 256 + 60
                // = 316 and 512 + 120 = 632. Lengths land on the grid, onsets need not.
                s.lengthMode = 2;
            },
            &Settings::ApplyNoteLengths, {{0, 160, 60}, {316, 160, 60}, {632, 160, 60}}},
        {"a locked group keeps its length", 1024, {{0, 100}, {256, 100, 62, kLocked}, {512, 100}},
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                s.lengthMode = 2;
                s.lengthAdjustFollowing = 0;
            },
            &Settings::ApplyNoteLengths, {{0, 160, 60}, {256, 100, 62}, {512, 160, 60}}},
        {"every rest set to 64 with the following groups moved", 1024, kThree,
            [](Settings& s) {
                s.setRestAmount = 1.0f;
                // With no choice offered the rest falls back to 64 ticks. Onsets are then built up
                // one after another: 100 + 64 = 164, and 164 + 100 + 64 = 328.
                s.restChoices = 0;
            },
            &Settings::ApplySetRests, {{0, 100, 60}, {164, 100, 60}, {328, 100, 60}}},
        {"rests set without following: the sound ends earlier", 1024, kThree,
            [](Settings& s) {
                s.restAmount = 1.0f;
                // With the onsets held, the length has to absorb the change: 256 - 64 = 192. The
                // last group's rest is measured to the end of the list, so it gets 1024 - 64 - 512
                // = 448.
                s.restAdjustFollowing = 0;
            },
            &Settings::ApplyRests, {{0, 192, 60}, {256, 192, 60}, {512, 448, 60}}},
        {"a rest change the grid would undo goes a line lower", 256, {{0, 96}},
            [](Settings& s) {
                s.restAmount = 1.0f;
                s.restMode = 1;
                // The rest is 256 - 96 = 160. Adding 10 gives 170, which the grid of 32 would
                // bring back to 160 and so leave unchanged. The line below, 128, is taken instead,
                // and the note becomes 256 - 128 = 128 long.
                s.restOffset = 10;
                s.restAdjustFollowing = 0;
            },
            &Settings::ApplyRests, {{0, 128, 60}}},
        {"rests taken away with the following groups moved", 1024, kThree,
            [](Settings& s) {
                s.restAmount = 1.0f;
                s.restMode = 1;
                // The rests are 156 long, so taking away 200 stops at 0 and the groups end up back
                // to back.
                s.restOffset = -200;
            },
            &Settings::ApplyRests, {{0, 100, 60}, {100, 100, 60}, {200, 100, 60}}},
        {"onsets later by one grid step, the following groups moved", 1024, kThree,
            [](Settings& s) {
                s.randomOffsetAmount = 1.0f;
                // A largest move of 2 ticks is far below the default grid of 32, so whatever is
                // drawn comes out as exactly one step. This makes the result independent of the
                // random state.
                s.randomOffsetMax = 2;
                s.randomOffsetDirection = 1;
                // Mode 1 carries a move on to the groups behind it, so the second onset gains 32
                // and the third 64: 288 and 576.
                s.offsetMode = 1;
            },
            &Settings::ApplyRandomOffsets, {{0, 100, 60}, {288, 100, 60}, {576, 100, 60}}},
        {"onsets earlier by one grid step, the next onsets kept", 1024, kThree,
            [](Settings& s) {
                s.randomOffsetAmount = 1.0f;
                // The direction is left at its default, which is earlier. The offset mode is too,
                // so the third onset moves only by its own 32, to 480, not by 64.
                s.randomOffsetMax = 2;
            },
            &Settings::ApplyRandomOffsets, {{0, 100, 60}, {224, 100, 60}, {480, 100, 60}}},
        {"a later onset that would reach the next pushes it on", 1024, {{0, 100}, {256, 250}, {512, 100}},
            [](Settings& s) {
                s.randomOffsetAmount = 1.0f;
                s.randomOffsetMax = 2;
                // Moved to 288, the second note ends at 288 + 250 = 538, past the old third onset
                // at 512. It keeps its full 250 because the third group ends up at 544.
                s.randomOffsetDirection = 1;
            },
            &Settings::ApplyRandomOffsets, {{0, 100, 60}, {288, 250, 60}, {544, 100, 60}}},
        {"an earlier onset keeping the rest before it", 1024, kThree,
            [](Settings& s) {
                s.randomOffsetAmount = 1.0f;
                s.randomOffsetMax = 2;
                // The previous note gives way so that the rest before the moved onset survives.
                // The rest of 156 stays when the onset goes to 224 and the first note shrinks to
                // 68. The second note then ends at 324, so the rest before 512 has become 188, and
                // that is what the third group keeps: 480 - 188 - 224 = 68.
                s.keepPreNoteRest = 1;
            },
            &Settings::ApplyRandomOffsets, {{0, 68, 60}, {224, 68, 60}, {480, 100, 60}}},
        {"the first group stays unless asked", 1024, {{64, 100}, {320, 100}},
            [](Settings& s) {
                s.randomOffsetAmount = 1.0f;
                s.randomOffsetMax = 2;
                s.randomOffsetDirection = 1;
                // In mode 2 groups move on their own. The first group stays at 64 although it does
                // not start at 0, as applyToFirstNote is off by default.
                s.offsetMode = 2;
            },
            &Settings::ApplyRandomOffsets, {{64, 100, 60}, {352, 100, 60}}},
        {"the first group moves when asked", 1024, {{64, 100}, {320, 100}},
            [](Settings& s) {
                s.randomOffsetAmount = 1.0f;
                s.randomOffsetMax = 2;
                s.randomOffsetDirection = 1;
                s.offsetMode = 2;
                // Both groups now move by 32. The second lands on 352 and not 384, since the first
                // group's move is not passed on.
                s.applyToFirstNote = 1;
            },
            &Settings::ApplyRandomOffsets, {{96, 100, 60}, {352, 100, 60}}},
        {"later by a duration: the next onset stays and cuts the sound", 1024, {{0, 100}, {256, 250}, {512, 100}},
            [](Settings& s) {
                s.durationOffsetAmount = 1.0f;
                s.leftOffsets = 0;
                // Bit 0 stands for 32 ticks. The left choices have to be cleared because their
                // default is not empty. Unlike the random offset case on the same rhythm, the
                // moved note is cut at the old third onset, 512 - 288 = 224, even though that
                // group goes on to 544.
                s.rightOffsets = 1;
            },
            &Settings::ApplyDurationOffsets, {{0, 100, 60}, {288, 224, 60}, {544, 100, 60}}},
        {"no duration offered: +64", 1024, {{0, 100}, {256, 100}},
            [](Settings& s) {
                s.durationOffsetAmount = 1.0f;
                s.leftOffsets = 0;
                // Empty choices on both sides do not switch the pass off: it falls back to a move
                // of 64 ticks later, so 256 becomes 320.
                s.rightOffsets = 0;
                s.offsetMode = 2;
            },
            &Settings::ApplyDurationOffsets, {{0, 100, 60}, {320, 100, 60}}},
        {"earlier by a duration with the following groups moved", 1024, kThree,
            [](Settings& s) {
                s.durationOffsetAmount = 1.0f;
                // Bit 1 stands for 64 ticks. With mode 1 the moves add up: 256 - 64 = 192 and 512
                // - 128 = 384.
                s.leftOffsets = 2;
                s.rightOffsets = 0;
                s.offsetMode = 1;
            },
            &Settings::ApplyDurationOffsets, {{0, 100, 60}, {192, 100, 60}, {384, 100, 60}}},
        {"one note broken into four sixteenths", 256, {{0, 256}},
            [](Settings& s) { s.breakAmount = 1.0f; }, &Settings::ApplyBreakNotes,
            {{0, 64, 60}, {64, 64, 60}, {128, 64, 60}, {192, 64, 60}}},
        {"longest first, and the longest has no line inside", 256, {{0, 64}, {100, 50}},
            [](Settings& s) { s.breakAmount = 1.0f; }, &Settings::ApplyBreakNotes, {{0, 64, 60}, {100, 50, 60}}},
        {"any group first", 256, {{0, 64}, {100, 50}},
            [](Settings& s) {
                s.breakAmount = 1.0f;
                s.breakOrder = 1;
            },
            &Settings::ApplyBreakNotes, {{0, 64, 60}, {100, 28, 60}, {128, 22, 60}}},
        {"a locked group is not broken", 512, {{0, 256, 60, kLocked}, {256, 256, 62}},
            [](Settings& s) {
                s.breakAmount = 1.0f;
                // Both notes are 256 long and hold three lines of the 64 grid, so only the lock
                // explains why the first stays whole.
                s.breakOrder = 1;
            },
            &Settings::ApplyBreakNotes,
            {{0, 256, 60}, {256, 64, 62}, {320, 64, 62}, {384, 64, 62}, {448, 64, 62}}},
        {"no division: nothing breaks", 256, {{0, 256}},
            [](Settings& s) {
                s.breakAmount = 1.0f;
                // A division of 0 gives no grid lines; the pass must leave the note whole instead
                // of dividing by it.
                s.breakDivision = 0;
            },
            &Settings::ApplyBreakNotes, {{0, 256, 60}}},
        {"a negative division: nothing breaks", 256, {{0, 256}},
            [](Settings& s) {
                s.breakAmount = 1.0f;
                s.breakDivision = -64;
            },
            &Settings::ApplyBreakNotes, {{0, 256, 60}}},
        {"a locked later group is not joined away", 512, {{0, 256, 60}, {256, 256, 62, kLocked}},
            [](Settings& s) { s.joinAmount = 1.0f; }, &Settings::ApplyJoinNotes, {{0, 256, 60}, {256, 256, 62}}},
        {"a locked earlier group makes no pair to join", 512, {{0, 256, 60, kLocked}, {256, 256, 62}},
            [](Settings& s) {
                s.joinAmount = 1.0f;
                // The row above locks the group that would be taken in, this one the group that
                // would grow. Either lock rules the pair out.
                s.joinOrder = 1;
            },
            &Settings::ApplyJoinNotes, {{0, 256, 60}, {256, 256, 62}}},
        {"an amount of 0 leaves even an overlap alone", 512, {{0, 300, 60}, {128, 128, 60}},
            [](Settings& s) { s.lengthMode = 1; }, &Settings::ApplyNoteLengths, {{0, 300, 60}, {128, 128, 60}}},
        {"an amount that is no number does nothing", 512, {{0, 300, 60}, {128, 128, 60}},
            [](Settings& s) { s.joinAmount = std::numeric_limits<float>::quiet_NaN(); }, &Settings::ApplyJoinNotes,
            {{0, 300, 60}, {128, 128, 60}}},
        {"no group changed still rebuilds", 512, {{0, 300, 60}, {128, 128, 60}},
            [](Settings& s) { s.restAmount = 0.1f; }, &Settings::ApplyRests, {{0, 128, 60}, {128, 128, 60}}},
    };
    for (const PassCase& c : cases) {
        PhraseNoteList list = MakePhraseList(c.length, c.rhythm);
        // Fresh settings per row, so a row needs to state only what differs from the defaults and
        // nothing leaks from one row to the next.
        Settings settings;
        c.configure(settings);
        (settings.*c.pass)(list);
        // Flags and velocities are not part of this comparison, and the pass's return value is
        // left to KeepToTheirBound.
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
        EXPECT_EQ(list.len, c.length) << c.name;
    }
}

TEST(RhythmModifierPasses, JoinedGroupsKeepOneOnset)
{
    std::set<int32> survivors;
    for (uint64 seed = 1; seed <= 40; ++seed) {
        PhraseNoteList list = MakePhraseList(256, {{0, 128, 60}, {128, 128, 62}});
        Settings settings;
        settings.joinAmount = 1.0f;
        // The multiplier is odd and the product wraps at 64 bits, so different seeds give
        // different first words. Seeds are fixed, so the outcome is the same on each run.
        settings.joinRandom = {seed * 0x9E3779B97F4A7C15ULL, seed};
        settings.ApplyJoinNotes(list);
        // Stops the test here if no event is left, since the next checks read events[0].
        ASSERT_EQ(list.CountEvents(), 1);
        EXPECT_EQ(list.events[0].start, 0);
        EXPECT_EQ(list.events[0].length, 256);
        survivors.insert(list.events[0].note_rendered);
    }
    // Either group may take the other in; the notes of the one removed are gone.
    EXPECT_EQ(survivors, (std::set<int32>{60, 62}));
}

// A locked group first, a chord, then two single notes, a quarter apart.
PhraseNoteList lockedAndChord()
{
    // Six events but four groups: the three notes at 256 share an onset and count as one. Each
    // group is followed by a rest of 128, the last one up to the end of the list at 1024.
    return MakePhraseList(1024, {{0, 128, 62, kLocked}, {256, 128, 60}, {256, 128, 64}, {256, 128, 67},
                                    {512, 128, 65}, {768, 128, 69}});
}

TEST(RhythmModifierPasses, LockedGroupAndChordThroughEveryPass)
{
    struct Case {
        const char* name;
        std::function<void(Settings&)> configure;
        Pass pass;
        EventTimes after;
    };
    // A chord must move, stretch and break as one, so its three notes are expected with equal
    // times, in the pitch order they were put in.
    auto chordAt = [](int32 start, int32 length) {
        return EventTimes{{start, length, 60}, {start, length, 64}, {start, length, 67}};
    };
    // Puts the locked group at the front unchanged, so each expectation built with it also claims
    // that the pass left that group alone. The argument rest holds the events after the chord, not
    // a silence.
    auto rhythm = [&](int32 chordStart, int32 chordLength, EventTimes rest) {
        EventTimes out = {{0, 128, 62}};
        for (const auto& event : chordAt(chordStart, chordLength))
            out.push_back(event);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    const std::vector<Case> cases = {
        {"lengths set to 64 without following",
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                s.lengthAdjustFollowing = 0;
            },
            &Settings::ApplyNoteLengths, rhythm(256, 64, {{512, 64, 65}, {768, 64, 69}})},
        {"legato to the next onset",
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                s.lengthMode = 1;
            },
            &Settings::ApplyNoteLengths, rhythm(256, 256, {{512, 256, 65}, {768, 256, 69}})},
        {"shortening held at 32",
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                s.lengthMode = 2;
                s.lengthOffset = -500;
                s.lengthSnap = 0;
                // With following left on, the shorter lengths would pull the later onsets forward;
                // here only the lengths are under test.
                s.lengthAdjustFollowing = 0;
            },
            &Settings::ApplyNoteLengths, rhythm(256, 32, {{512, 32, 65}, {768, 32, 69}})},
        {"shortening held at one grid step",
            [](Settings& s) {
                s.lengthAmount = 1.0f;
                s.lengthMode = 2;
                s.lengthOffset = -500;
                s.lengthSnap = 64;
                s.lengthAdjustFollowing = 0;
            },
            &Settings::ApplyNoteLengths, rhythm(256, 64, {{512, 64, 65}, {768, 64, 69}})},
        {"every rest set to 64 with followers moved",
            [](Settings& s) {
                s.setRestAmount = 1.0f;
                // The rest after the locked group belongs to it and stays 128, so the chord
                // remains at 256. After that the 64 applies: 384 + 64 = 448 and 448 + 128 + 64 =
                // 640.
                s.restChoices = 0;
            },
            &Settings::ApplySetRests, rhythm(256, 128, {{448, 128, 65}, {640, 128, 69}})},
        {"rests set to 64 without following", [](Settings& s) {
                s.restAmount = 1.0f;
                s.restAdjustFollowing = 0;
            },
            &Settings::ApplyRests, rhythm(256, 192, {{512, 192, 65}, {768, 192, 69}})},
        {"onsets moved later, the first locked group even when asked",
            [](Settings& s) {
                s.randomOffsetAmount = 1.0f;
                s.randomOffsetMax = 2;
                s.randomOffsetDirection = 1;
                s.offsetMode = 1;
                // Asking for the first group does not override its lock. The other three moves add
                // up: 256 + 32, 512 + 64 and 768 + 96.
                s.applyToFirstNote = 1;
            },
            &Settings::ApplyRandomOffsets, rhythm(288, 128, {{576, 128, 65}, {864, 128, 69}})},
        {"onsets moved by a duration",
            [](Settings& s) {
                s.durationOffsetAmount = 1.0f;
                s.leftOffsets = 0;
                // Bit 0 again gives 32 ticks. In the default mode the moves do not add up, so each
                // free group lands 32 after its old onset.
                s.rightOffsets = 1;
                s.applyToFirstNote = 1;
            },
            &Settings::ApplyDurationOffsets, rhythm(288, 128, {{544, 128, 65}, {800, 128, 69}})},
        {"every free group broken once, the chord as a whole", [](Settings& s) { s.breakAmount = 1.0f; },
            &Settings::ApplyBreakNotes,
            [&] {
                // Each free group is 128 long and has one line of the default 64 grid inside, so
                // it can be split just once. The chord's second half comes as three new events at
                // 320, ahead of the single notes.
                EventTimes out = rhythm(256, 64, {});
                for (const auto& event : chordAt(320, 64))
                    out.push_back(event);
                out.insert(out.end(), {{512, 64, 65}, {576, 64, 65}, {768, 64, 69}, {832, 64, 69}});
                return out;
            }()},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = lockedAndChord();
        Settings settings;
        c.configure(settings);
        (settings.*c.pass)(list);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }

    // Joining: whichever pairs are drawn, the free groups become one onset and the locked group
    // stays as it was.
    for (uint64 seed = 1; seed <= 40; ++seed) {
        PhraseNoteList list = lockedAndChord();
        Settings settings;
        settings.joinAmount = 1.0f;
        // Odd and even seeds exercise the two join orders in turn.
        settings.joinOrder = uint8(seed % 2);
        settings.joinRandom = {seed * 0x9E3779B97F4A7C15ULL, seed};
        settings.ApplyJoinNotes(list);
        // Two events are left when a single note survives the joins, four when the chord does.
        ASSERT_GE(list.CountEvents(), 2) << seed;
        EXPECT_EQ(list.events[0].start, 0) << seed;
        EXPECT_EQ(list.events[0].length, 128) << seed;
        EXPECT_EQ(list.events[0].note_rendered, 62) << seed;
        for (int32 i = 1; i < list.CountEvents(); ++i) {
            EXPECT_EQ(list.events[i].start, 256) << seed;
            // The joined group reaches from the chord's onset to the end of the last note, 896 -
            // 256 = 640, and not to the end of the list.
            EXPECT_EQ(list.events[i].length, 640) << seed;
        }
    }
}

TEST(RhythmModifierPasses, AShareChangesThatManyGroupsOverSeeds)
{
    std::set<std::vector<int32>> picked;
    for (uint64 seed = 1; seed <= 50; ++seed) {
        PhraseNoteList list = MakePhraseList(1024, eightEighths());
        Settings settings;
        // Half of eight groups is four. The share fixes how many change; the random state decides
        // only which.
        settings.lengthAmount = 0.5f;
        settings.lengthAdjustFollowing = 0;
        settings.lengthRandom = {seed * 0x9E3779B97F4A7C15ULL, seed};
        settings.ApplyNoteLengths(list);
        ASSERT_EQ(list.CountEvents(), 8);
        std::vector<int32> changed;
        for (int32 i = 0; i < 8; ++i) {
            EXPECT_EQ(list.events[i].start, i * 128);
            // A group is either set to 64 or left at 128, which is how the changed ones are
            // recognised below.
            EXPECT_TRUE(list.events[i].length == 64 || list.events[i].length == 128);
            if (list.events[i].length == 64)
                changed.push_back(i);
        }
        EXPECT_EQ(changed.size(), 4u) << seed;
        picked.insert(changed);
    }
    // There are 70 ways to choose four of eight, so ten different picks in 50 seeds is a low bar
    // that still catches a state being ignored.
    EXPECT_GE(picked.size(), 10u);
}

TEST(RhythmModifierPasses, HugeAmountsCountLikeTheWhole)
{
    // Each entry switches on one pass, with direction and modes chosen to differ from the defaults
    // where the pass has them.
    const std::vector<std::function<void(Settings&, float)>> passes = {
        [](Settings& s, float amount) {
            s.randomOffsetAmount = amount;
            s.randomOffsetDirection = 2;
        },
        [](Settings& s, float amount) { s.durationOffsetAmount = amount; },
        [](Settings& s, float amount) {
            s.lengthAmount = amount;
            s.lengthMode = 3;
        },
        [](Settings& s, float amount) {
            s.restAmount = amount;
            s.restMode = 2;
        },
        [](Settings& s, float amount) { s.setRestAmount = amount; },
        [](Settings& s, float amount) { s.breakAmount = amount; },
        [](Settings& s, float amount) { s.joinAmount = amount; },
    };
    const float infinity = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < passes.size(); ++i) {
        Settings whole;
        passes[i](whole, 1.0f);
        PhraseNoteList expected = lockedAndChord();
        whole.Apply(expected);
        // Converting a float beyond the integer range to an integer is undefined in C++, so the
        // count has to be limited before it is converted. The settings keep the default random
        // states, which makes the draws match those of the amount 1.0.
        for (float huge : {1e30f, infinity}) {
            Settings settings;
            passes[i](settings, huge);
            PhraseNoteList list = lockedAndChord();
            settings.Apply(list);
            EXPECT_EQ(TimesOf(list), TimesOf(expected)) << "pass " << i + 1 << " with " << huge;
        }
    }
}

TEST(RhythmModifierPasses, BreakingOnOddAndFineGrids)
{
    // A grid that is no power of two: the lines its masks give, each strictly inside.
    for (int32 division : {3, 100, 170, 85, 42, 255}) {
        PhraseNoteList list = MakePhraseList(512, {{0, 512}});
        Settings settings;
        settings.breakAmount = 1.0f;
        settings.breakDivision = division;
        settings.ApplyBreakNotes(list);
        ASSERT_GT(list.CountEvents(), 1) << division;
        int64 covered = 0;
        for (int32 i = 0; i < list.CountEvents(); ++i) {
            // Each part must begin where the one before ended, which rules out gaps and overlaps
            // together.
            EXPECT_EQ(list.events[i].start, covered) << division;
            EXPECT_GT(list.events[i].length, 0) << division;
            covered += list.events[i].length;
        }
        EXPECT_EQ(covered, 512) << division;
    }
    // The triplet grids give their own lines.
    PhraseNoteList triplets = MakePhraseList(512, {{0, 512}});
    Settings eighthTriplets;
    eighthTriplets.breakAmount = 1.0f;
    eighthTriplets.breakDivision = 85;
    eighthTriplets.ApplyBreakNotes(triplets);
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : triplets.events)
        starts.push_back(event.start);
    // Plain multiples of 85 would give 255, 340 and 425. The lines start anew at 256 instead: 256
    // + 85 = 341 and 256 + 170 = 426.
    EXPECT_EQ(starts, (std::vector<int32>{0, 85, 170, 256, 341, 426}));

    // At the top of the tick range the walk stops where no line lies ahead.
    PhraseNoteList top = MakePhraseList(INT32_MAX, {{INT32_MAX - 300, 300}});
    Settings odd;
    odd.breakAmount = 1.0f;
    odd.breakDivision = 100;
    odd.ApplyBreakNotes(top);
    for (const PhraseNoteEvent& event : top.events) {
        EXPECT_GE(event.start, INT32_MAX - 300);
        EXPECT_GT(event.length, 0);
    }

    // A note of 2^30 ticks on a 1-tick grid holds a billion lines; a few splits pick among them.
    PhraseNoteList whole = MakePhraseList(1 << 30, {{0, 1 << 30}});
    Settings fine;
    fine.breakAmount = 1e-7f;
    fine.breakDivision = 1;
    fine.breakOrder = 1;
    fine.ApplyBreakNotes(whole);
    // 2^30 times 1e-7 is about 107.4, so 107 splits are made and leave 108 parts.
    EXPECT_EQ(whole.CountEvents(), 108);
    int64 covered = 0;
    for (const PhraseNoteEvent& event : whole.events) {
        EXPECT_EQ(event.start, covered);
        covered += event.length;
    }
    EXPECT_EQ(covered, int64(1) << 30);
}

TEST(RhythmModifierPasses, AccentStep)
{
    struct Case {
        int32 start;
        // Values from 253 to 255 are accent codes, not velocities: 253 stands for 76, 254 for 100
        // and 255 for 127. The code is resolved before the factor is applied, so 254 on a
        // sixteenth gives 100 * 0.75 = 75.
        uint8 level;
        // Velocity times factor, held at 127: 100 * 1.5 = 150 becomes 127.
        uint8 accented;
    };
    // Factors: quarter 1.5, eighth 0.5, sixteenth 0.75, other 0.25.
    const std::vector<Case> cases = {
        {0, 100, 127},
        {8, 100, 127},
        {248, 100, 127},
        {256, 255, 127},
        {128, 100, 50},
        {120, 100, 50},
        {135, 100, 50},
        {64, 100, 75},
        {56, 100, 75},
        {136, 100, 75},
        {200, 254, 75},
        {20, 100, 25},
        {9, 100, 25},
        {-236, 100, 25},
    };
    Settings settings;
    settings.accentQuarter = 1.5f;
    settings.accentEighth = 0.5f;
    settings.accentSixteenth = 0.75f;
    settings.accentOther = 0.25f;
    // The starts probe the edges of each place. 8 and 248 still count as the quarter, while 9 is
    // already another place. 120 and 135 count as the eighth, but 136 falls to the sixteenth. A
    // negative start folds into the bar: -236 behaves like 20.
    for (const Case& c : cases) {
        PhraseNoteList list(1024);
        PhraseNoteEvent event(c.start, 10, 60, c.level);
        // The expression is reset to 1.0 and not multiplied in: the eighth still gives 50, not 25.
        event.expr = 0.5f;
        list.AddEvent(event);
        settings.ApplyAccents(list);
        EXPECT_EQ(list.events[0].level, c.accented) << "at " << c.start;
        EXPECT_EQ(list.events[0].expr, 1.0f);
    }

    // 128 at velocity 100 under an eighth factor of 0.5 is 50; 20 takes the factor of the
    // other places.
    Settings eighth;
    eighth.accentEighth = 0.5f;
    eighth.accentOther = 0.8f;
    // The events are deliberately out of time order, and index 0 remains the one at 128.
    PhraseNoteList pair = MakePhraseList(1024, {{128, 10, 60}, {20, 10, 62}});
    eighth.ApplyAccents(pair);
    EXPECT_EQ(pair.events[0].level, 50);
    EXPECT_EQ(pair.events[1].level, 80);

    // Factors of 1.0 still turn accent codes into velocities; all three stored factors 0 do
    // nothing at all.
    PhraseNoteList codes = MakePhraseList(1024, {{0, 10, 60}, {20, 10, 62}});
    codes.events[0].level = 253;
    codes.events[1].expr = 0.5f;
    Settings().ApplyAccents(codes);
    EXPECT_EQ(codes.events[0].level, 76);
    EXPECT_EQ(codes.events[1].expr, 1.0f);
    Settings silent;
    silent.accentQuarter = 0;
    silent.accentEighth = 0;
    // accentOther is still 1.0 here. It has no say in whether the step runs, so the accent code
    // and the expression stay as they were.
    silent.accentSixteenth = 0;
    PhraseNoteList kept = MakePhraseList(1024, {{0, 10, 60}});
    kept.events[0].level = 253;
    kept.events[0].expr = 0.5f;
    silent.ApplyAccents(kept);
    EXPECT_EQ(kept.events[0].level, 253);
    EXPECT_EQ(kept.events[0].expr, 0.5f);
}

// Eighths, each 100 ticks long, one onset each.
PhraseNoteList eighthNotes(int32 count)
{
    std::vector<TestEvent> events;
    // Each note leaves a rest of 28 ticks, so the length and rest passes have something to change.
    for (int32 i = 0; i < count; ++i)
        events.push_back({i * 128, 100});
    return MakePhraseList(count * 128, events);
}

TEST(RhythmModifierPasses, KeepToTheirBound)
{
    struct Case {
        const char* name;
        std::function<void(Settings&)> configure;
        Pass pass;
    };
    const std::vector<Case> cases = {
        {"random offsets", [](Settings& s) { s.randomOffsetAmount = 1.0f; }, &Settings::ApplyRandomOffsets},
        {"duration offsets", [](Settings& s) { s.durationOffsetAmount = 1.0f; }, &Settings::ApplyDurationOffsets},
        {"lengths", [](Settings& s) { s.lengthAmount = 1.0f; }, &Settings::ApplyNoteLengths},
        {"rests", [](Settings& s) { s.restAmount = 1.0f; }, &Settings::ApplyRests},
        {"set rests", [](Settings& s) { s.setRestAmount = 1.0f; }, &Settings::ApplySetRests},
        {"break", [](Settings& s) { s.breakAmount = 1.0f; }, &Settings::ApplyBreakNotes},
        {"join", [](Settings& s) { s.joinAmount = 1.0f; }, &Settings::ApplyJoinNotes},
    };
    const PhraseNoteList tooLarge = eighthNotes(kMostPassNotes + 1);
    const PhraseNoteList atBound = eighthNotes(kMostPassNotes);
    for (const Case& c : cases) {
        Settings settings;
        c.configure(settings);
        PhraseNoteList list(tooLarge);
        // One note over the bound is refused outright: false is returned and the list is not
        // touched, not even partly.
        EXPECT_FALSE((settings.*c.pass)(list)) << c.name;
        EXPECT_EQ(TimesOf(list), TimesOf(tooLarge)) << c.name;
        // At the bound every pass but the break works; its first split would pass the bound.
        const bool breaks = c.pass == &Settings::ApplyBreakNotes;
        PhraseNoteList full(atBound);
        EXPECT_EQ((settings.*c.pass)(full), !breaks) << c.name;
        // A pass that reports success must also have changed the rhythm here, while the break must
        // leave it as it was.
        EXPECT_EQ(TimesOf(full) == TimesOf(atBound), breaks) << c.name;
    }

    // Breaking a long note or a chord on the finest grid stops before the notes pass the bound;
    // the parts still cover the note without a gap.
    for (int32 notes : {1, 3}) {
        std::vector<TestEvent> chord;
        for (int32 n = 0; n < notes; ++n)
            chord.push_back({0, 8192, 60 + 4 * n});
        PhraseNoteList list = MakePhraseList(8192, chord);
        Settings fine;
        fine.breakAmount = 1.0f;
        fine.breakDivision = 1;
        EXPECT_FALSE(fine.ApplyBreakNotes(list)) << notes;
        EXPECT_LE(list.CountEvents(), kMostPassNotes) << notes;
        // Each split adds one event per chord note. More than the bound less that number means
        // that one further split would not have fitted, so the pass did not give up early.
        EXPECT_GT(list.CountEvents(), kMostPassNotes - notes) << notes;
        int64 sounding = 0;
        for (const PhraseNoteEvent& event : list.events) {
            EXPECT_GT(event.length, 0);
            EXPECT_LE(EventEnd(event), 8192);
            sounding += event.length;
        }
        EXPECT_EQ(sounding, int64(8192) * notes) << notes;
    }

    // A grid that is no power of two is walked line by line: a note holding millions of its
    // lines stays as it was; one of thousands is broken.
    for (const auto& [length, breaks] : {std::pair<int32, bool>{1 << 28, false}, {1 << 20, true}}) {
        PhraseNoteList list = MakePhraseList(length, {{0, length}});
        Settings odd;
        odd.breakAmount = 0.01f;
        // 2^28 / 100 is about 2.7 million lines, 2^20 / 100 about ten thousand. At an amount of
        // 0.01 the shorter note gets roughly a hundred splits.
        odd.breakDivision = 100;
        EXPECT_EQ(odd.ApplyBreakNotes(list), breaks) << length;
        EXPECT_EQ(list.CountEvents() > 1, breaks) << length;
    }

    // The whole: P_ERROR when a pass stopped short, then the join works on what the break made.
    Settings broken;
    broken.breakAmount = 1e6f;
    broken.breakDivision = 1;
    broken.joinAmount = 0.5f;
    PhraseNoteList whole = MakePhraseList(1 << 30, {{0, 1 << 30}, {1 << 29, 1 << 29, 64}});
    // An error from Apply does not mean an unchanged list: the work done up to the bound is kept
    // and later passes still run.
    EXPECT_EQ(broken.Apply(whole), P_ERROR);
    EXPECT_LE(whole.CountEvents(), kMostPassNotes);
    EXPECT_GT(whole.CountEvents(), 1);
    // Eight notes of 100 ticks give at most 800 parts on the 1-tick grid, which fits, so the same
    // settings succeed.
    PhraseNoteList small = eighthNotes(8);
    EXPECT_EQ(broken.Apply(small), P_OK);
}

} // namespace
