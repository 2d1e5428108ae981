// The variations of a melody segment: what each kind does to a note list, and that a
// segment renders the same notes every time.
#include "music/notes/MelodyVariations.h"

#include <gtest/gtest.h>

#include "MelodyTestSupport.h"
#include "NoteListTestHelpers.h"
#include "music/notes/PhraseNoteEvent.h"

namespace {

using MelodySegment = MelodyEditorSettings::MelodySegment;

} // namespace

// Compares the whole list after one variation, so notes that should stay put are checked along
// with the changed ones.
TEST(MelodyVariations, Kinds)
{
    struct Case {
        const char* name;
        NoteList list;
        // The index the first draw must answer among that many choices (0 choices: any state).
        int32 choices;
        // Read only when choices is above 0. It has to be an answer RandomInt(0, choices) can
        // give, because StateChoosing tries seeds until it sees this index and would otherwise
        // never return.
        int32 chosen;
        void (*apply)(NoteList&, rnd_context*);
        NoteTimes expected;
    };
    // Grace note: the onset at 512 gets a 64-tick note in front, so that note starts at 512 - 64 =
    // 448 and the first one shrinks to 448. Approach notes: two of 128 before the end at 1024
    // start at 768 and 896 and climb 2, 3 towards 4. With count 3 the list only loses 3 * 128 =
    // 384, which leaves 640.
    Case cases[] = {
        {"100 stretches onset 0", MakeNoteList(1024, {{0, 512, 0}, {512, 512, 1}}), 2, 0,
            [](NoteList& notes, rnd_context* state) { ApplyRhythmChange(notes, 1, 0, 0, state); },
            {{0, 768, 0}, {768, 256, 1}}},
        {"100 delays onset 0", MakeNoteList(1024, {{0, 512, 0}, {512, 512, 1}}), 2, 0,
            [](NoteList& notes, rnd_context* state) { ApplyRhythmChange(notes, 1, 1, 0, state); },
            {{256, 256, 0}, {512, 512, 1}}},
        {"100 anticipates onset 1", MakeNoteList(1024, {{0, 512, 0}, {512, 512, 1}}), 2, 0,
            [](NoteList& notes, rnd_context* state) { ApplyRhythmChange(notes, 0, 1, 0, state); },
            {{0, 256, 0}, {256, 768, 1}}},
        {"100 cuts time out of a long onset", MakeNoteList(1024, {{0, 1024, 3}}), 1, 0,
            [](NoteList& notes, rnd_context* state) { ApplyRhythmChange(notes, 0, 0, 0, state); }, {{0, 512, 3}}},
        {"100 cuts nothing from short onsets", MakeNoteList(256, {{0, 128, 0}, {128, 128, 1}}), 0, 0,
            [](NoteList& notes, rnd_context* state) { ApplyRhythmChange(notes, 0, 0, 0, state); },
            {{0, 128, 0}, {128, 128, 1}}},
        {"100 on a 16-tick onset", MakeNoteList(16, {{0, 16, 2}}), 0, 0,
            [](NoteList& notes, rnd_context* state) { ApplyRhythmChange(notes, 1, 0, 0, state); }, {{0, 16, 2}}},
        {"500 merges the shortest pair", MakeNoteList(1024, {{0, 128, 0}, {128, 128, 1}, {256, 768, 4}}), 1, 0,
            [](NoteList& notes, rnd_context* state) {
                MelodySegment segment;
                segment.scale_size = 7;
                ApplyOnsetMerges(segment, notes, 1, state);
            },
            {{0, 256, 0}, {256, 768, 4}}},
        {"500 weighs sizes above 12 by the step mod 12", MakeNoteList(1024, {{0, 128, 13}, {128, 128, 19}, {256, 768, 4}}),
            1, 0,
            [](NoteList& notes, rnd_context* state) {
                // 40 is above 12, so the notes weigh by remainder: 13 mod 12 is 1 and 19 mod 12 is
                // 7. The merged note keeps 19, the second note, where the row above keeps the
                // first.
                MelodySegment segment;
                segment.scale_size = 40;
                ApplyOnsetMerges(segment, notes, 1, state);
            },
            {{0, 256, 19}, {256, 768, 4}}},
        {"600 splits at 512", MakeNoteList(1024, {{0, 1024, 5}}), 1, 0,
            [](NoteList& notes, rnd_context* state) { ApplyNoteSplits(notes, 1, state); },
            {{0, 512, 5}, {512, 512, 5}}},
        {"700 grace note at 448", MakeNoteList(1024, {{0, 512, 0}, {512, 512, 2}}), 1, 0,
            [](NoteList& notes, rnd_context* state) { ApplyGraceNotes(notes, 1, 0, 64, state); },
            {{0, 448, 0}, {448, 64, 1}, {512, 512, 2}}},
        {"800 one approach note", MakeNoteList(1024, {{0, 512, 2}, {512, 384, 6}}), 0, 0,
            [](NoteList& notes, rnd_context*) { ApplyApproachNotes(notes, 4, 1, 128); },
            {{0, 512, 2}, {512, 384, 6}, {896, 128, 5}}},
        {"800 with count 3 only cuts", MakeNoteList(1024, {{0, 1024, 2}}), 0, 0,
            [](NoteList& notes, rnd_context*) { ApplyApproachNotes(notes, 4, 3, 128); }, {{0, 640, 2}}},
        {"800 two notes from below", MakeNoteList(1024, {{0, 768, 1}}), 0, 0,
            [](NoteList& notes, rnd_context*) { ApplyApproachNotes(notes, 4, 2, 128); },
            {{0, 768, 1}, {768, 128, 2}, {896, 128, 3}}},
    };
    for (Case& c : cases) {
        // StateChoosing returns the state as it was before its own trial draw, so the first draw
        // inside apply repeats the chosen index. Rows with 0 choices get a fixed state, and their
        // expected list must not depend on it.
        rnd_context state = c.choices > 0 ? StateChoosing(c.choices, c.chosen) : rnd_context{0x51, 0x77};
        c.apply(c.list, &state);
        EXPECT_EQ(Times(c.list), c.expected) << c.name;
    }
}

