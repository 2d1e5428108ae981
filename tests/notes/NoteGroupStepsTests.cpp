// The group-wise editing steps of a phrase note list: splitting at positions, timing offsets,
// cutting a group to its span while finding the highest or the unlocked notes, group levels,
// melodic smoothing, repeated chords, and fitting events onto a rhythm event.
#include "music/notes/NoteGroupSteps.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"

namespace {

// Treats the whole list as one group. The argument is evaluated before the step runs, so events
// the step adds, such as tails, are not among these indices.
TArray<int32> allIndices(const PhraseNoteList& list)
{
    TArray<int32> out;
    for (int32 i = 0; i < list.CountEvents(); ++i)
        out.Add(i);
    return out;
}

// The onset groups of a start-ordered list, as the chord-wise commands make them.
void groupsOf(const PhraseNoteList& list, TObjectList<NoteList::event_info*>& groups)
{
    NoteList notes = list.ToNoteList();
    // With these arguments starts 0 and 5 fall into one group, which
    // RandomGroupLevelsStayWithinTheSpread depends on.
    notes.GetEventInfos(groups, 16, 0, true);
}

// An event in before that gives no note has note 60. The events in after stand in list order, not
// time order: the pieces of a split event follow one another before the next event.
struct StepCase {
    const char* name;
    std::vector<TestEvent> before;
    std::function<void(PhraseNoteList&)> step;
    EventTimes after;
};

// Splitting 0 to 480 at 150 and 240 gives lengths 150, 90 and 240, while the note from 100 to 200
// is cut only at 150. Splitting relies on start order: the note from 50 to 350 spans 200 but
// stands behind one starting at 500, so it is never reached.
TEST(NoteGroupSteps, SplittingAndTiming)
{
    const uint32 selected = NOTE_ABSOLUTE | NOTE_SELECTED;
    // In the timing rows, mode 0 turns start 10 - 50 into 0 and 300 - 50 into 250. Mode 1 turns
    // length 100 - 200 into the minimum 32 and 300 - 200 into 100. Mode 2 gives start 100 + 20 and
    // length 100 - 50. The 999 in modes 0 and 1 would show in the result if the second offset were
    // used there.
    const std::vector<StepCase> cases = {
        {"splitting at an event's start and end leaves it whole", {{0, 480}},
            [](PhraseNoteList& l) { SplitEventsAtPositions(l, IndexArray({0, 480}), false); }, {{0, 480, 60}}},
        {"splitting inside", {{0, 480}, {100, 100, 62}},
            [](PhraseNoteList& l) { SplitEventsAtPositions(l, IndexArray({150, 240}), false); },
            {{0, 150, 60}, {150, 90, 60}, {240, 240, 60}, {100, 50, 62}, {150, 50, 62}}},
        {"only the selected ones", {{0, 480}, {0, 480, 62, selected}},
            [](PhraseNoteList& l) { SplitEventsAtPositions(l, IndexArray({240}), true); },
            {{0, 480, 60}, {0, 240, 62}, {240, 240, 62}}},
        {"the walk stops at the first later start", {{0, 100}, {500, 100}, {50, 300}},
            [](PhraseNoteList& l) { SplitEventsAtPositions(l, IndexArray({200}), false); },
            {{0, 100, 60}, {500, 100, 60}, {50, 300, 60}}},
        {"mode 0 moves starts, not before 0", {{10, 100}, {300, 100}},
            [](PhraseNoteList& l) { OffsetGroupTiming(l, allIndices(l), false, 0, -50, 32, 999); },
            {{0, 100, 60}, {250, 100, 60}}},
        {"mode 1 leaves a note the minimum long", {{0, 100}, {200, 300}},
            [](PhraseNoteList& l) { OffsetGroupTiming(l, allIndices(l), false, 1, -200, 32, 999); },
            {{0, 32, 60}, {200, 100, 60}}},
        {"mode 2 moves starts and changes lengths by the second offset", {{100, 100}},
            [](PhraseNoteList& l) { OffsetGroupTiming(l, allIndices(l), false, 2, 20, 32, -50); },
            {{120, 50, 60}}},
        {"offsets for the selected ones", {{100, 100}, {100, 100, 62, selected}},
            [](PhraseNoteList& l) { OffsetGroupTiming(l, allIndices(l), true, 2, 20, 32, 40); },
            {{100, 100, 60}, {120, 140, 62}}},
        {"other modes and indices outside the list do nothing", {{100, 100}},
            [](PhraseNoteList& l) {
                OffsetGroupTiming(l, allIndices(l), false, 3, 20, 32, 40);
                OffsetGroupTiming(l, IndexArray({-1, 1}), false, 0, 20, 32, 40);
            },
            {{100, 100, 60}}},
    };
    for (const StepCase& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, c.before);
        c.step(list);
        EXPECT_EQ(TimesOf(list), c.after) << c.name;
    }
}

