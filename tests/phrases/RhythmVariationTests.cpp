// The rhythm variations on a placed phrase: "Apply Rhythm" and "Rhythm Mapper" against their
// eighth-note pattern, "Extract Rhythm" against the default harmony.
#include <gtest/gtest.h>

#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/variations/RhythmVariations.h"

namespace {

// Each note is one pitch higher than the last, from 60 up, so a test can tell from the pitches
// whether the onsets stayed in order. Notes overlap when noteLength exceeds step.
std::unique_ptr<PhraseInstance> onsetsEvery(int32 step, int32 count, int32 noteLength, int32 length = 1024)
{
    std::vector<PhraseNoteEvent> notes;
    for (int32 i = 0; i < count; i++)
        notes.push_back(NoteAt(i * step, noteLength, 60 + i));
    return PhraseWith(notes, length);
}

// Serves for starts and for pitches alike: every(128, 3) is 0, 128, 256 and every(1, 3, 60) is 60,
// 61, 62.
std::vector<int32> every(int32 step, int32 count, int32 from = 0)
{
    std::vector<int32> values;
    for (int32 i = 0; i < count; i++)
        values.push_back(from + i * step);
    return values;
}

std::vector<int32> notesOf(const PhraseNoteList& notes)
{
    std::vector<int32> pitches;
    for (const PhraseNoteEvent& event : notes.events)
        pitches.push_back(event.note_index);
    return pitches;
}

// A mapper set to the direct mapping with the options' bits.
std::unique_ptr<PhraseController> directMapper(int32 options)
{
    // Slot 1 must be set to 0, because a newly defined mapper preserves the phrase's shape
    // instead. Bit 1 of the options gives notes the rhythm's lengths; without it they keep their
    // own as far as these fit.
    auto mapper = Defined(InitializeRhythmMapper);
    mapper->SetParamValue(1, 0);
    mapper->SetParamValue(2, float(options));
    return mapper;
}

} // namespace

TEST(RhythmPatternVariations, StartWithEighthNotesOverABar)
{
    // Both variations must begin with the same pattern, since later tests compare them with each
    // other and expect eighths from either.
    for (auto define : {InitializeApplyRhythm, InitializeRhythmMapper}) {
        auto variation = Defined(define);
        EXPECT_EQ(variation->patternLength, 1024);
        EXPECT_EQ(variation->patternLengthOverride, 0);
        EXPECT_EQ(variation->stretchToFit, 0);
        EXPECT_EQ(variation->fitParam1, 0);
        EXPECT_EQ(variation->fitParam2, 0);
        // The pattern is read through this pointer below, so the test stops if there is none.
        ASSERT_NE(variation->patternNotes, nullptr);
        EXPECT_EQ(variation->patternNotes->len, 1024);
        EXPECT_EQ(StartsOf(*variation->patternNotes), every(128, 8));
    }
}

TEST(ApplyRhythmVariation, SlicesAndSustains)
{
    struct Case {
        const char* what;
        float sustain;
        std::vector<int32> lengths;
    };
    // With sustain the chord at 0 grows to the next onset at 512 and the note at 512 to the phrase
    // end at 1024. All three chord notes grow alike, as notes sharing a start do not end one
    // another.
    const std::vector<Case> cases = {
        {"sliced only", 0, {128, 128, 128, 128}},
        {"the chord sustained to the next onset, the last note to the end", 1, {512, 512, 512, 512}},
    };
    for (const Case& c : cases) {
        auto rhythm = Defined(InitializeApplyRhythm);
        rhythm->SetParamValue(3, c.sustain);
        // Applying the variation rewrites the working notes, so each case needs a new phrase.
        auto phrase = PhraseWith({NoteAt(0, 128, 60), NoteAt(0, 128, 64), NoteAt(0, 128, 67), NoteAt(512, 128, 62)}, 1024);
        rhythm->Apply(phrase.get(), nullptr);
        EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 0, 0, 512})) << c.what;
        EXPECT_EQ(LengthsOf(phrase->workingNotes), c.lengths) << c.what;
    }
}

