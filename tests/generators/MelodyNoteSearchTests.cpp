// The melody note search: candidates of the next note, the after-leap rule, the approach to a
// distant target, repetitions, the fallback without intervals, searches that cannot finish (and
// the note range of what they leave) or run long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "music/chords/Scale.h"
#include "music/generators/bodies/MelodyNoteSearch.h"

namespace {

// Semitones upward; 6, 10 and 11 are left out, so a melody that keeps to these lists makes no such
// step. kDown is the same list negated.
const std::vector<int16> kUp{1, 2, 3, 4, 5, 7, 8, 9, 12};
const std::vector<int16> kDown{-1, -2, -3, -4, -5, -7, -8, -9, -12};
const std::vector<int16> kCMajor{0, 2, 4, 5, 7, 9, 11};

// In a fixed slot the candidates are full note numbers, whereas in the slots of classSlot they are
// pitch classes from 0 to 11 that fit in any octave.
MelodyNoteSlot fixedSlot(int16 note)
{
    MelodyNoteSlot slot;
    slot.fixed = true;
    slot.candidates = {note};
    return slot;
}

// An empty list makes a slot that no note can fill, which the tests use to force a failure at a
// known place.
MelodyNoteSlot classSlot(std::vector<int16> classes)
{
    MelodyNoteSlot slot;
    slot.candidates = std::move(classes);
    return slot;
}

// Both bounds belong to the range. The fields not set here keep their defaults, so a test that
// depends on repetition or the after-leap rule sets it itself.
MelodySearchOptions options(int32 lowest, int32 highest)
{
    MelodySearchOptions o;
    o.upIntervals = kUp;
    o.downIntervals = kDown;
    o.lowest = lowest;
    o.highest = highest;
    return o;
}

// Slots without a note are skipped, so the result can be shorter than the slots. An index into it
// names the same slot only when the sizes agree, or when the gaps come after it.
std::vector<int16> currentNotes(const std::vector<MelodyNoteSlot>& slots)
{
    std::vector<int16> notes;
    for (const MelodyNoteSlot& slot : slots) {
        if (slot.HasNote())
            notes.push_back(slot.CurrentNote());
    }
    return notes;
}

// The search overwrites a working entry with kUsedCandidate once it is used up, so finding the
// mark shows that the slot has spent at least one candidate.
bool usesAnEntry(const MelodyNoteSlot& slot)
{
    return std::find(slot.working.begin(), slot.working.end(), kUsedCandidate) != slot.working.end();
}

} // namespace

TEST(MelodyNoteSearch, NextCandidatesAreNearestFirstUpBeforeDownAndBelowTheCeiling)
{
    struct Case {
        const char* what;
        int32 ceiling;
        std::vector<int16> up;
        std::vector<int16> down;
        std::vector<int16> expected;
    };
    // From 60 the classes 7 and 5 give 65 (+5), 55 (-5), 67 (+7) and 53 (-7), sorted by distance
    // with up first on a tie. A ceiling of 66 removes only 67, and 0 means no ceiling. The
    // fallback goes class by class instead, the lower octave first: 55 and 67 for G, then 53 and
    // 65 for F.
    const std::vector<Case> cases = {
        {"all intervals", 0, kUp, kDown, {65, 55, 67, 53}},
        {"a ceiling at 66", 66, kUp, kDown, {65, 55, 53}},
        {"down only", 0, {}, kDown, {55, 53}},
        // Without an interval that reaches them: the candidates within 11 semitones, ceiling or not.
        {"no intervals", 0, {}, {}, {55, 67, 53, 65}},
        {"no intervals under a ceiling", 61, {}, {}, {55, 67, 53, 65}},
    };
    for (const Case& c : cases) {
        MelodyNoteSlot next = classSlot({7, 5});
        // The range is wide enough to cut none of the expected notes, so the intervals and the
        // ceiling alone decide.
        MelodySearchOptions o = options(36, 84);
        o.upIntervals = c.up;
        o.downIntervals = c.down;
        CollectNextNoteCandidates(next, 60, c.ceiling, o);
        EXPECT_EQ(next.working, c.expected) << c.what;
    }
    // A fixed slot falls back to its own notes within reach and range.
    MelodyNoteSlot fixed = fixedSlot(70);
    MelodySearchOptions none = options(36, 84);
    none.upIntervals = {};
    none.downIntervals = {};
    // 70 lies 10 above 60 and is kept. From 58 it lies 12 away, past the limit of 11, and the
    // second call must also clear what this one left in working.
    CollectNextNoteCandidates(fixed, 60, 0, none);
    EXPECT_EQ(fixed.working, std::vector<int16>{70});
    CollectNextNoteCandidates(fixed, 58, 0, none);
    EXPECT_TRUE(fixed.working.empty());
}