struct HighestCase {
    const char* name;
    std::vector<TestEvent> group;
    bool selectedOnly;
    int32 bestIndex;
    int16 bestNote;
};

TEST(NoteGroupSteps, ClippingAGroup)
{
    const uint32 selected = NOTE_ABSOLUTE | NOTE_SELECTED;
    const std::vector<HighestCase> cases = {
        {"the first of the highest", {{0, 600, 60}, {0, 200, 64}, {10, 900, 64}}, false, 1, 64},
        {"notes at or below 0 never win", {{0, 600, 0}, {0, 600, -1000}}, false, -1, 0},
        {"only the selected compete", {{0, 600, 70}, {0, 600, 64, selected}}, true, 1, 64},
    };
    for (const HighestCase& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, c.group);
        // A group without a winner must end with these values. A tie goes to the first note: in
        // the first row indices 1 and 2 are both 64 and 1 is expected.
        int32 bestIndex = -1;
        int16 bestNote = 0;
        ClipGroupFindHighest(list, allIndices(list), 0, 480, c.selectedOnly, bestIndex, bestNote);
        EXPECT_EQ(bestIndex, c.bestIndex) << c.name;
        EXPECT_EQ(bestNote, c.bestNote) << c.name;
        // Losing and unselected notes are cut as well. A length is cut to what remains of the
        // span: the note at 10 with length 900 may keep at most 470.
        for (const PhraseNoteEvent& event : list.events)
            EXPECT_LE(event.start + event.length, 480) << c.name << ": every note is cut to the group";
    }

    const uint32 locked = NOTE_ABSOLUTE | NOTE_LOCKED;
    PhraseNoteList list
        = MakePhraseList(1920, {{0, 600, 60, selected}, {0, 700, 64, locked}, {0, 300, 67}, {0, 900, 72, selected}});
    TArray<int32> unlocked;
    // The locked note at index 1 is left out of the result but still cut from 700 to 480: the lock
    // keeps it from being collected, not from being clipped.
    ClipGroupCollectUnlocked(list, allIndices(list), 0, 480, false, unlocked);
    EXPECT_EQ(IndicesOf(unlocked), (std::vector<int32>{0, 2, 3}));
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 480, 60}, {0, 480, 64}, {0, 300, 67}, {0, 480, 72}}));
    PhraseNoteList again = MakePhraseList(1920, {{0, 600, 60, selected}, {0, 700, 64, locked}, {0, 900, 67}});
    TArray<int32> selectedUnlocked;
    ClipGroupCollectUnlocked(again, allIndices(again), 0, 480, true, selectedUnlocked);
    EXPECT_EQ(IndicesOf(selectedUnlocked), (std::vector<int32>{0}));
    EXPECT_EQ(TimesOf(again), (EventTimes{{0, 480, 60}, {0, 480, 64}, {0, 480, 67}}))
        << "the unselected ones are cut too";
}

