// The pitch variations: "Transpose" on a placed phrase and over a track, "Limit Note Range" over
// a track.
#include <gtest/gtest.h>

#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/phrases/variations/PitchVariations.h"

namespace {

// The slot follows a curve holding the value over the first bars.
void Automate(PhraseController& controller, int32 slot, float value)
{
    // Clearing first leaves just the two equal points, so the slot reads the same value anywhere
    // from tick 0 to 4096.
    PhraseControllerParam& param = controller.params[slot];
    param.SetAutomated(true);
    param.curve.Clear();
    param.curve.InsertPoint(0, value, 1.0f, 0, false);
    param.curve.InsertPoint(4096, value, 1.0f, 0, false);
}

} // namespace

// Transposing a single phrase changes the notes' descriptions (semi, oct, steps) and records the
// change in the phrase's noteDetailOffsets.
TEST(TransposeVariation, AddsToEveryNotesDescription)
{
    struct Case {
        const char* what;
        float semitones;
        float octaves;
        float steps;
        bool automated;
        int8 startSemi;
        int8 wantSemi;
        int8 wantOct;
        int8 wantSteps;
    };
    // Flooring goes towards lower pitches, not towards zero, so -2.3 becomes -3 and not -2. In the
    // last case 120 + 36 is 156, which an int8 holds as 156 - 256 = -100.
    const std::vector<Case> cases = {
        {"+3 semitones and -1 octave", 3, -1, 0, false, 0, 3, -1, 0},
        {"an automated 2.7 floors to 2", 2.7f, 0, 0, true, 0, 2, 0, 0},
        {"an automated -2.3 floors to -3", -2.3f, 0, 0, true, 0, -3, 0, 0},
        {"scale steps", 0, 0, 14, false, 0, 0, 0, 14},
        {"the 8-bit field wraps", 36, 0, 0, false, 120, -100, 0, 0},
    };
    for (const Case& c : cases) {
        auto transpose = Defined(InitializeTranspose);
        // Just slot 0 is ever automated; octaves and steps are set as plain values in each case.
        if (c.automated) {
            Automate(*transpose, 0, c.semitones);
        } else {
            transpose->SetParamValue(0, c.semitones);
        }
        transpose->SetParamValue(1, c.octaves);
        transpose->SetParamValue(2, c.steps);
        auto phrase = PhraseWith({ChordNoteAt(0, 2, 0, c.startSemi), ChordNoteAt(256, 1)}, 1024);
        transpose->Apply(phrase.get(), nullptr);
        const PhraseNoteEvent& event = phrase->workingNotes.events[0];
        EXPECT_EQ(event.semi, c.wantSemi) << c.what;
        EXPECT_EQ(event.oct, c.wantOct) << c.what;
        EXPECT_EQ(event.steps, c.wantSteps) << c.what;
        EXPECT_EQ(event.note_index, 2) << c.what << ": the chord note stays";
        EXPECT_EQ(phrase->workingNotes.events[1].note_index, 1) << c.what;
        // The offsets are stored as octaves, steps, semitones, while the parameter slots run
        // semitones, octaves, steps.
        EXPECT_EQ(phrase->noteDetailOffsets[0], c.wantOct) << c.what;
        EXPECT_EQ(phrase->noteDetailOffsets[1], c.wantSteps) << c.what;
        // The difference is narrowed to int8 as well: in the wrapping case -100 - 120 is -220,
        // which comes back as the 36 that was added.
        EXPECT_EQ(phrase->noteDetailOffsets[2], int8(c.wantSemi - c.startSemi)) << c.what;
        EXPECT_EQ(transpose->flags & PhraseControllerFlags::ReportsTransposition, 0u)
            << c.what << ": only a track hears of the transposition";
    }
}

