// The editing commands of the phrase tools on a phrase note list: pitch moves and their byte
// wrap, random note moves, repeated chords varied, humanised timing within its bounds, velocity
// spreads and accents, removal of short, random and all but the highest chord notes, and the
// freezing of rendered notes; locked and unselected events stay as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// A note description and whether the event is selected or locked.
struct Described {
    // Held as int32, wider than the event's bytes, so a case can state its values as plain
    // numbers; describedList narrows them.
    int32 noteIndex = 0;
    int32 steps = 0;
    int32 semi = 0;
    uint32 flags = NOTE_CHORD;
};

// Events are 128 long and 256 apart, so neighbours never touch and only the described pitch and
// flags matter to a command.
PhraseNoteList describedList(const std::vector<Described>& events)
{
    PhraseNoteList list(4096);
    int32 start = 0;
    for (const Described& d : events) {
        PhraseNoteEvent event(start, 128, 60, 100);
        event.flags = d.flags;
        event.note_index = int8(d.noteIndex);
        event.steps = int8(d.steps);
        event.semi = int8(d.semi);
        list.AddEvent(event);
        start += 256;
    }
    return list;
}

// The bytes are read back with their sign, so an index that wrapped past 127 appears as -128.
std::vector<Described> descriptionsOf(const PhraseNoteList& list)
{
    std::vector<Described> out;
    for (const PhraseNoteEvent& e : list.events)
        out.push_back({e.note_index, e.steps, e.semi, e.flags});
    return out;
}

// The size check returns from this helper before the loop could index past the shorter list; the
// calling test still goes on to its next case.
void expectDescriptions(const PhraseNoteList& list, const std::vector<Described>& expected, const char* name)
{
    const std::vector<Described> got = descriptionsOf(list);
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].noteIndex, expected[i].noteIndex) << name << ", event " << i;
        EXPECT_EQ(got[i].steps, expected[i].steps) << name << ", event " << i;
        EXPECT_EQ(got[i].semi, expected[i].semi) << name << ", event " << i;
        EXPECT_EQ(got[i].flags, expected[i].flags) << name << ", event " << i;
    }
}

constexpr uint32 kLockedChord = NOTE_CHORD | NOTE_LOCKED;
constexpr uint32 kSelectedChord = NOTE_CHORD | NOTE_SELECTED;

// Events at a distance apart, each its own note so that no same-note pass shortens one.
PhraseNoteList spacedList(int32 count, int32 distance, int32 length, uint32 flags)
{
    // The length of 1048576 ticks leaves far more room than the tests fill, so events are not
    // pushed against the end of the list.
    PhraseNoteList list(1 << 20);
    for (int32 i = 0; i < count; ++i) {
        // The note also identifies the event, as 30 + i is unique for up to 90 events. A test can
        // therefore find an event's original place after the list has been reordered.
        PhraseNoteEvent event(i * distance, length, 30 + i % 90, 100);
        event.flags = flags;
        event.note_rendered = int16(30 + i % 90);
        list.AddEvent(event);
    }
    return list;
}

std::vector<int32> levelsOf(const PhraseNoteList& list)
{
    std::vector<int32> out;
    for (const PhraseNoteEvent& e : list.events)
        out.push_back(e.level);
    return out;
}

} // namespace

