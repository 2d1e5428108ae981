// Approach notes of a phrase note list: before picked onsets in every mode, and at the end of
// the list towards a target pitch in each kind and mode.
#include "music/notes/PhraseNoteList.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"
#include "music/chords/Scale.h"

namespace {

// Start, length, rendered note and steps of each event.
using Approached = std::vector<std::tuple<int32, int32, int32, int32>>;

// The rendered note and the steps are kept as separate values, so an approach note appears as its
// target's own pitch with a nonzero step count beside it.
Approached approachedOf(const PhraseNoteList& list)
{
    Approached out;
    for (const PhraseNoteEvent& e : list.events)
        out.emplace_back(e.start, e.length, e.note_rendered, e.steps);
    return out;
}

// A state whose first draw is 1.0 in single precision (0.99999999953 exactly), and one
// whose every draw is 0.
rnd_context highDraw()
{
    return rnd_context{0x7FFFFFFF00000000ULL, 0};
}

rnd_context zeroDraw()
{
    return rnd_context{0, 0};
}

// Four notes of 480 that touch and fill the 1920 of the list, so the room for an approach can only
// come out of the note before it. The direction matters because modes 0, 1 and 4 flip their steps
// between rising and falling lines.
PhraseNoteList fourOnsets(bool falling)
{
    const std::vector<int32> notes = falling ? std::vector<int32>{72, 67, 64, 60} : std::vector<int32>{60, 64, 67, 72};
    return MakePhraseList(
        1920, {{0, 480, notes[0]}, {480, 480, notes[1]}, {960, 480, notes[2]}, {1440, 480, notes[3]}});
}

struct ModeCase {
    int32 mode;
    bool falling;
    // The steps of the note furthest before each target, and of the second note of modes 4-7.
    int32 firstSteps;
    int32 secondSteps;
};

TEST(PhraseNoteListApproaches, BeforeEveryPickedOnsetInEachMode)
{
    // Mode 0 approaches from the side the line comes from: rising from 60 to 64 the note lies a
    // step below the target (-1), falling from 72 to 67 a step above it (1). Mode 1 takes the far
    // side. Modes 2 and 6 expect the same steps in both directions, and modes 4 to 7 add two
    // notes, one from each side.
    const std::vector<ModeCase> cases = {
        {0, false, -1, 0},
        {0, true, 1, 0},
        {1, false, 1, 0},
        {1, true, -1, 0},
        {2, false, 1, 0},
        {2, true, 1, 0},
        {3, false, -1, 0},
        {4, false, -1, 1},
        {4, true, 1, -1},
        {5, false, 1, -1},
        {6, false, 1, -1},
        {6, true, 1, -1},
        {7, false, -1, 1},
    };
    for (const ModeCase& c : cases) {
        for (uint64 seed = 1; seed <= 5; ++seed) {
            PhraseNoteList list = fourOnsets(c.falling);
            rnd_context random{seed * 0x9E3779B97F4A7C15ULL, ~seed};
            // Ten repetitions over four onsets, with the same list expected for each seed: the
            // three gaps must each be filled exactly once, whatever order the draws come in.
            list.AddApproachNotes(10, c.mode, 64, &random);
            const bool twoNotes = c.mode >= 4;
            const int32 room = twoNotes ? 128 : 64;
            Approached expected;
            const PhraseNoteList plain = fourOnsets(c.falling);
            for (int32 i = 0; i < 4; ++i) {
                const int32 start = i * 480;
                const int32 note = plain.events[i].note_rendered;
                // The first onset has no note before it to shorten. For i = 1 in mode 4, rising,
                // room is 128: the approach notes start at 352 with step -1 and at 416 with step
                // 1, and the note at 0 keeps 480 - 128 = 352.
                if (i > 0) {
                    expected.emplace_back(start - room, 64, note, c.firstSteps);
                    if (twoNotes)
                        expected.emplace_back(start - 64, 64, note, c.secondSteps);
                }
                // The last onset's gap runs to the end: it is never shortened.
                expected.emplace_back(start, i < 3 ? 480 - room : 480, note, 0);
            }
            EXPECT_EQ(approachedOf(list), expected) << "mode " << c.mode << (c.falling ? " falling" : "") << " seed "
                                                    << seed;
        }
    }
}

TEST(PhraseNoteListApproaches, OnePickOfTwoOnsets)
{
    PhraseNoteList list = MakePhraseList(960, {{0, 480, 60}, {490, 470, 64}});
    // An offset of 10 puts the onset at 490 on grid position 480. The approach is counted back
    // from there, 480 - 64 = 416, so it ends at 480 and not at 490, and the first note is cut to
    // 416.
    list.events[1].offset = 10;
    rnd_context random{3, 4};
    list.AddApproachNotes(1, 2, 64, &random);
    EXPECT_EQ(approachedOf(list), (Approached{{0, 416, 60, 0}, {416, 64, 64, 1}, {490, 470, 64, 0}}));
    EXPECT_EQ(list.events[1].offset, 0) << "the approach starts on the target's grid position";

    PhraseNoteList last = MakePhraseList(960, {{0, 480, 60}, {480, 480, 64}});
    rnd_context high = highDraw();
    last.AddApproachNotes(5, 2, 64, &high);
    EXPECT_EQ(approachedOf(last), (Approached{{0, 480, 60, 0}, {480, 480, 64, 0}}))
        << "the last onset picked: no onset after it to approach, and nothing shortened";
}

TEST(PhraseNoteListApproaches, NothingToApproach)
{
    const Approached before = approachedOf(fourOnsets(false));
    struct Case {
        const char* name;
        int32 repetitions;
        int32 unit;
        int32 length;
    };
    // The onsets lie 480 apart, so a unit of 480 would leave the shortened note a length of 0. A
    // gap equal to the unit therefore counts as too short.
    const std::vector<Case> cases = {
        {"no repetitions", 0, 64, 1920},
        {"a unit of 0", 10, 0, 1920},
        {"a negative unit", 10, -64, 1920},
        {"gaps too short for the unit", 10, 480, 1920},
    };
    for (const Case& c : cases) {
        PhraseNoteList list = fourOnsets(false);
        rnd_context random{1, 2};
        list.AddApproachNotes(c.repetitions, 2, c.unit, &random);
        EXPECT_EQ(approachedOf(list), before) << c.name;
    }
    PhraseNoteList empty(960);
    empty.AddApproachNotes(3, 0, 64, nullptr);
    EXPECT_EQ(empty.CountEvents(), 0);
}

// Start, length, flags, note index, octave, steps and level of each event.
using Ending = std::vector<std::tuple<int32, int32, uint32, int32, int32, int32, int32>>;

Ending endingOf(const PhraseNoteList& list)
{
    Ending out;
    for (const PhraseNoteEvent& e : list.events)
        out.emplace_back(e.start, e.length, e.flags, e.note_index, e.oct, e.steps, e.level);
    return out;
}

// None gets the same state as Zero. It marks the rows of modes 0 and 1, whose expected steps
// follow from where the target lies relative to the last note.
enum class Draw { None, High, Zero };

struct EndingCase {
    int32 kind;
    int32 mode;
    Draw draw;
    int32 target;
    // The approach notes' steps; none when nothing is added.
    std::vector<int32> steps;
};

TEST(PhraseNoteListApproaches, EndingApproachInEachKindAndMode)
{
    const Scale major("Major", 0, nullptr);
    // The last note is 64; 55 and 67 are G, degree 4, an octave apart; 64 is E, degree 2.
    const int32 below = 55;
    const int32 above = 67;
    const int32 equal = 64;
    // In mode 0 the added notes lead from the last note's side: for a target below, steps 2 then 1
    // come down to it. Mode 1 comes from the far side, and both add nothing when the target equals
    // the last note. From mode 2 on the draw picks the side; a single note is 1 for a high draw
    // and -1 for a zero draw, while a pair takes one step on each side, and the zero draw reverses
    // the order the high draw gives.
    const std::vector<EndingCase> cases = {
        {1, 0, Draw::None, below, {1}},
        {1, 0, Draw::None, above, {-1}},
        {1, 0, Draw::None, equal, {}},
        {1, 1, Draw::None, below, {-1}},
        {1, 1, Draw::None, above, {1}},
        {1, 1, Draw::None, equal, {}},
        {1, 2, Draw::High, below, {1}},
        {1, 2, Draw::High, equal, {1}},
        {1, 2, Draw::Zero, above, {-1}},
        {1, 7, Draw::Zero, equal, {-1}},
        {2, 0, Draw::None, below, {2, 1}},
        {2, 0, Draw::None, above, {-2, -1}},
        {2, 0, Draw::None, equal, {}},
        {2, 1, Draw::None, below, {-2, -1}},
        {2, 1, Draw::None, above, {2, 1}},
        {2, 1, Draw::None, equal, {}},
        {2, 2, Draw::High, below, {-1, 1}},
        {2, 2, Draw::High, above, {1, -1}},
        {2, 2, Draw::High, equal, {1, -1}},
        {2, 2, Draw::Zero, below, {1, -1}},
        {2, 2, Draw::Zero, above, {-1, 1}},
        {2, 3, Draw::Zero, equal, {-1, 1}},
    };
    for (const EndingCase& c : cases) {
        PhraseNoteList list = MakePhraseList(1920, {{0, 960, 64}, {960, 960, 64}});
        rnd_context random = c.draw == Draw::High ? highDraw() : zeroDraw();
        const bool sorted = list.AddEndingApproach(c.kind, c.mode, 240, &random, c.target, major);
        EXPECT_FALSE(sorted);
        // Kind is also the number of notes added: kind 1 cuts at 1680 and leaves the last note
        // 720, kind 2 cuts at 1440 and leaves it 480. The cut is expected even in the rows where
        // no note is added.
        const int32 cut = 1920 - 240 * c.kind;
        Ending expected = {{0, 960, NOTE_ABSOLUTE, 64, 0, 0, 100}, {960, cut - 960, NOTE_ABSOLUTE, 64, 0, 0, 100}};
        // The added notes carry the target's degree and octave, with the distance held only in the
        // steps. Counted from middle C at 60, 67 is 60 + 7, degree 4 in octave 0, and 55 is 60 -
        // 12 + 7, the same degree in octave -1.
        const int32 degree = c.target == equal ? 2 : 4;
        const int32 octave = c.target == below ? -1 : 0;
        for (size_t i = 0; i < c.steps.size(); ++i)
            expected.emplace_back(cut + int32(i) * 240, 240, NOTE_SCALE, degree, octave, c.steps[i], 254);
        EXPECT_EQ(endingOf(list), expected) << "kind " << c.kind << " mode " << c.mode << " target " << c.target;
    }
}

TEST(PhraseNoteListApproaches, EndingApproachEdges)
{
    const Scale major("Major", 0, nullptr);
    // The cut falls at 1920 - 240 = 1680, so an event starting at 1800 is removed and not
    // shortened.
    PhraseNoteList lateOnly = MakePhraseList(1920, {{1800, 100, 64}});
    EXPECT_FALSE(lateOnly.AddEndingApproach(1, 2, 240, nullptr, 67, major));
    EXPECT_EQ(lateOnly.CountEvents(), 0) << "no event left after the cut: no last note, nothing added";

    PhraseNoteList list = MakePhraseList(1920, {{0, 1920, 64}});
    EXPECT_FALSE(list.AddEndingApproach(3, 0, 240, nullptr, 67, major));
    EXPECT_FALSE(list.AddEndingApproach(1, 0, 0, nullptr, 67, major));
    EXPECT_EQ(TimesOf(list), (EventTimes{{0, 1920, 64}})) << "other kinds and a unit of 0 add and cut nothing";

    // The note at 960 is stored first but is the last in time. It has to be the one shortened, to
    // 1680 - 960 = 720, with the approach placed after it.
    PhraseNoteList unsorted = MakePhraseList(1920, {{960, 960, 64}, {0, 480, 60}});
    EXPECT_TRUE(unsorted.AddEndingApproach(1, 0, 240, nullptr, 67, major)) << "the result of sorting";
    EXPECT_EQ(TimesOf(unsorted), (EventTimes{{0, 480, 60}, {960, 720, 64}, {1680, 240, 0}}));

    PhraseNoteList octaveUp = MakePhraseList(1920, {{0, 1680, 64}});
    rnd_context random = zeroDraw();
    octaveUp.AddEndingApproach(1, 2, 240, &random, 72, major);
    ASSERT_EQ(octaveUp.CountEvents(), 2);
    EXPECT_EQ(octaveUp.events[1].note_index, 0) << "C, degree 0";
    EXPECT_EQ(octaveUp.events[1].oct, 1) << "an octave above middle C";
    EXPECT_FLOAT_EQ(octaveUp.events[1].expr, 1.0f);
}

} // namespace