// Applied over a range of a track, the variation also shifts each sounding phrase's noteRanges by
// the total in semitones and leaves that total in transposition.
TEST(TransposeVariation, OnATrackMovesTheNoteRangesAndReportsTheTotal)
{
    VariationSong song;
    PhraseInstance* first = song.Place(0, 1024, {ChordNoteAt(0, 0), ChordNoteAt(512, 1)});
    PhraseInstance* empty = song.Place(1024, 1024, {});
    // The pair is highest, then lowest. With 12 + 2 * 2 = 16 added, 72 and 60 become 88 and 76.
    first->noteRanges[0] = {72, 60};
    first->noteRanges[1] = {70, 62};
    empty->noteRanges[0] = {50, 40};
    auto transpose = CreateTransposeController();
    transpose->SetParamValue(1, 1);
    transpose->SetParamValue(2, 2);
    song.ApplyInRange(*transpose, 0, 4096);
    EXPECT_EQ(first->noteRanges[0].highest, 88);
    EXPECT_EQ(first->noteRanges[0].lowest, 76);
    EXPECT_EQ(first->noteRanges[1].highest, 86);
    EXPECT_EQ(first->noteRanges[1].lowest, 78);
    EXPECT_EQ(empty->noteRanges[0].highest, 50) << "a phrase without notes keeps its range";
    EXPECT_EQ(empty->noteRanges[0].lowest, 40);
    EXPECT_NE(transpose->flags & PhraseControllerFlags::ReportsTransposition, 0u);
    EXPECT_EQ(transpose->transposition, 16) << "an octave and two steps of two semitones";
    EXPECT_EQ(first->workingNotes.events[1].oct, 1);
    EXPECT_EQ(first->workingNotes.events[1].steps, 2);

    // The 5 set below is a leftover the run has to overwrite; without it, a 0 afterwards could not
    // be told from a value never written.
    VariationSong silent;
    silent.Place(0, 1024, {});
    transpose->transposition = 5;
    silent.ApplyInRange(*transpose, 0, 4096);
    EXPECT_EQ(transpose->transposition, 0) << "no phrase with notes reports nothing";
    // CreateTransposeController returned a plain pointer, which the test has to free itself after
    // both songs have used it.
    delete transpose;
}

// Mode 1 moves a note by whole octaves towards the range and silences it if it jumps across; mode
// 0 silences whatever lies outside. Both ends belong to the range.
TEST(LimitNoteRangeVariation, MovesOrSilencesRenderedNotes)
{
    constexpr int16 kSilenced = -1000;
    struct Case {
        const char* what;
        float low;
        float high;
        float mode;
        int32 note;
        int32 wantNote;
        int32 wantOct;
        bool excluded;
    };
    // 86 passes 74, still above 72, and lands on 62, so oct is -2. In the narrow ranges the octave
    // already taken stays in oct although the note is silenced: 67 - 12 = 55 is under 60, and 53 +
    // 12 = 65 is over 64. A note that arrives silent is not flagged as excluded.
    const std::vector<Case> cases = {
        {"inside the range", 60, 72, 1, 65, 65, 0, false},
        {"86 two octaves down", 60, 72, 1, 86, 62, -2, false},
        {"50 an octave up", 60, 72, 1, 50, 62, 1, false},
        {"the range's own ends", 60, 72, 1, 72, 72, 0, false},
        {"67 down to 55, under a narrow range", 60, 65, 1, 67, kSilenced, -1, true},
        {"53 up to 65, over a narrow range", 60, 64, 1, 53, kSilenced, 1, true},
        {"removed above", 60, 72, 0, 86, kSilenced, 0, true},
        {"removed below", 60, 72, 0, 50, kSilenced, 0, true},
        {"already silent", 60, 72, 1, kSilenced, kSilenced, 0, false},
    };
    for (const Case& c : cases) {
        auto limit = Defined(InitializeLimitNoteRange);
        limit->SetParamValue(0, c.low);
        limit->SetParamValue(1, c.high);
        limit->SetParamValue(2, c.mode);
        VariationSong song;
        PhraseNoteEvent note = NoteAt(0, 128, 60);
        // The limit is judged on the rendered pitch, so this replaces the 60 given above, while
        // oct still starts at 0.
        note.note_rendered = int16(c.note);
        PhraseInstance* placed = song.Place(0, 1024, {note});

        auto alone = PhraseWith({note}, 1024);
        // Without a track the limit leaves the note alone, so the same controller can go on to the
        // song below.
        limit->Apply(alone.get(), nullptr);
        EXPECT_EQ(alone->workingNotes.events[0].note_rendered, c.note) << c.what << ": a single phrase stays";

        song.ApplyInRange(*limit, 0, 4096);
        const PhraseNoteEvent& event = placed->workingNotes.events[0];
        EXPECT_EQ(event.note_rendered, c.wantNote) << c.what;
        EXPECT_EQ(event.oct, c.wantOct) << c.what;
        EXPECT_EQ((event.flags & NOTE_EXCLUDED) != 0, c.excluded) << c.what;
    }
}