TEST(NoteGroupSteps, GroupLevels)
{
    PhraseNoteList list = MakePhraseList(1920, {{0, 100}, {0, 100, 64, NOTE_ABSOLUTE | NOTE_SELECTED}});
    // 300 doesn't fit the byte-sized level, which keeps 300 - 256 = 44, while expr is worked out
    // from the full 300 and so passes 1 (about 2.36).
    SetGroupLevel(list, allIndices(list), false, 300);
    for (const PhraseNoteEvent& event : list.events) {
        EXPECT_EQ(event.level, 44) << "the low byte of 300";
        EXPECT_FLOAT_EQ(event.expr, 300.0f / 127.0f);
    }
    // Runs on the result of the first call: the unselected event must still hold the 44 from
    // there.
    SetGroupLevel(list, allIndices(list), true, 90);
    EXPECT_EQ(list.events[0].level, 44);
    EXPECT_EQ(list.events[1].level, 90);
    EXPECT_FLOAT_EQ(list.events[1].expr, 90.0f / 127.0f);
}

TEST(NoteGroupSteps, RandomGroupLevelsStayWithinTheSpread)
{
    // The full width, half on each side of the group's mean. For the first group that is 60 / 127,
    // about 0.472, plus or minus 0.1, so its level can come out from 47 to 72.
    const float spread = 0.2f;
    for (uint64 seed = 1; seed <= 50; ++seed) {
        PhraseNoteList list = MakePhraseList(1920,
            {{0, 100}, {5, 100, 64}, {480, 100, 60, NOTE_ABSOLUTE | NOTE_LOCKED}, {480, 100, 67}, {960, 100, 72}});
        // The mean is taken over these levels: (40 + 80) / 2 = 60. The 127 below puts the last
        // group's mean at exactly 1, so the upper half of its spread has to be cut off.
        list.events[0].level = 40;
        list.events[1].level = 80;
        list.events[4].level = 127;
        TObjectList<NoteList::event_info*> groups;
        groupsOf(list, groups);
        ASSERT_EQ(groups.Count(), 3);
        rnd_context random{seed * 0x9E3779B97F4A7C15ULL, seed};
        RandomizeGroupLevels(list, groups, spread, &random, false);
        const float mean = 60.0f / 127.0f;
        const PhraseNoteEvent& first = list.events[0];
        EXPECT_EQ(list.events[1].level, first.level) << "one draw for the group";
        EXPECT_EQ(list.events[1].expr, first.expr);
        EXPECT_GE(first.expr, mean - spread / 2 - 1e-6f) << seed;
        EXPECT_LE(first.expr, mean + spread / 2 + 1e-6f) << seed;
        // Truncated, not rounded: an expr of 0.5 gives 63.5 and so a level of 63.
        EXPECT_EQ(first.level, int32(double(first.expr) * 127.0)) << "the velocity truncated";
        // One locked note, index 2, exempts its whole group, so the unlocked note beside it also
        // keeps the 100 it was made with.
        EXPECT_EQ(list.events[2].level, 100) << "a locked group is left alone";
        EXPECT_EQ(list.events[3].level, 100);
        EXPECT_GE(list.events[4].expr, 1.0f - spread / 2 - 1e-6f) << "kept at most 1";
        EXPECT_LE(list.events[4].expr, 1.0f);
    }
}

struct SmoothCase {
    const char* name;
    std::vector<TestEvent> melody;
    bool selectedOnly;
    std::vector<int32> indices;
    bool changed;
};