// Five shifts over four notes mean at least one note is shifted twice, so repeated shifts have to
// add up, for example to -2, -1, -1, -1. Which notes are drawn doesn't matter: none may rise above
// 0 and the total must be -5.
TEST(MelodyVariations, NoteShiftsDownByOne)
{
    NoteList notes = MakeNoteList(1024, {{0, 256, 0}, {256, 256, 0}, {512, 256, 0}, {768, 256, 0}});
    rnd_context state{0x1234, 0x4321};
    // The 1 and 0 admit downward shifts only; the 400 row of IndexDrawsAtTheirUpperBound passes 0
    // and 1 and gets an upward one.
    ApplyNoteShifts(notes, 5, 1, 0, &state);
    int32 sum = 0;
    for (const NoteList::Note& note : notes.notes) {
        EXPECT_LE(note.note, 0);
        sum += note.note;
    }
    EXPECT_EQ(sum, -5);
}

TEST(MelodyVariations, SegmentRendersTwiceAlike)
{
    MelodyEditorSettings settings;
    settings.motives.Add(new MelodyEditorSettings::Motive(new NoteList(MakeNoteList(2048,
        {{0, 512, 0}, {512, 256, 2}, {768, 256, 4}, {1024, 1024, 1}}))));
    for (int32 i = 0; i < 2; i++)
        settings.segments.Add(new MelodySegment);
    settings.segments.ItemAt(0)->length = 2048;
    for (MelodySegment* segment : settings.segments) {
        segment->AddVariation(100, 1, 0, 0, 0, 0);
        segment->AddVariation(400, 2, 2, 1, 0, 0);
        segment->AddVariation(500, 1, 0, 0, 0, 0);
        segment->AddVariation(600, 2, 0, 0, 0, 0);
        segment->AddVariation(700, 1, 0, 64, 0, 0);
        segment->AddVariation(800, 2, 128, 0, 0, 0);
    }
    TArray<PhraseNoteEvent> first;
    TArray<PhraseNoteEvent> second;
    // Both calls use the same settings object, so random state carried over from one render to the
    // next would show up as a difference.
    settings.GenerateMotive(first, -1);
    // Holds the times by value and is taken before the second call, which may replace the rendered
    // list this reads from.
    const NoteTimes rendered = Times(*settings.rendered_segments.ItemAt(0));
    settings.GenerateMotive(second, -1);
    EXPECT_EQ(Times(*settings.rendered_segments.ItemAt(0)), rendered);
    ASSERT_EQ(first.Count(), second.Count());
    for (int32 i = 0; i < first.Count(); i++) {
        EXPECT_EQ(first[i].start, second[i].start);
        EXPECT_EQ(first[i].length, second[i].length);
        EXPECT_EQ(first[i].note_index, second[i].note_index);
    }
}