TEST(MelodyNoteSearch, OneFixedSlotInRangeSucceedsAndOutOfRangeFails)
{
    for (int16 note : {int16(48), int16(60), int16(72)}) {
        std::vector<MelodyNoteSlot> slots{fixedSlot(note)};
        rnd_context random{1, 2};
        // The upper bound is enough to tell, as each of the three notes lies above 43.
        const bool inRange = note <= 65;
        EXPECT_EQ(FindMelodyNotes(slots, options(43, 65), random), inRange) << note;
        // A failed search has to leave the slot without a note, not with the rejected one.
        EXPECT_EQ(currentNotes(slots), inRange ? std::vector<int16>{note} : std::vector<int16>{}) << note;
    }
}

TEST(MelodyNoteSearch, WithoutIntervalsEveryNoteStaysWithinElevenSemitones)
{
    for (uint64 seed = 1; seed <= 30; seed++) {
        std::vector<MelodyNoteSlot> slots{fixedSlot(60)};
        // Chord classes and the whole scale alternate, so the fallback has to serve both narrow
        // and wide choices.
        for (int32 i = 0; i < 15; i++)
            slots.push_back(classSlot(i % 2 == 0 ? std::vector<int16>{0, 4, 7} : kCMajor));
        MelodySearchOptions o = options(43, 79);
        o.upIntervals = {};
        o.downIntervals = {};
        rnd_context random{seed, seed * 3};
        ASSERT_TRUE(FindMelodyNotes(slots, o, random)) << seed;
        const std::vector<int16> notes = currentNotes(slots);
        for (size_t i = 1; i < notes.size(); i++) {
            EXPECT_LE(std::abs(notes[i] - notes[i - 1]), 11) << seed << " at " << i;
            // The note must also belong to its own slot's classes; staying within reach alone
            // would not show that the fallback respects them.
            const std::vector<int16>& classes = slots[i].candidates;
            EXPECT_NE(std::find(classes.begin(), classes.end(), notes[i] % 12), classes.end());
        }
    }
}

TEST(MelodyNoteSearch, AfterALeapDownRuleZeroFailsAStepOfFourAndBacktracks)
{
    // From 72 the second note is 65 (a leap down) or 70 (a step); the third, A, lies 4 above 65
    // (too far for "step in the opposite direction") and a step below 70.
    int32 backtracked = 0;
    for (uint64 seed = 1; seed <= 40; seed++) {
        std::vector<MelodyNoteSlot> slots{fixedSlot(72), classSlot({5, 10}), classSlot({9})};
        // The range of one octave leaves one note for each class: 65 for F, 70 for B flat and 69
        // for A. With so few notes the only valid melody is 72, 70, 69.
        MelodySearchOptions o = options(60, 72);
        o.afterLeapRule = 0;
        o.stepProportion = 0.0f;
        rnd_context random{seed, seed + 11};
        ASSERT_TRUE(FindMelodyNotes(slots, o, random)) << seed;
        EXPECT_EQ(currentNotes(slots), (std::vector<int16>{72, 70, 69})) << seed;
        // The order of tried tells which way the search went. A seed that began with 65 must have
        // come back for 70; a seed that began with 70 had nothing to undo.
        if (slots[1].tried.front() == 65) {
            EXPECT_EQ(slots[1].tried, (std::vector<int16>{65, 70}));
            backtracked++;
        }
    }
    // Without this the test could pass with no seed ever taking the wrong way first, and
    // backtracking would go unchecked.
    EXPECT_GT(backtracked, 0);
}