// The commands do arithmetic in a wider type and store the low byte, so out-of-range results wrap
// and do not clamp.
TEST(PhraseNoteListCommands, PitchMovesWrapAsBytes)
{
    struct Case {
        const char* name;
        std::vector<Described> before;
        std::function<void(PhraseNoteList&)> command;
        std::vector<Described> after;
    };
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // Moving a chord note clears its semitone. Downwards that uses up one step, so -1 leaves index
    // 2 where it is and -2 takes it to 1; upwards it uses none and +1 gives 3. Adding 300
    // semitones stores 300 - 256 = 44. Scaling by half about 60 takes 63 to 61.5, rounded up to
    // 62. The huge factor ends at 2147483647, whose low byte is -1.
    const std::vector<Case> cases = {
        {"one down from a raised chord note drops the semitone", {{2, 0, 1}},
            [](PhraseNoteList& l) { l.MoveNoteIndex(false, -1); }, {{2, 0, 0}}},
        {"one up from a raised chord note drops it and moves", {{2, 0, 1}},
            [](PhraseNoteList& l) { l.MoveNoteIndex(false, 1); }, {{3, 0, 0}}},
        {"two down from a lowered chord note", {{2, 0, -1}},
            [](PhraseNoteList& l) { l.MoveNoteIndex(false, -2); }, {{1, 0, 0}}},
        {"a plain chord note moves by n", {{2, 0, 0}}, [](PhraseNoteList& l) { l.MoveNoteIndex(false, -1); },
            {{1, 0, 0}}},
        {"the index wraps at the byte", {{127, 0, 0}}, [](PhraseNoteList& l) { l.MoveNoteIndex(false, 1); },
            {{-128, 0, 0}}},
        {"locked and unselected events stay",
            {{2, 0, 1, kLockedChord}, {2, 0, 1, NOTE_CHORD}, {2, 0, 1, kSelectedChord}},
            [](PhraseNoteList& l) { l.MoveNoteIndex(true, 1); },
            {{2, 0, 1, kLockedChord}, {2, 0, 1, NOTE_CHORD}, {3, 0, 0, kSelectedChord}}},
        {"steps wrap at the byte", {{0, 127, 0}, {0, -128, 0, kLockedChord}},
            [](PhraseNoteList& l) { l.AddSteps(false, 1); }, {{0, -128, 0}, {0, -128, 0, kLockedChord}}},
        {"semitones wrap at the byte", {{0, 0, -128}}, [](PhraseNoteList& l) { l.AddSemitonesToEvents(false, -1); },
            {{0, 0, 127}}},
        {"semitones of the selected only", {{0, 0, 0}, {0, 0, 0, kSelectedChord}},
            [](PhraseNoteList& l) { l.AddSemitonesToEvents(true, 300); }, {{0, 0, 0}, {0, 0, 44, kSelectedChord}}},
        {"half the distance from 60, halves rounded up", {{64}, {63}, {61}, {56}, {60}},
            [](PhraseNoteList& l) { l.ScaleNoteIndex(false, 0.5f, 60); }, {{62}, {62}, {61}, {58}, {60}}},
        {"the first event's index as the centre", {{10}, {20}, {0}},
            [](PhraseNoteList& l) { l.ScaleNoteIndex(false, 2.0f, PhraseNoteList::kFirstIndexCentre); },
            {{10}, {30}, {-10}}},
        {"a factor that is not a number puts the index on the centre", {{64}},
            [&](PhraseNoteList& l) { l.ScaleNoteIndex(false, notANumber, 60); }, {{60}}},
        {"a huge factor saturates and wraps", {{64}, {56}},
            [](PhraseNoteList& l) { l.ScaleNoteIndex(false, 1e30f, 0); }, {{-1}, {-1}}},
        {"a locked index is not scaled", {{64, 0, 0, kLockedChord}},
            [](PhraseNoteList& l) { l.ScaleNoteIndex(false, 0.5f, 60); }, {{64, 0, 0, kLockedChord}}},
    };
    // The list is built anew for each case because the command edits it in place.
    for (const Case& c : cases) {
        PhraseNoteList list = describedList(c.before);
        c.command(list);
        expectDescriptions(list, c.after, c.name);
    }
    // Taking the first event's index as the centre needs a first event, so an empty list has to be
    // handled before that read.
    PhraseNoteList empty;
    empty.ScaleNoteIndex(false, 0.5f, PhraseNoteList::kFirstIndexCentre);
    EXPECT_TRUE(empty.IsEmpty());
}