TEST(ApplyRhythmVariation, ALongNoteIsSlicedIntoTheEighths)
{
    struct Case {
        const char* what;
        void (*define)(PhraseController*);
        int32 noteLength;
        int32 phraseLength;
    };
    // The pattern covers only 1024 ticks, so the longer notes need it repeated. Neither the length
    // of the phrase nor a length of 0 limits the slicing; the note's own length does.
    const std::vector<Case> cases = {
        {"a bar", InitializeApplyRhythm, 1024, 1024},
        // As many pieces as eighths start inside the note, however long it is.
        {"a note far past its phrase", InitializeApplyRhythm, 25923, 1024},
        {"preserving the phrase's shape, in a phrase of no length", InitializeRhythmMapper, 25923, 0},
    };
    for (const Case& c : cases) {
        auto rhythm = Defined(c.define);
        auto phrase = PhraseWith({NoteAt(0, c.noteLength, 60)}, c.phraseLength);
        rhythm->Apply(phrase.get(), nullptr);
        // This rounds up, so that a remainder counts as a piece. For 25923 it gives 26050 / 128 =
        // 203, and the last piece is 25923 - 202 * 128 = 67 ticks long.
        const int32 pieces = (c.noteLength + 127) / 128;
        EXPECT_EQ(StartsOf(phrase->workingNotes), every(128, pieces)) << c.what;
        std::vector<int32> lengths(size_t(pieces), 128);
        lengths.back() = c.noteLength - 128 * (pieces - 1);
        EXPECT_EQ(LengthsOf(phrase->workingNotes), lengths) << c.what;
    }
}

TEST(RhythmMapperVariation, DirectMappingPutsEachOnsetOnItsRhythmEvent)
{
    struct Case {
        const char* what;
        int32 onsets;
        int32 options;
        int32 noteLength;
        std::vector<int32> lengths;
        int32 listLength;
    };
    // The onsets lie 100 ticks apart, off the grid of eighths, so the n-th has to move to n * 128.
    // Ten onsets exceed the eight pattern events; the tenth starts at 1152 and ends at 1280. With
    // own lengths of 50 the last note ends at 946, and the list length is rounded up to 1024.
    const std::vector<Case> cases = {
        {"8 onsets on the 8 eighths, the rhythm's lengths", 8, 1, 50, std::vector<int32>(8, 128), 1024},
        {"10 onsets on a pattern doubled to 16 eighths", 10, 1, 50, std::vector<int32>(10, 128), 1280},
        {"own lengths kept when they fit", 8, 0, 50, std::vector<int32>(8, 50), 1024},
        {"own lengths cut at the next eighth", 8, 0, 200, std::vector<int32>(8, 128), 1024},
    };
    for (const Case& c : cases) {
        auto mapper = directMapper(c.options);
        auto phrase = onsetsEvery(100, c.onsets, c.noteLength);
        mapper->Apply(phrase.get(), nullptr);
        EXPECT_EQ(StartsOf(phrase->workingNotes), every(128, c.onsets)) << c.what;
        // Pitches rising by one show that no onset was dropped, doubled or exchanged with another.
        EXPECT_EQ(notesOf(phrase->workingNotes), every(1, c.onsets, 60)) << c.what << ": each onset in order";
        EXPECT_EQ(LengthsOf(phrase->workingNotes), c.lengths) << c.what;
        EXPECT_EQ(phrase->workingNotes.len, c.listLength) << c.what << ": the last end on a quarter line";
    }
}

TEST(RhythmMapperVariation, NotesKeepTheirPlaceWithinTheirOnset)
{
    auto mapper = directMapper(0);
    // This pattern has a gap before its first event and uneven spacing from the default, so the
    // results cannot come from the eighths.
    mapper->patternNotes = std::make_unique<PhraseNoteList>(1024);
    mapper->patternNotes->AppendEvent(NoteAt(256, 128));
    mapper->patternNotes->AppendEvent(NoteAt(512, 128));
    // The notes at 0 and 8 are close enough to form one onset, which lasts until the next at 128.
    // The first rhythm event reaches from 256 to the next at 512, whatever its own length of 128,
    // so the second note lands on 256 + 8 * 256 / 128 = 272.
    auto phrase = PhraseWith({NoteAt(0, 64, 60), NoteAt(8, 64, 64), NoteAt(128, 64, 67)}, 1024);
    mapper->Apply(phrase.get(), nullptr);
    EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{256, 272, 512}))
        << "8 of the onset's 128 ticks scale to 16 of the rhythm event's 256";
}

TEST(RhythmMapperVariation, EdgesOfTheDirectMapping)
{
    auto atTheEnd = directMapper(0);
    // The second onset starts where the list ends and so spans 0 ticks. Scaling a place within it
    // must not divide by that span.
    auto phrase = PhraseWith({NoteAt(0, 64, 60), NoteAt(1024, 64, 64)}, 1024);
    atTheEnd->Apply(phrase.get(), nullptr);
    EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 128}))
        << "an onset of no length at the list's end lands on its rhythm event";

    auto empty = directMapper(1);
    auto silent = PhraseWith({}, 768);
    empty->Apply(silent.get(), nullptr);
    EXPECT_EQ(silent->workingNotes.CountEvents(), 0);
    EXPECT_EQ(silent->workingNotes.len, 768) << "a phrase without notes keeps its length";

    auto noPattern = directMapper(1);
    // A missing pattern is a null pointer here, unlike a pattern without events, and the phrase
    // must come through unchanged.
    noPattern->patternNotes.reset();
    auto untouched = onsetsEvery(100, 3, 50);
    noPattern->Apply(untouched.get(), nullptr);
    EXPECT_EQ(StartsOf(untouched->workingNotes), every(100, 3)) << "no rhythm, no change";
}