TEST(MelodyNoteSearch, ATargetTwelveSemitonesPerSlotAwayTakesTheHighestAndDropsTheRest)
{
    for (uint64 seed = 1; seed <= 20; seed++) {
        // From 48, with two slots after the second one, the target 72 lies 12 semitones a slot away.
        std::vector<MelodyNoteSlot> slots{fixedSlot(48), classSlot(kCMajor), classSlot({0}), fixedSlot(72)};
        rnd_context random{seed, 5};
        ASSERT_TRUE(FindMelodyNotes(slots, options(36, 84), random));
        // The distance is 72 - 48 = 24 over two slots, and 12 is the largest interval in kUp, so
        // the second note has to be 60 and the third 72.
        EXPECT_EQ(currentNotes(slots), (std::vector<int16>{48, 60, 72, 72}));
        EXPECT_EQ(slots[1].tried, std::vector<int16>{60});
        // The lower candidates are dropped, not kept for later, since none of them could still
        // reach the target in time.
        EXPECT_EQ(slots[1].remaining, 0);
        EXPECT_TRUE(std::all_of(slots[1].working.begin(), slots[1].working.end(),
            [](int16 c) { return c == kUsedCandidate; }));
    }
}

TEST(MelodyNoteSearch, ARepetitionMarksNoCandidateAndEachCountsAsATry)
{
    for (float repetition : {1.0f, 0.0f}) {
        // The third note has no candidate, so the second is tried over and over; without a
        // candidate it closes nothing in the partial melody.
        std::vector<MelodyNoteSlot> slots{fixedSlot(60), classSlot({0, 4, 7}), classSlot({})};
        // 60 is class 0 and so a chord note, which lets the repetition pass the chord check that
        // chordRepetition turns on.
        slots[1].chordClasses = {0, 4, 7};
        MelodySearchOptions o = options(48, 72);
        o.repetition = repetition;
        o.chordRepetition = true;
        rnd_context random{9, 9};
        // With full repetition the second slot never runs out of candidates, so the search can end
        // only because each repetition counts as a try.
        EXPECT_FALSE(FindMelodyNotes(slots, o, random));
        if (repetition == 1.0f) {
            EXPECT_FALSE(usesAnEntry(slots[1]));
            // The partial melody keeps the first two notes; the third slot has no class to close
            // with and stays empty.
            EXPECT_EQ(currentNotes(slots), (std::vector<int16>{60, 60}));
        } else {
            EXPECT_TRUE(usesAnEntry(slots[1]));
        }
    }
}

TEST(MelodyNoteSearch, ARepetitionOfANoteOutsideTheChordIsNotTaken)
{
    for (uint64 seed = 1; seed <= 20; seed++) {
        // D is among the classes of the second slot, so its candidates do not rule out 62. The
        // chord check refuses the repetition, and no interval in the lists is 0, so 62 cannot come
        // back as an ordinary choice either.
        std::vector<MelodyNoteSlot> slots{fixedSlot(62), classSlot(kCMajor)};
        slots[1].chordClasses = {0, 4, 7};
        MelodySearchOptions o = options(48, 72);
        o.repetition = 1.0f;
        o.chordRepetition = true;
        rnd_context random{seed, 1};
        ASSERT_TRUE(FindMelodyNotes(slots, o, random));
        EXPECT_NE(slots[1].CurrentNote(), 62) << seed;
    }
}

TEST(MelodyNoteSearch, AnUnreachableTargetEndsWithTheBestPartialMelody)
{
    std::vector<MelodyNoteSlot> slots{fixedSlot(60)};
    for (int32 i = 0; i < 58; i++)
        slots.push_back(classSlot(kCMajor));
    // 120 lies far above the highest note, 72, so no path through the 58 slots between can end the
    // search with success.
    slots.push_back(fixedSlot(120));
    rnd_context random{3, 4};
    EXPECT_FALSE(FindMelodyNotes(slots, options(48, 72), random));
    const std::vector<int16> notes = currentNotes(slots);
    // Although the search failed, each slot holds a note. The fixed target is written as it
    // stands, outside the range, unlike a class slot, which closes only with a note inside it.
    ASSERT_EQ(notes.size(), slots.size());
    EXPECT_EQ(notes.front(), 60);
    // The melody up to the slot before the target, closed by the target itself.
    EXPECT_EQ(notes.back(), 120);
    for (size_t i = 0; i + 1 < notes.size(); i++)
        EXPECT_TRUE(notes[i] >= 48 && notes[i] <= 72) << i;
}