TEST(MelodyVariations, IndexDrawsAtTheirUpperBound)
{
    // The next draw of this state is 1.0, so RandomInt(a, b) answers b: every index stays in
    // its list.
    const rnd_context top = kTopDrawState;
    {
        // Draws from a copy because a draw advances the state it is given. If this premise fails
        // the test ends, as the cases below would no longer reach the upper bound.
        rnd_context probe = top;
        ASSERT_EQ(RandomInt(0, 4, &probe), 4);
    }
    struct Case {
        const char* name;
        NoteList list;
        void (*apply)(NoteList&, rnd_context*);
        NoteTimes expected;
    };
    // Two pairs tie at 128 + 128 = 256 in the 500 row, and the later one, at 768, is merged. In
    // the 700 row the onset at 1024 is no candidate, so the one at 512 is cut to 448 and the grace
    // note fills 960 to 1024. The last onset of the 100 row already reaches the end at 1024, and
    // the list stays as it was.
    Case cases[] = {
        {"400 shifts the last note", MakeNoteList(1024, {{0, 512, 0}, {512, 512, 0}}),
            [](NoteList& notes, rnd_context* state) { ApplyNoteShifts(notes, 1, 0, 1, state); },
            {{0, 512, 0}, {512, 512, 1}}},
        {"100 stretches the last onset", MakeNoteList(1024, {{0, 512, 0}, {512, 256, 1}, {768, 256, 2}}),
            [](NoteList& notes, rnd_context* state) { ApplyRhythmChange(notes, 1, 0, 0, state); },
            {{0, 512, 0}, {512, 256, 1}, {768, 256, 2}}},
        {"500 merges the last shortest pair", MakeNoteList(1024, {{0, 128, 0}, {128, 128, 1}, {256, 512, 4},
                                                             {768, 128, 4}, {896, 128, 1}}),
            [](NoteList& notes, rnd_context* state) {
                MelodySegment segment;
                ApplyOnsetMerges(segment, notes, 1, state);
            },
            {{0, 128, 0}, {128, 128, 1}, {256, 512, 4}, {768, 256, 4}}},
        {"600 splits the last long onset", MakeNoteList(1024, {{0, 512, 0}, {512, 512, 1}}),
            [](NoteList& notes, rnd_context* state) { ApplyNoteSplits(notes, 1, state); },
            {{0, 512, 0}, {512, 256, 1}, {768, 256, 1}}},
        {"700 never takes the last long onset", MakeNoteList(1536, {{0, 512, 0}, {512, 512, 2}, {1024, 512, 4}}),
            [](NoteList& notes, rnd_context* state) { ApplyGraceNotes(notes, 1, 2, 64, state); },
            {{0, 512, 0}, {512, 448, 2}, {960, 64, 5}, {1024, 512, 4}}},
    };
    for (Case& c : cases) {
        rnd_context state = top;
        c.apply(c.list, &state);
        EXPECT_EQ(Times(c.list), c.expected) << c.name;
    }
}