// An inner note moves by 1 at most, and the first and last notes stay. A note above both
// neighbours goes down, one below both goes up. A note equal to one neighbour moves towards the
// other if that is far enough away: 60, 60, 64 gives 61 in the middle, but 60, 60, 61 stays.
TEST(NoteGroupSteps, SmoothMelodicTurns)
{
    const uint32 selected = NOTE_ABSOLUTE | NOTE_SELECTED;
    const uint32 locked = NOTE_ABSOLUTE | NOTE_LOCKED;
    // Selection matters for the note that moves, not for its neighbours: in the selected row the
    // 60 at index 2 rises to 61 between two unselected 64s, and the equally sharp turn at index 1
    // stays.
    const std::vector<SmoothCase> cases = {
        {"a turn above both lowers", {{0, 10, 60}, {10, 10, 64}, {20, 10, 60}}, false, {60, 63, 60}, true},
        {"a turn below both raises", {{0, 10, 64}, {10, 10, 60}, {20, 10, 64}}, false, {64, 61, 64}, true},
        {"a repeat moves towards a far neighbour", {{0, 10, 60}, {10, 10, 60}, {20, 10, 64}}, false, {60, 61, 64},
            true},
        {"and down towards a far one before", {{0, 10, 57}, {10, 10, 60}, {20, 10, 60}}, false, {57, 59, 60}, true},
        {"a neighbour a semitone away is near enough", {{0, 10, 60}, {10, 10, 60}, {20, 10, 61}}, false,
            {60, 60, 61}, false},
        {"three repeats stay", {{0, 10, 60}, {10, 10, 60}, {20, 10, 60}}, false, {60, 60, 60}, false},
        {"a step between its neighbours stays", {{0, 10, 60}, {10, 10, 62}, {20, 10, 64}}, false, {60, 62, 64},
            false},
        {"neighbours as they were: a run of turns", {{0, 10, 60}, {10, 10, 64}, {20, 10, 60}, {30, 10, 64}}, false,
            {60, 63, 61, 64}, true},
        {"locked notes stay", {{0, 10, 60}, {10, 10, 64, locked}, {20, 10, 60}}, false, {60, 64, 60}, false},
        {"only the selected ones", {{0, 10, 60}, {10, 10, 64}, {20, 10, 60, selected}, {30, 10, 64}}, true,
            {60, 64, 61, 64}, true},
        {"two notes have no inner note", {{0, 10, 60}, {10, 10, 70}}, false, {60, 70}, false},
        {"an empty list", {}, false, {}, false},
    };
    for (const SmoothCase& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, c.melody);
        EXPECT_EQ(SmoothMelodicTurns(list, c.selectedOnly), c.changed) << c.name;
        std::vector<int32> indices;
        for (const PhraseNoteEvent& event : list.events)
            indices.push_back(event.note_index);
        EXPECT_EQ(indices, c.indices) << c.name;
    }
}

struct RepeatCase {
    const char* name;
    std::vector<TestEvent> chords;
    // Indices into the groups, not into the events.
    std::vector<int32> repeats;
};

// Neighbouring groups are compared regardless of note order. Of an equal pair the second is
// reported, or the first when the second holds a locked note. With a locked middle of three, pair
// 0, 1 gives 0 and pair 1, 2 gives 2. With a locked last one both pairs give 1, which must appear
// once.
TEST(NoteGroupSteps, FindRepeatedGroups)
{
    const uint32 locked = NOTE_ABSOLUTE | NOTE_LOCKED;
    const std::vector<RepeatCase> cases = {
        {"a repeated chord", {{0, 100, 60}, {0, 100, 64}, {480, 100, 64}, {480, 100, 60}}, {1}},
        {"the first when the second holds a locked note",
            {{0, 100, 60}, {0, 100, 64}, {480, 100, 60}, {480, 100, 64, locked}}, {0}},
        {"nothing when both do", {{0, 100, 60, locked}, {480, 100, 60, locked}}, {}},
        {"another note", {{0, 100, 60}, {0, 100, 64}, {480, 100, 60}, {480, 100, 65}}, {}},
        {"another count", {{0, 100, 60}, {0, 100, 64}, {480, 100, 60}}, {}},
        {"a locked middle of three", {{0, 100, 60}, {480, 100, 60, locked}, {960, 100, 60}}, {0, 2}},
        {"a group reported once", {{0, 100, 60}, {480, 100, 60}, {960, 100, 60, locked}}, {1}},
    };
    for (const RepeatCase& c : cases) {
        const PhraseNoteList list = MakePhraseList(1920, c.chords);
        TObjectList<NoteList::event_info*> groups;
        groupsOf(list, groups);
        TArray<int32> repeats;
        FindRepeatedGroups(list, groups, repeats);
        EXPECT_EQ(IndicesOf(repeats), c.repeats) << c.name;
    }
    PhraseNoteList octaves = MakePhraseList(1920, {{0, 100, 60}, {480, 100, 60}});
    // The note value stays 60 in both chords, so comparing that alone would report a repeat.
    octaves.events[1].oct = 1;
    TObjectList<NoteList::event_info*> groups;
    groupsOf(octaves, groups);
    TArray<int32> repeats;
    FindRepeatedGroups(octaves, groups, repeats);
    EXPECT_EQ(repeats.Count(), 0) << "an octave higher is another chord";
}

