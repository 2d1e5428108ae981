// Transposing a phrase's harmony: chords by inversions and octaves, scales by steps, the search
// for the next voicing, and a placed phrase's articulation fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/phrases/ChordTransposition.h"
#include "music/phrases/PhraseInstance.h"

namespace {

using Notes = std::vector<int16>;

// Checks tables of chord and scale transpositions against exact notes, then the articulation
// fields of a placed phrase. For chords in modes 1 and 2 the amount sets a target and is not a
// plain shift: upwards, the lowest note jumps by octaves until the lowest one reaches its old
// pitch plus the amount, and downwards the highest falls likewise. The step searches rest on the
// same rule, as they look for the next amount at which the notes change. The transpositions work
// in place, so the tests hand them copies.
const Notes kTriad = {60, 64, 67};
const Notes kMajorIntervals = {0, 2, 4, 5, 7, 9, 11};

// Takes the notes by value, so kTriad and the case tables stay unchanged while the copy is
// rewritten.
Notes byMode(int32 mode, int32 amount, Notes notes, bool skip = false)
{
    TransposeChordNotesByMode(mode, amount, int32(notes.size()), notes.data(), skip);
    return notes;
}

} // namespace

TEST(ChordTransposition, ByModeMovesByInversionsOrOctaves)
{
    struct Case {
        const char* what;
        int32 mode;
        int32 amount;
        Notes notes;
        Notes expected;
        bool skip = false;
    };
    // With amount 5 the triad's target is 60 + 5 = 65: 60 goes to 72, then 64 to 76, and 67 is
    // high enough. For {60, 72} and amount 1 the lowest must clear the highest, so 60 passes 72
    // and lands on 84. The huge amount is limited: both notes rise 86 octaves and stop.
    const std::vector<Case> cases = {
        {"two inversions up, array order kept", 1, 5, kTriad, {72, 76, 67}},
        {"mode 2 sorts afterwards", 2, 5, kTriad, {67, 72, 76}},
        {"mode 3 rounds 5 to no octave", 3, 5, kTriad, kTriad},
        {"mode 3 rounds 6 to an octave", 3, 6, kTriad, {72, 76, 79}},
        {"mode 3 rounds -6 to an octave down", 3, -6, kTriad, {48, 52, 55}},
        {"one inversion down", 1, -1, kTriad, {60, 64, 55}},
        {"mode 0 leaves the notes", 0, 5, kTriad, kTriad},
        {"amount 0 leaves the notes", 1, 0, kTriad, kTriad},
        {"a guitar chord is never re-voiced", 1, 5, kTriad, kTriad, true},
        {"a one-note chord moves by octaves up", 1, 5, {60}, {72}},
        {"a one-note chord moves by octaves down", 2, -13, {60}, {36}},
        {"equal notes move together and end", 1, 13, {60, 60}, {84, 84}},
        {"an octave apart: strictly above the highest", 1, 1, {60, 72}, {84, 72}},
        {"a huge amount ends", 2, 2000000000, {60, 72}, {1092, 1104}},
        {"an empty chord", 1, 5, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(byMode(c.mode, c.amount, c.notes, c.skip), c.expected) << c.what;
    }
}

TEST(ChordTransposition, ByInversionTakesTheBassAlong)
{
    struct Case {
        const char* what;
        int32 mode;
        int32 amount;
        Notes notes;
        int16 bass;
        Notes expected;
        int16 expectedBass;
    };
    // The bass climbs by octaves too: 48 goes to 60 and then 72 to reach 65. Bass 49 with amount 1
    // reaches its target at 61, but the chord's highest note is 67 at that inversion, so it rises
    // again to 73. Here an inverted note may equal the highest, which is why {60, 72} gives {72,
    // 72} and not {84, 72}.
    const std::vector<Case> cases = {
        {"two inversions up, the bass to the target", 1, 5, kTriad, 48, {72, 76, 67}, 72},
        {"mode 2 sorts", 2, 5, kTriad, 48, {67, 72, 76}, 72},
        {"mode 3 has no octave case here", 3, 5, kTriad, 48, {72, 76, 67}, 72},
        {"down: a bass below the target stays", 1, -1, kTriad, 48, {60, 64, 55}, 48},
        {"down: a bass above the target follows", 1, -1, kTriad, 70, {60, 64, 55}, 58},
        {"equal to the highest is enough", 1, 1, {60, 72}, 36, {72, 72}, 72},
        {"a bass below the last inversion's highest rises past it", 1, 1, {60, 64, 67}, 49, {72, 64, 67}, 73},
        {"a one-note chord moves by octaves", 1, 5, {60}, 48, {72}, 72},
        {"a one-note chord down", 1, -5, {60}, 48, {48}, 48},
        {"amount 0", 1, 0, kTriad, 48, kTriad, 48},
        {"mode 0", 0, 5, kTriad, 48, kTriad, 48},
        {"an empty chord leaves the bass", 1, 5, {}, 48, {}, 48},
    };
    for (const Case& c : cases) {
        Notes notes = c.notes;
        int16 bass = c.bass;
        TransposeByInversion(c.amount, c.mode, int32(notes.size()), notes.data(), &bass);
        EXPECT_EQ(notes, c.expected) << c.what;
        EXPECT_EQ(bass, c.expectedBass) << c.what;
    }
    Notes notes = kTriad;
    // The bass pointer is optional; the notes come out as in the first row.
    TransposeByInversion(5, 1, 3, notes.data(), nullptr);
    EXPECT_EQ(notes, (Notes {72, 76, 67})) << "without a bass";
}

TEST(ChordTransposition, ScaleIntervalsMoveByScaleSteps)
{
    struct Case {
        const char* what;
        int32 mode;
        int32 amount;
        Notes intervals;
        Notes expected;
    };
    // Mode 1 treats every interval by itself and rounds down to the scale: with amount 1, 4 + 1 =
    // 5 is a scale note, while 2 + 1 = 3 falls back to 2. Mode 2 shifts the whole row by one count
    // of steps, so for amount 2 the 0 leaves and 12 joins. The amount 228 is 19 octaves, or 19 * 7
    // = 133 steps, more than a signed byte holds.
    const std::vector<Case> cases = {
        {"mode 2: one step above the root", 2, 2, kMajorIntervals, {2, 4, 5, 7, 9, 11, 12}},
        {"mode 2: one step below the root", 2, -1, kMajorIntervals, {-1, 0, 2, 4, 5, 7, 9}},
        {"mode 3: 1 rounds away from zero to an octave", 3, 1, kMajorIntervals, {12, 14, 16, 17, 19, 21, 23}},
        {"mode 3: -13 to two octaves down", 3, -13, kMajorIntervals, {-24, -22, -20, -19, -17, -15, -13}},
        {"mode 1: each note by the steps above itself", 1, 1, kMajorIntervals, {0, 2, 5, 5, 7, 9, 12}},
        {"mode 0 leaves them", 0, 2, kMajorIntervals, kMajorIntervals},
        {"amount 0 leaves them", 2, 0, kMajorIntervals, kMajorIntervals},
        {"a scale without intervals", 2, 2, {}, {}},
        {"past 127 steps the count holds", 2, 228, kMajorIntervals, {228, 230, 232, 233, 235, 237, 239}},
    };
    for (const Case& c : cases) {
        Notes intervals = c.intervals;
        TransposeScaleIntervals(c.mode, c.amount, int32(intervals.size()), intervals.data());
        EXPECT_EQ(intervals, c.expected) << c.what;
    }
}

TEST(ChordTransposition, NextAndPreviousStepsOfATriad)
{
    const BasicChord triad("tmp");
    const Scale major("Major", 0, nullptr);
    struct Case {
        int32 mode;
        int32 direction;
        std::vector<int32> sequence;
    };
    // Upwards from 60, 64, 67 the notes change at 1, 5 and 8, one above each note's distance from
    // 60; 13 and 17 repeat the first two an octave higher. Downwards the count starts at the
    // highest note: -4 is the first amount whose target, 67 - 4 = 63, lies below 64.
    const std::vector<Case> cases = {
        {1, 1, {0, 1, 5, 8, 13, 17}},
        {2, 1, {0, 1, 5, 8, 13, 17}},
        {3, 1, {0, 12, 24, 36}},
        {1, -1, {0, -1, -4, -8, -13, -16}},
        {2, -1, {0, -1, -4, -8, -13, -16}},
        {3, -1, {12, 0, -12}},
    };
    for (const Case& c : cases) {
        for (size_t i = 1; i < c.sequence.size(); ++i) {
            const int32 step = c.direction > 0 ? NextTransposeStep(c.sequence[i - 1], c.mode, false, &triad, &major)
                                               : PreviousTransposeStep(c.sequence[i - 1], c.mode, false, &triad, &major);
            EXPECT_EQ(step, c.sequence[i]) << "mode " << c.mode << " from " << c.sequence[i - 1];
        }
    }
    EXPECT_EQ(NextTransposeStep(12, 3, false, nullptr, nullptr), 24) << "mode 3 looks at nothing";
    EXPECT_EQ(NextTransposeStep(0, 1, false, nullptr, &major), 1) << "no chord: the major triad";
    EXPECT_EQ(NextTransposeStep(0, 0, false, &triad, &major), 0);
    EXPECT_EQ(NextTransposeStep(0, 1, true, &triad, &major), 0) << "skip";
    // A missing scale ends the search, while a missing chord was replaced above.
    EXPECT_EQ(NextTransposeStep(0, 1, false, &triad, nullptr), 0) << "no scale";
    BasicChord empty;
    empty.noteCount = 0;
    EXPECT_EQ(PreviousTransposeStep(0, 1, false, &empty, &major), 0) << "no notes";
    // A result of 0 has two meanings: a real step, as from 12 downwards in mode 3, or no further
    // change, as here.
    EXPECT_EQ(NextTransposeStep(kMaxTransposeAmount, 1, false, &triad, &major), 0) << "nothing changes: it ends";
}

TEST(ChordTransposition, ArticulationFieldsAndClearing)
{
    PhraseInstance phrase(nullptr);
    phrase.SetControllerSet(3);
    phrase.SetArticulationGroup(4);
    phrase.SetArticulation(7, 0x01020304);
    EXPECT_EQ(phrase.GetControllerSet(), 3);
    EXPECT_EQ(phrase.GetArticulationGroup(), 4);
    EXPECT_EQ(phrase.GetArticulationId(), 7);
    EXPECT_EQ(phrase.GetArticulationBytes(), 0x01020304u);

    // Every field that clearing resets starts with a value other than its reset value, so an
    // untouched field would show.
    PhraseNoteEvent marked(0, 64, 60, 100);
    marked.articulation_bytes = 0x11;
    marked.articulation_id = 2;
    marked.controller_set = 3;
    marked.articulation_group = 4;
    phrase.def.notes.AppendEvent(marked);
    phrase.baseNotes.AppendEvent(marked);
    phrase.workingNotes.AppendEvent(marked);
    phrase.ClearArticulations();
    for (const PhraseNoteList* list : {&phrase.def.notes, &phrase.baseNotes}) {
        const PhraseNoteEvent& event = list->events[0];
        EXPECT_EQ(event.articulation_bytes, -1);
        EXPECT_EQ(event.articulation_id, 0);
        EXPECT_EQ(event.controller_set, 0);
        EXPECT_EQ(event.articulation_group, 0);
    }
    EXPECT_EQ(phrase.workingNotes.events[0].articulation_id, 2) << "what is rendered is rendered again";
    EXPECT_EQ(phrase.GetArticulationId(), 7) << "the instance's own fields stay";
}