TEST(RhythmMapperVariation, PreservingTheShapeSlicesLikeApplyRhythm)
{
    auto mapper = Defined(InitializeRhythmMapper);
    // Only the options are set, so slot 1 keeps its default of preserving the shape. Bit 1 stays
    // clear.
    mapper->SetParamValue(2, 2 + 4);
    auto rhythm = Defined(InitializeApplyRhythm);
    // Notes of 250 ticks overlap at a step of 100 and leave gaps of 50 ticks at a step of 300, so
    // both situations are compared.
    for (int32 step : {100, 300}) {
        // Each variation gets its own copy of the phrase, because applying one changes the notes
        // it works on.
        auto mapped = onsetsEvery(step, 3, 250);
        auto sliced = onsetsEvery(step, 3, 250);
        mapper->Apply(mapped.get(), nullptr);
        rhythm->Apply(sliced.get(), nullptr);
        EXPECT_EQ(StartsOf(mapped->workingNotes), StartsOf(sliced->workingNotes)) << step;
        EXPECT_EQ(LengthsOf(mapped->workingNotes), LengthsOf(sliced->workingNotes)) << step;
        EXPECT_EQ(notesOf(mapped->workingNotes), notesOf(sliced->workingNotes)) << step;
    }
}

TEST(ExtractRhythmVariation, OneNoteOfTheChosenDescriptionPerOnset)
{
    struct Case {
        const char* what;
        float choice;
        uint32 flags;
        int32 noteIndex;
        int32 sounds;
    };
    // Chord notes are counted from 0, so the third has index 2. With NOTE_FROM_TOP they are
    // counted from the top and -1 is the highest. In the default harmony the third and the highest
    // are the same note, 67, reached by two descriptions.
    const std::vector<Case> cases = {
        {"the bass", 0, NOTE_BASS, 0, 60},
        {"the lowest chord note", 1, NOTE_CHORD, 0, 60},
        {"the third chord note", 3, NOTE_CHORD, 2, 67},
        {"the highest chord note", 4, NOTE_CHORD | NOTE_FROM_TOP, -1, 67},
        {"an absolute note", 5, NOTE_ABSOLUTE, 72, 72},
    };
    for (const Case& c : cases) {
        HarmonyContext harmony;
        harmony.SetDefaults();
        auto extract = Defined(InitializeExtractRhythm);
        extract->SetParamValue(0, c.choice);
        // Only the absolute choice uses this note, but it is set in every case, so the others also
        // show that they ignore it.
        extract->SetParamValue(1, 72);
        // The longest note of the first onset is neither its first nor its second, so picking
        // either would give a wrong length. It reaches to 8 + 700 = 708, past the next onset, and
        // the extracted note is therefore cut to 512.
        PhraseNoteEvent held = ChordNoteAt(8, 2);
        held.length = 700;
        // The starts 0, 4 and 8 count as one onset, as do 512 and 520, so five notes become two.
        auto phrase = PhraseWith(
            {ChordNoteAt(0, 0), ChordNoteAt(4, 1), held, ChordNoteAt(512, 1, 1, 2, 1), ScaleNoteAt(520, 3)}, 1024);
        extract->Apply(phrase.get(), &harmony);
        ASSERT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 512})) << c.what << ": one per onset";
        EXPECT_EQ(LengthsOf(phrase->workingNotes), (std::vector<int32>{512, 128})) << c.what << ": the longest, ending at the next onset";
        for (PhraseNoteEvent& event : phrase->workingNotes.events) {
            // The description is replaced completely: neither flags nor adjustments of the source
            // notes may remain, or the same choice would sound different from onset to onset.
            EXPECT_EQ(event.flags, c.flags) << c.what;
            EXPECT_EQ(event.note_index, c.noteIndex) << c.what;
            EXPECT_EQ(event.steps, 0) << c.what;
            EXPECT_EQ(event.semi, 0) << c.what;
            EXPECT_EQ(event.oct, 0) << c.what;
            // Rendering against the harmony checks the sounding pitch, which the flags and index
            // alone do not prove.
            EXPECT_EQ(RenderPhraseNotes(event, harmony.GetChordAt(0), harmony.GetScaleAt(0), false, false, 0, 0, true),
                c.sounds)
                << c.what;
        }
    }
}