// Each set bit in a mask allows one distance, the bit's place plus one: 0x1 is a move by 1, and
// 0x44 allows 3 and 7.
TEST(PhraseNoteListCommands, RandomNoteMovesComeFromTheMasks)
{
    // The field moved is the exact number of events that must change, and moves lists the
    // distances allowed for them.
    struct Case {
        const char* name;
        bool selectedOnly;
        int32 count;
        bool absolute;
        uint32 up;
        uint32 down;
        int32 moved;
        std::vector<int32> moves;
    };
    // Six unlocked events, three of them selected, then a locked one.
    const std::vector<Case> cases = {
        {"count 0 moves every eligible event", false, 0, false, 0x1, 0, 6, {1}},
        {"a count of 2 moves two", false, 2, false, 0x1, 0, 2, {1}},
        {"a count above the eligible events moves them all", false, 9, false, 0x1, 0, 6, {1}},
        {"the selected only", true, 0, false, 0x1, 0, 3, {1}},
        {"down moves by the bit's place", false, 0, false, 0, 0x44, 6, {-3, -7}},
        {"bits past the seventh step count for nothing", false, 0, false, 0x80, 0, 0, {}},
        {"absolute moves by up to twelve semitones", false, 0, true, 0x800, 0x800, 6, {12, -12}},
        {"both masks 0 change nothing", false, 0, true, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // The number moved and the allowed distances must hold for any random state, so each case
        // runs with twenty.
        for (uint64 seed = 1; seed <= 20; ++seed) {
            PhraseNoteList list = describedList(
                {{10}, {10, 0, 0, kSelectedChord}, {10}, {10, 0, 0, kSelectedChord}, {10}, {10, 0, 0, kSelectedChord},
                    {10, 0, 0, kLockedChord}});
            // A known rendered note shows whether a move touched it as well as the index.
            for (PhraseNoteEvent& event : list.events)
                event.note_rendered = 70;
            rnd_context random{seed * 0x9E3779B97F4A7C15ULL, seed};
            list.RandomizeNotes(c.selectedOnly, c.count, c.absolute, c.up, c.down, &random);
            int32 moved = 0;
            for (const PhraseNoteEvent& event : list.events) {
                const int32 move = event.note_index - 10;
                // No mask allows a distance of 0, so an unchanged index means the event was not
                // picked, and its rendered note must be unchanged too.
                if (move == 0) {
                    EXPECT_EQ(event.note_rendered, 70) << c.name;
                    continue;
                }
                ++moved;
                EXPECT_TRUE(std::find(c.moves.begin(), c.moves.end(), move) != c.moves.end()) << c.name << ": " << move;
                EXPECT_FALSE(c.selectedOnly && (event.flags & NOTE_SELECTED) == 0) << c.name;
                EXPECT_EQ((event.flags & NOTE_LOCKED), 0u) << c.name;
                // Only absolute moves are in semitones and shift the rendered note along, for
                // example to 70 + 12 = 82. Relative moves change the index and leave 70 in place.
                EXPECT_EQ(event.note_rendered, c.absolute ? 70 + move : 70) << c.name;
            }
            EXPECT_EQ(moved, c.moved) << c.name << ", seed " << seed;
        }
    }
}

// A chord equal to the one before it is shifted as a whole, so its shape survives while the
// repetition is broken.
TEST(PhraseNoteListCommands, RepeatedChordsMoveTogether)
{
    struct Case {
        const char* name;
        bool secondLocked;
        int32 count;
        // The group that moves: 0 the first chord, 1 its repeat; -1 none.
        int32 movedGroup;
    };
    // Unlike the count of RandomizeNotes, where 0 stands for all events, a count of 0 here means
    // no change.
    const std::vector<Case> cases = {
        {"the repeat of a chord moves", false, 1, 1},
        {"with the repeat locked, the first of the pair moves", true, 1, 0},
        {"a count of 0 moves nothing", false, 0, -1},
    };
    for (const Case& c : cases) {
        for (uint64 seed = 1; seed <= 40; ++seed) {
            // VaryRepeatedGroups takes no random state from its caller, so the global one is set
            // to make each seed repeatable.
            const rnd_context global{seed, seed * 31 + 7};
            SetGlobalRandomState(&global);
            // Two equal chords (indices 0, 1, 2), then another chord (0, 1, 3).
            PhraseNoteList list(2048);
            // The third chord differs in its last index only, which is enough for it not to be a
            // repeat and so never to move.
            const int32 chords[3][3] = {{0, 1, 2}, {0, 1, 2}, {0, 1, 3}};
            for (int32 g = 0; g < 3; ++g) {
                for (int32 index : chords[g]) {
                    PhraseNoteEvent event(g * 512, 256, 60, 100);
                    // Only one note of the second chord is locked, yet the whole chord must stay,
                    // as moving the other two would change its shape.
                    event.flags = NOTE_CHORD | (c.secondLocked && g == 1 && index == 2 ? NOTE_LOCKED : 0);
                    event.note_index = int8(index);
                    list.AddEvent(event);
                }
            }
            list.VaryRepeatedGroups(false, c.count, 16);
            for (int32 g = 0; g < 3; ++g) {
                // The first note's distance stands for the group; the loop below then requires the
                // same distance of all three notes.
                const int32 move = list.events[g * 3].note_index - chords[g][0];
                for (int32 k = 0; k < 3; ++k)
                    EXPECT_EQ(list.events[g * 3 + k].note_index - chords[g][k], move) << c.name << ", group " << g;
                if (g == c.movedGroup) {
                    EXPECT_TRUE(move != 0 && move >= -4 && move <= 4) << c.name << ": " << move;
                } else {
                    EXPECT_EQ(move, 0) << c.name << ", group " << g;
                }
            }
        }
    }
}

// Timing is random, so the test checks limits for every seed and, over all seeds together, that
// the intended field did move.
TEST(PhraseNoteListCommands, HumanisedTimingKeepsItsBounds)
{
    struct Case {
        const char* name;
        bool groups;
        int32 mode;
    };
    // Mode 0 moves starts, 1 lengths and 2 both. A mode out of range falls back to starts, which
    // is why the checks below test for 1 and 2 explicitly.
    const std::vector<Case> cases = {
        {"events, starts", false, 0},
        {"events, lengths", false, 1},
        {"events, both", false, 2},
        {"events, a mode above 2 moves starts", false, 7},
        {"groups, starts", true, 0},
        {"groups, lengths", true, 1},
        {"groups, both", true, 2},
    };
    for (const Case& c : cases) {
        // Collected over all sixty seeds, since a single draw may happen to leave a value where it
        // was.
        bool startsMoved = false;
        bool lengthsMoved = false;
        for (uint64 seed = 1; seed <= 60; ++seed) {
            // Starts 0, 40, 80, ...: a move of up to 100 ticks would often end before 0.
            PhraseNoteList list = spacedList(24, 40, 40, NOTE_ABSOLUTE);
            list.events[5].flags |= NOTE_LOCKED;
            // A copy, not a reference, because humanising may change or reorder the events in the
            // list.
            const PhraseNoteEvent locked = list.events[5];
            rnd_context random{seed, ~seed};
            if (c.groups)
                list.HumanizeGroups(false, c.mode, 100.0f, 0, &random);
            else
                list.HumanizeEvents(false, c.mode, 100.0f, &random);
            // With moves of up to 100 ticks and starts 40 apart, events may pass each other, but
            // none may be lost or added.
            ASSERT_EQ(list.CountEvents(), 24) << c.name;
            for (const PhraseNoteEvent& event : list.events) {
                EXPECT_GE(event.start, 0) << c.name << ", seed " << seed;
                if ((event.flags & NOTE_LOCKED) != 0) {
                    EXPECT_EQ(event.start, locked.start) << c.name;
                    EXPECT_EQ(event.length, locked.length) << c.name;
                    continue;
                }
                // The position in the list no longer tells which event this is, so the original
                // start comes from the note: 33 was the fourth event and began at (33 - 30) * 40 =
                // 120.
                const int32 original = (event.note_rendered - 30) * 40;
                startsMoved = startsMoved || event.start != original;
                lengthsMoved = lengthsMoved || event.length != 40;
                if (c.mode == 1 || c.mode == 2) {
                    // Lengths may shrink by random amounts, but not below 32 ticks.
                    EXPECT_GE(event.length, 32) << c.name << ", seed " << seed;
                } else {
                    EXPECT_EQ(event.length, 40) << c.name;
                }
            }
        }
        // Mode 7 must count as moving starts and not lengths, in line with its fallback to mode 0.
        EXPECT_EQ(startsMoved, c.mode != 1) << c.name;
        EXPECT_EQ(lengthsMoved, c.mode == 1 || c.mode == 2) << c.name;
    }
    // Without an amount there is nothing to draw, so the null random state is acceptable in both
    // calls.
    PhraseNoteList list = spacedList(4, 40, 40, NOTE_ABSOLUTE);
    const EventTimes before = TimesOf(list);
    list.HumanizeEvents(false, 2, 0.0f, nullptr);
    list.HumanizeGroups(false, 2, 0.0f, 0, nullptr);
    EXPECT_EQ(TimesOf(list), before) << "an amount of 0 changes nothing";
}

TEST(PhraseNoteListCommands, RemovingShortRandomAndAllButTheHighest)
{
    PhraseNoteList list = MakePhraseList(2048,
        {{0, 10, 60}, {256, 20, 61, NOTE_ABSOLUTE | NOTE_SELECTED}, {512, 10, 62, NOTE_ABSOLUTE | NOTE_LOCKED},
            {768, 30, 63}, {1024, 24, 64, NOTE_ABSOLUTE | NOTE_SELECTED}});
    // Copied before the first removal, so that both calls start from the same five events.
    PhraseNoteList selected = list;
    // The return value is the number of events left, not removed: three of the five go and 2 comes
    // back. The locked note of 10 ticks stays although it is shorter than 25.
    EXPECT_EQ(list.RemoveShortEvents(false, 25), 2);
    EXPECT_EQ(TimesOf(list), (EventTimes {{512, 10, 62}, {768, 30, 63}}));
    // Only the selected notes of 20 and 24 ticks go, which leaves 3; the unselected one of 10
    // ticks stays.
    EXPECT_EQ(selected.RemoveShortEvents(true, 25), 3);
    EXPECT_EQ(TimesOf(selected), (EventTimes {{0, 10, 60}, {512, 10, 62}, {768, 30, 63}}));

    // Whatever the draw, exactly one of the five must go.
    for (uint64 seed = 1; seed <= 30; ++seed) {
        PhraseNoteList random = spacedList(5, 64, 32, NOTE_ABSOLUTE);
        rnd_context state{seed, seed + 1};
        random.RemoveRandomEvent(&state);
        EXPECT_EQ(random.CountEvents(), 4);
    }
    // There is no event to pick from, so the call has to return without drawing an index.
    PhraseNoteList empty;
    empty.RemoveRandomEvent(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
}

// Events starting close together form a chord, and one note of it survives. A locked note takes
// precedence over a higher one, and notes outside the selection are neither removed nor compared.
TEST(PhraseNoteListCommands, KeepsTheHighestNoteOfEachChord)
{
    struct Case {
        const char* name;
        std::vector<TestEvent> before;
        bool selectedOnly;
        EventTimes after;
    };
    const uint32 locked = NOTE_ABSOLUTE | NOTE_LOCKED;
    const uint32 selected = NOTE_ABSOLUTE | NOTE_SELECTED;
    // In the first case the 67 starts at 4 and is cut to 508, so that it ends at 512 where the
    // next chord begins. Rendered values of -1000 and 0 count as silent, so a chord made of those
    // alone disappears.
    const std::vector<Case> cases = {
        {"the highest of each chord, cut to the chord's span",
            {{0, 600, 60}, {4, 600, 67}, {0, 600, 64}, {512, 256, 62}, {512, 256, 65}}, false,
            {{4, 508, 67}, {512, 256, 65}}},
        {"a chord with a locked note keeps only that one", {{0, 256, 60}, {0, 256, 67}, {512, 256, 62, locked},
                                                               {512, 256, 65}, {512, 256, 69}},
            false, {{0, 256, 67}, {512, 256, 62}}},
        {"the selected only: the highest selected stays with the unselected",
            {{0, 256, 60, selected}, {0, 256, 64, selected}, {0, 256, 67}}, true, {{0, 256, 64}, {0, 256, 67}}},
        {"a chord that sounds no note keeps none", {{0, 256, -1000}, {0, 256, 0}, {512, 256, 60}}, false,
            {{512, 256, 60}}},
        {"of two equal highest notes the first stays", {{0, 256, 64}, {0, 128, 64}}, false, {{0, 256, 64}}},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = MakePhraseList(1024, c.before);
        list.KeepHighestOfGroups(c.selectedOnly, 16);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
        // The excluded flag must not be left behind on the notes that stay.
        for (const PhraseNoteEvent& event : list.events)
            EXPECT_EQ(event.flags & NOTE_EXCLUDED, 0u) << c.name;
    }
}

// The spread is a fraction of the full velocity range, half of it on either side of the old value.
// Level and expr are changed together and must keep agreeing.
TEST(PhraseNoteListCommands, VelocitiesStayInsideTheirSpread)
{
    for (uint64 seed = 1; seed <= 200; ++seed) {
        PhraseNoteList list = MakePhraseList(1024, {{0, 64, 60}, {256, 64, 62}, {512, 64, 64, NOTE_ABSOLUTE | NOTE_LOCKED}});
        list.events[0].level = 100;
        // An accent code, not a plain velocity, so the new value is drawn around 127 and cannot
        // rise above it.
        list.events[1].level = 255;
        list.events[2].level = 90;
        rnd_context state{seed, seed * 3};
        list.RandomizeVelocities(false, 0.2f, &state);
        // 127 x 0.2 / 2 each way, the accent code read as 127.
        EXPECT_GE(list.events[0].level, 87);
        EXPECT_LE(list.events[0].level, 112);
        EXPECT_GE(list.events[1].level, 114);
        EXPECT_LE(list.events[1].level, 127);
        // The level is expr times 127 cut to a whole number, so the two may differ by almost 1 but
        // no more.
        EXPECT_NEAR(list.events[0].expr * 127.0f, float(list.events[0].level), 1.0f);
        EXPECT_EQ(list.events[2].level, 90);
        // Still the initial value, which shows that a locked event keeps its expr as well as its
        // level.
        EXPECT_EQ(list.events[2].expr, 1.0f);

        // A chord at velocity 64 and a chord with a locked note.
        PhraseNoteList chords = MakePhraseList(1024,
            {{0, 64, 60}, {0, 64, 64}, {512, 64, 60}, {512, 64, 64, NOTE_ABSOLUTE | NOTE_LOCKED}});
        for (PhraseNoteEvent& event : chords.events)
            event.level = 64;
        chords.RandomizeGroupVelocities(false, 0.2f, 16, &state);
        // One draw serves the whole chord, so its two notes stay equally loud.
        EXPECT_EQ(chords.events[0].level, chords.events[1].level);
        EXPECT_NEAR(chords.events[0].expr, 64.0f / 127.0f, 0.1f + 1e-6f);
        EXPECT_EQ(chords.events[0].level, int32(chords.events[0].expr * 127.0));
        // The first note of this chord is not locked, but the locked one beside it protects the
        // whole chord.
        EXPECT_EQ(levelsOf(chords)[2], 64);
        EXPECT_EQ(levelsOf(chords)[3], 64);
    }
    PhraseNoteList list = MakePhraseList(1024, {{0, 64, 60}});
    list.events[0].level = 100;
    list.RandomizeVelocities(false, 0.0f, nullptr);
    // NaN fails every ordinary comparison, so a plain test for an amount of 0 or less would let it
    // through. It must be treated like 0, leaving level and expr as they were.
    list.RandomizeVelocities(false, std::numeric_limits<float>::quiet_NaN(), nullptr);
    list.RandomizeGroupVelocities(false, 0.0f, 16, nullptr);
    EXPECT_EQ(list.events[0].level, 100);
    EXPECT_EQ(list.events[0].expr, 1.0f);
}

// Accents are set either by counting groups or by the place on a time grid; both write one level
// to the accented events and another to the rest.
TEST(PhraseNoteListCommands, AccentsByGroupAndByPosition)
{
    // Seven single notes a quarter apart, the fifth locked.
    PhraseNoteList groups = spacedList(7, 256, 64, NOTE_ABSOLUTE);
    groups.events[4].flags |= NOTE_LOCKED;
    PhraseNoteList unchanged = groups;
    // Groups 0, 3 and 6 get 120 and the others 50. The locked fifth keeps 100 but still counts: if
    // it were skipped, the accent would not fall on the last group.
    groups.AccentGroups(false, 3, 120, 50, 16);
    EXPECT_EQ(levelsOf(groups), (std::vector<int32> {120, 50, 50, 120, 100, 50, 120}));
    EXPECT_NEAR(groups.events[0].expr, 120.0f / 127.0f, 1e-6f);
    // A period of 0 names no group to accent, so the levels must stay instead of the count being
    // divided by 0.
    unchanged.AccentGroups(false, 0, 120, 50, 16);
    EXPECT_EQ(levelsOf(unchanged), (std::vector<int32>(7, 100)));

    // The grid position is the start less the offset: 300 - 60 = 240 is within 16 ticks of the
    // beat at 256, while 300 - 20 = 280 is 24 past it.
    struct Case {
        int32 start;
        int32 offset;
        int32 level;
    };
    // Remainders 0-16 and 240-255 of the grid position are near a beat.
    const std::vector<Case> cases = {{0, 0, 120}, {16, 0, 120}, {17, 0, 50}, {128, 0, 50}, {239, 0, 50},
        {240, 0, 120}, {255, 0, 120}, {256, 0, 120}, {529, 0, 50}, {300, 60, 120}, {300, 20, 50}};
    PhraseNoteList positions(4096);
    for (const Case& c : cases) {
        PhraseNoteEvent event(c.start, 32, 60, 100);
        event.offset = c.offset;
        // The starts are not in ascending order, 529 coming before 300, so the comparison by index
        // below relies on the events staying in the order they were added.
        positions.AddEvent(event);
    }
    // Copied before the accents are set, so its levels are still the original 100.
    PhraseNoteList periodZero = positions;
    positions.AccentByPosition(false, 256, 120, 50, 16);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(positions.events[int32(i)].level, cases[i].level) << "start " << cases[i].start;
    // Neither 0 nor a negative period gives a usable grid, so both calls must leave the levels
    // alone.
    periodZero.AccentByPosition(false, 0, 120, 50, 16);
    periodZero.AccentByPosition(false, -256, 120, 50, 16);
    EXPECT_EQ(levelsOf(periodZero), (std::vector<int32>(cases.size(), 100)));
}

// Freezing turns the rendered note into the event's own absolute note and drops events that are
// deleted or render no valid note.
TEST(PhraseNoteListCommands, FreezingKeepsOnlySoundingNotes)
{
    PhraseNoteList list(1024);
    // The value -1000 lies below the note range and 129 above it, while 127 is the highest that
    // must survive. The 0 belongs to the event that is marked deleted below.
    const int16 rendered[] = {64, -1000, 129, 0, 127};
    for (int32 i = 0; i < 5; ++i) {
        PhraseNoteEvent event;
        event.Init(i * 128, 100, 2, 1, 0, 0);
        event.note_rendered = rendered[i];
        event.level = 90;
        list.AddEvent(event);
    }
    list.events[3].flags = NOTE_DELETED;
    list.FreezeRenderedNotes();
    // The survivors are the first and the fifth event, the latter at 4 * 128 = 512, with times and
    // rendered notes unchanged.
    EXPECT_EQ(TimesOf(list), (EventTimes {{0, 100, 64}, {512, 100, 127}}));
    for (const PhraseNoteEvent& event : list.events) {
        // An exact comparison, so flags from the old chord description must be gone and not merely
        // joined by the new ones.
        EXPECT_EQ(event.flags, NOTE_ABSOLUTE | NOTE_HAS_SOURCE);
        EXPECT_EQ(event.note_index, int8(event.note_rendered));
        // The level of 90 set above is replaced by the accent code 255 and not carried over.
        EXPECT_EQ(event.level, 255);
    }
}