// The curve drops from 72 to 66 within one tick, exactly where the second phrase starts, so two
// equal notes meet different limits.
TEST(LimitNoteRangeVariation, ReadsTheRangeAtEachPhrase)
{
    auto limit = Defined(InitializeLimitNoteRange);
    PhraseControllerParam& high = limit->params[1];
    high.SetAutomated(true);
    high.curve.Clear();
    high.curve.InsertPoint(0, 72, 1.0f, 0, false);
    high.curve.InsertPoint(1023, 72, 1.0f, 0, false);
    high.curve.InsertPoint(1024, 66, 1.0f, 0, false);
    high.curve.InsertPoint(4096, 66, 1.0f, 0, false);
    limit->SetParamValue(0, 60);
    VariationSong song;
    PhraseInstance* first = song.Place(0, 1024, {NoteAt(0, 128, 70)});
    PhraseInstance* second = song.Place(1024, 1024, {NoteAt(0, 128, 70)});
    song.ApplyInRange(*limit, 0, 4096);
    EXPECT_EQ(first->workingNotes.events[0].note_rendered, 70);
    EXPECT_EQ(second->workingNotes.events[0].note_rendered, -1000) << "70 down to 58, under 60";
}

// Checks that the move is kept in the note's description and not only in note_rendered: rendering
// the notes again must give the limited pitch.
TEST(LimitNoteRangeVariation, ATrackOverThreeOctavesRendersWithinTheRange)
{
    HarmonyContext harmony;
    harmony.SetDefaults();
    auto render = [&harmony](PhraseNoteEvent& event) {
        return RenderPhraseNotes(event, harmony.GetChordAt(0), harmony.GetScaleAt(0), false, false, 0, 0, true);
    };
    VariationSong song;
    std::vector<PhraseInstance*> placed;
    // Gives roots at 36, 60 and 84 and fifths at 43, 67 and 91.
    for (int32 octave : {-2, 0, 2}) {
        PhraseNoteEvent root = ChordNoteAt(0, 0, 0, 0, octave);
        PhraseNoteEvent fifth = ChordNoteAt(128, 2, 0, 0, octave);
        root.note_rendered = render(root);
        fifth.note_rendered = render(fifth);
        placed.push_back(song.Place(int32(placed.size()) * 1024, 1024, {root, fifth}));
    }
    ASSERT_EQ(placed[0]->workingNotes.events[0].note_rendered, 36);
    ASSERT_EQ(placed[2]->workingNotes.events[1].note_rendered, 91);
    // 48 to 59 spans exactly twelve semitones, so each pitch class has one place in it and no note
    // can jump across. Slot 2 keeps its default, which has to be the moving mode for these
    // results.
    auto limit = Defined(InitializeLimitNoteRange);
    limit->SetParamValue(0, 48);
    limit->SetParamValue(1, 59);
    song.ApplyInRange(*limit, 0, 4096);
    for (PhraseInstance* phrase : placed) {
        ASSERT_EQ(phrase->workingNotes.CountEvents(), 2);
        // 36 goes up one octave, 60 down one and 84 down three, all to 48; the fifths take the
        // same octaves to 55.
        EXPECT_EQ(render(phrase->workingNotes.events[0]), 48) << "every C at C3";
        EXPECT_EQ(render(phrase->workingNotes.events[1]), 55) << "every G at G3";
        for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
            EXPECT_EQ(event.flags & NOTE_EXCLUDED, 0u);
        }
    }
}