// Note 62 and level 50 differ from the 60 and 100 of the matched notes, so a check can tell which
// side a field came from.
PhraseNoteEvent rhythmEvent(int32 start, int32 length)
{
    PhraseNoteEvent rhythm(start, length, 62, 50);
    rhythm.note_rendered = 62;
    rhythm.flags |= NOTE_SELECTED;
    rhythm.steps = 1;
    return rhythm;
}

// The note runs from 0 to 960 and the rhythm event from 240 to 480. The overlap becomes the fitted
// note, 480 to 960 becomes an excluded tail, and the part before 240 is gone.
TEST(NoteGroupSteps, FittingOntoARhythmEvent)
{
    // The note's own level is 100, the rhythm event's 50.
    for (const auto& [takeLevel, level] : {std::pair{false, 100}, std::pair{true, 50}}) {
        PhraseNoteList list = MakePhraseList(1920, {{0, 960, 60, NOTE_CHORD}});
        // Differs from the rendered 60, which shows that the match goes by note_rendered and that
        // the tail keeps both values apart.
        list.events[0].note_index = 2;
        FitMatchingEventsToRhythmEvent(list, IndexArray({0}), 60, rhythmEvent(240, 240), false, takeLevel, false);
        ASSERT_EQ(list.CountEvents(), 2);
        const PhraseNoteEvent& fitted = list.events[0];
        EXPECT_EQ(fitted.start, 240);
        EXPECT_EQ(fitted.length, 240);
        EXPECT_EQ(fitted.flags, NOTE_ABSOLUTE | NOTE_BY_SEMITONES | NOTE_SELECTED) << "the rhythm event's flags";
        EXPECT_EQ(fitted.note_index, 62);
        EXPECT_EQ(fitted.steps, 1);
        EXPECT_EQ(fitted.note_rendered, 62);
        EXPECT_EQ(fitted.level, level) << "the rhythm's level only when taken";
        const PhraseNoteEvent& tail = list.events[1];
        EXPECT_EQ(tail.start, 480);
        EXPECT_EQ(tail.length, 480);
        EXPECT_EQ(tail.flags, NOTE_CHORD | NOTE_EXCLUDED) << "the tail keeps the note's description";
        EXPECT_EQ(tail.note_index, 2);
        EXPECT_EQ(tail.note_rendered, 60);
        EXPECT_EQ(tail.level, 100);
    }
}

struct FitCase {
    const char* name;
    bool replaceOthers;
    bool takeLevel;
    bool dropHigher;
    // Start, length and note of each event, and whether it is excluded.
    std::vector<std::tuple<int32, int32, int32, bool>> after;
};