TEST(MelodyNoteSearch, APartialMelodyClosesOnlyInsideTheNoteRange)
{
    struct Case {
        const char* what;
        int32 lowest;
        int32 highest;
        std::vector<int16> classes;
        std::vector<int16> notes;
    };
    // In the third case the nearest C notes are 120, just below the range, and 132, beyond the top
    // of the notes, so the last slot stays empty there too.
    const std::vector<Case> cases{
        // B lies an octave below and above the range only: the melody closes with nothing.
        {"no octave of the class inside the range", 60, 64, {11}, {60, 60}},
        {"the range at the bottom of the notes", 0, 5, {11}, {0, 0}},
        {"the range at the top of the notes", 122, 127, {0}, {127, 127}},
        // Of B at 59 and 71 only 71 lies in the range.
        {"the nearest octave inside the range", 60, 71, {11}, {60, 60, 71}},
    };
    for (const Case& c : cases) {
        // The second note must repeat the first, and the third has no interval to reach it.
        const int16 first = int16(c.highest == 127 ? 127 : c.lowest);
        std::vector<MelodyNoteSlot> slots{fixedSlot(first), fixedSlot(first), classSlot(c.classes)};
        MelodySearchOptions o = options(c.lowest, c.highest);
        o.upIntervals = {};
        o.downIntervals = {};
        rnd_context random{5, 6};
        const bool found = FindMelodyNotes(slots, o, random);
        const std::vector<int16> notes = currentNotes(slots);
        EXPECT_EQ(notes, c.notes) << c.what;
        // The result is checked only when a slot stayed empty. In the last case 71 lies 11 above
        // 60 and fills the third slot, so nothing is asked of the result there.
        if (notes.size() < slots.size())
            EXPECT_FALSE(found) << c.what;
        for (int16 note : notes)
            EXPECT_TRUE(note >= c.lowest && note <= c.highest) << c.what << ": " << note;
    }
}

TEST(MelodyNoteSearch, AFailureAtTheSecondSlotLeavesNoNote)
{
    // 61 is one above the highest note, so the search stops before the empty third slot matters. A
    // melody of the first note alone is not kept as a partial one: even 60 is gone.
    std::vector<MelodyNoteSlot> slots{fixedSlot(60), fixedSlot(61), classSlot({})};
    rnd_context random{1, 1};
    MelodySearchOptions o = options(48, 60);
    EXPECT_FALSE(FindMelodyNotes(slots, o, random));
    EXPECT_TRUE(currentNotes(slots).empty());
}

TEST(MelodyNoteSearch, FiveThousandSlotsFinishByAllowedIntervalsInRange)
{
    std::vector<MelodyNoteSlot> slots{fixedSlot(60)};
    for (int32 i = 0; i < 4998; i++)
        slots.push_back(classSlot(i % 4 == 0 ? std::vector<int16>{0, 4, 7} : kCMajor));
    slots.push_back(fixedSlot(64));
    // The options hold only a pointer to the scale, so it has to outlive the search.
    const Scale cMajor("Major", 0, nullptr);
    MelodySearchOptions o = options(43, 79);
    o.repetition = 0.1f;
    o.expectedMovement = 0.5f;
    o.afterLeapRule = 1;
    o.scale = &cMajor;
    rnd_context random{77, 78};
    ASSERT_TRUE(FindMelodyNotes(slots, o, random));
    const std::vector<int16> notes = currentNotes(slots);
    // Equal sizes mean that no slot was skipped, so the index i below is also the index of the
    // slot.
    ASSERT_EQ(notes.size(), slots.size());
    EXPECT_EQ(notes.back(), 64);
    // 0 stands for a repeated note; the others are the sizes of kUp and kDown.
    const std::vector<int16> sizes{0, 1, 2, 3, 4, 5, 7, 8, 9, 12};
    for (size_t i = 1; i < notes.size(); i++) {
        ASSERT_TRUE(notes[i] >= 43 && notes[i] <= 79) << i;
        const int16 step = int16(std::abs(notes[i] - notes[i - 1]));
        // Sizes 6, 10 and 11 pass through the second condition, as the fallback may produce them.
        // An octave passes only through the list, and 13 or more fails.
        ASSERT_TRUE(std::find(sizes.begin(), sizes.end(), step) != sizes.end() || step <= 11) << i;
    }
}