TEST(NoteGroupSteps, FittingTheOtherEvents)
{
    // The rhythm event covers 0 to 240, so a fitted note ending at 600 leaves a tail of 360 from
    // 240, added at the end of the list. The 55 ends at 150, inside the span, and leaves none.
    // Dropping excludes the 64 because it lies above the rhythm event's 62.
    const std::vector<FitCase> cases = {
        {"the others stay as they are, excluded or not", false, false, false,
            {{0, 240, 62, false}, {0, 600, 64, false}, {100, 50, 55, true}, {240, 360, 60, true}}},
        {"dropping the higher ones", false, false, true,
            {{0, 240, 62, false}, {0, 600, 64, true}, {100, 50, 55, true}, {240, 360, 60, true}}},
        {"replacing fits the others and takes their exclusion away", true, false, false,
            {{0, 240, 62, false}, {0, 240, 64, false}, {100, 50, 55, false}, {240, 360, 60, true},
                {240, 360, 64, true}}},
        {"replacing and dropping", true, false, true,
            {{0, 240, 62, false}, {0, 240, 64, true}, {100, 50, 55, false}, {240, 360, 60, true},
                {240, 360, 64, true}}},
    };
    for (const FitCase& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, {{0, 600, 60}, {0, 600, 64}, {100, 50, 55}});
        list.events[2].flags |= NOTE_EXCLUDED;
        FitMatchingEventsToRhythmEvent(
            list, allIndices(list), 60, rhythmEvent(0, 240), c.replaceOthers, c.takeLevel, c.dropHigher);
        std::vector<std::tuple<int32, int32, int32, bool>> after;
        for (const PhraseNoteEvent& e : list.events)
            after.emplace_back(e.start, e.length, e.note_rendered, (e.flags & NOTE_EXCLUDED) != 0);
        EXPECT_EQ(after, c.after) << c.name;
    }
    PhraseNoteList list = MakePhraseList(1920, {{0, 100, 60}, {0, 100, 64}});
    // Calls the step for the other events on its own. Index 0 is among the indices but also named
    // as the one to pass over, so it keeps its level.
    FitOtherEventsToRhythmEvent(list, allIndices(list), 0, rhythmEvent(0, 240), true, false, 62);
    EXPECT_EQ(list.events[0].level, 100) << "the skipped event";
    EXPECT_EQ(list.events[1].level, 50) << "the rhythm event's level";
}

TEST(NoteGroupSteps, FittingOntoARhythmEventEndingBeforeTheFirstTick)
{
    // The rhythm event ends further before the events than a length reaches back: each event
    // hands over one tail from the first tick and keeps nothing, however often it is fitted
    // (two notes of the chosen pitch fit the others twice).
    PhraseNoteList list = MakePhraseList(1920, {{1000, 10, 60}, {1001, 10, 60}, {1002, 10, 62}});
    // The end, INT32_MIN - 100, is not an int32 value, and the distance from there to tick 1010 is
    // beyond INT32_MAX, so a tail's start and length both have to be held to the range.
    FitMatchingEventsToRhythmEvent(list, allIndices(list), 60, rhythmEvent(INT32_MIN, -100), true, false, false);
    std::vector<std::tuple<int32, int32, int32, bool>> after;
    for (const PhraseNoteEvent& e : list.events)
        after.emplace_back(e.start, e.length, e.note_rendered, (e.flags & NOTE_EXCLUDED) != 0);
    // Three emptied notes, then three tails: fitting a note that already has length 0 must not add
    // another tail. The emptied notes carry the rhythm event's 62, while the tails keep 60, 60 and
    // 62.
    const std::vector<std::tuple<int32, int32, int32, bool>> expected = {{INT32_MIN, 0, 62, false},
        {INT32_MIN, 0, 62, false}, {INT32_MIN, 0, 62, false}, {INT32_MIN, INT32_MAX, 60, true},
        {INT32_MIN, INT32_MAX, 60, true}, {INT32_MIN, INT32_MAX, 62, true}};
    EXPECT_EQ(after, expected);
}

} // namespace
