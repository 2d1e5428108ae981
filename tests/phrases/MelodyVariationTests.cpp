// The melody variations: "Apply Melody" and "Apply Shape" on a placed phrase against the
// default harmony (C major), with their "Simple 1-3-5-3" melody.
#include <gtest/gtest.h>

#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/variations/MelodyVariations.h"

namespace {

std::vector<int32> velocitiesOf(const PhraseNoteList& notes)
{
    std::vector<int32> levels;
    for (const PhraseNoteEvent& event : notes.events)
        levels.push_back(event.level);
    return levels;
}

// Four quarters of absolute notes of velocity 100 below the melody.
std::unique_ptr<PhraseInstance> quarters(int32 note = 48)
{
    // Note 48 lies an octave below the melody's lowest note, 60, so a note the variation failed to
    // move stands out in the expected pitches.
    return PhraseWith({NoteAt(0, 256, note), NoteAt(256, 256, note), NoteAt(512, 256, note), NoteAt(768, 256, note)},
        1024);
}

} // namespace

// The indices count chord notes from zero, so 0, 1, 2, 1 is the 1-3-5-3 of the name and sounds as
// 60, 64, 67, 64 on the default C major triad. The other tests here rely on these pitches.
TEST(MelodyVariations, TheDefaultMelodyIsTheFirstThirdFifthAndThirdOfTheChord)
{
    for (auto define : {InitializeApplyMelody, InitializeApplyShape}) {
        auto variation = Defined(define);
        ASSERT_NE(variation->sourceDef, nullptr);
        const PhraseDef& melody = *variation->sourceDef;
        EXPECT_STREQ(melody.name.String(), "Simple 1-3-5-3");
        EXPECT_EQ(melody.length, 1024);
        EXPECT_EQ(StartsOf(melody.notes), (std::vector<int32>{0, 256, 512, 768}));
        EXPECT_EQ(LengthsOf(melody.notes), (std::vector<int32>{256, 256, 256, 256}));
        std::vector<int32> indices;
        for (const PhraseNoteEvent& event : melody.notes.events) {
            EXPECT_EQ(event.flags, NOTE_CHORD);
            EXPECT_EQ(event.expr, 1.0f);
            EXPECT_EQ(event.level, 255);
            EXPECT_EQ(event.guitar_position, 0xFFFFFFu);
            indices.push_back(event.note_index);
        }
        EXPECT_EQ(indices, (std::vector<int32>{0, 1, 2, 1}));
    }
}

TEST(MelodyVariations, ApplyMelodyMovesTheNotesOntoTheRenderedMelody)
{
    // The melody's notes carry the accent code 255; a melody expression turns it into a velocity.
    const int32 halfAccent = int32(AccentToVelocity(255) * 0.5f);
    // The transposition counts scale steps, not semitones: one step up turns 60, 64, 67 into 62,
    // 65, 69, so the middle note rises by one semitone and the others by two. The melody's
    // expression affects the result only when its accents are used: at 50 the level stays 100
    // without them and becomes halfAccent with them. At 100 the accent code 255 passes through
    // unchanged.
    struct Case {
        const char* what;
        float transposition;
        float melodyExpression;
        bool accentsFromMelody;
        std::vector<int32> sounding;
        int32 level;
    };
    // Without the melody's accents the notes keep their own velocity, 100.
    const std::vector<Case> cases = {
        {"the default melody, both expressions at 100", 0, 100, false, {60, 64, 67, 64}, 100},
        {"the melody a scale step up", 1, 100, false, {62, 65, 69, 65}, 100},
        {"the melody at half expression, its accents not used", 0, 50, false, {60, 64, 67, 64}, 100},
        {"the melody's accents", 0, 100, true, {60, 64, 67, 64}, 255},
        {"the melody's accents at half expression", 0, 50, true, {60, 64, 67, 64}, halfAccent},
    };
    for (const Case& c : cases) {
        // Harmony, variation and phrase are all made anew, so no parameter of one case reaches the
        // next.
        HarmonyContext harmony;
        harmony.SetDefaults();
        auto melody = Defined(InitializeApplyMelody);
        // Parameters are addressed by their position in the variation's slots: 2 takes the
        // melody's accents, 4 its transposition and 5 its expression. Reordering the slots would
        // make these calls set something else.
        melody->SetParamValue(2, c.accentsFromMelody ? 1 : 0);
        melody->SetParamValue(4, c.transposition);
        melody->SetParamValue(5, c.melodyExpression);
        auto phrase = quarters();
        melody->Apply(phrase.get(), &harmony);
        // Phrase and melody both have their notes on the four quarters, so the starts stay put and
        // only pitch and velocity can change.
        EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 256, 512, 768})) << c.what;
        EXPECT_EQ(RenderedOf(phrase->workingNotes), c.sounding) << c.what;
        EXPECT_EQ(velocitiesOf(phrase->workingNotes), std::vector<int32>(4, c.level)) << c.what;
    }
}

// The uneven starts show that the phrase keeps its own rhythm. The note at 384 falls within the
// melody's second quarter, 256 to 511, and takes its 64; those at 512 and 896 fall in the third
// and fourth and take 67 and 64.
TEST(MelodyVariations, ApplyShapeKeepsTheRhythmAndTakesTheMelodysShape)
{
    HarmonyContext harmony;
    harmony.SetDefaults();
    auto shape = Defined(InitializeApplyShape);
    auto phrase = PhraseWith({NoteAt(0, 128, 48), NoteAt(384, 64, 48), NoteAt(512, 256, 48), NoteAt(896, 128, 48)}, 1024);
    shape->Apply(phrase.get(), &harmony);
    EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 384, 512, 896}));
    EXPECT_EQ(RenderedOf(phrase->workingNotes), (std::vector<int32>{60, 64, 67, 64}));
}

// Apply still has to fill the working notes, since those are what is read. Note 50 belongs to
// neither the melody nor the C major triad, so any attempt to fit the phrase to them would change
// the result.
TEST(MelodyVariations, WithoutAMelodyPhraseThePhraseStays)
{
    for (auto define : {InitializeApplyMelody, InitializeApplyShape}) {
        HarmonyContext harmony;
        harmony.SetDefaults();
        auto variation = Defined(define);
        variation->sourceDef.reset();
        auto phrase = quarters(50);
        variation->Apply(phrase.get(), &harmony);
        EXPECT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 256, 512, 768}));
        EXPECT_EQ(RenderedOf(phrase->workingNotes), (std::vector<int32>{50, 50, 50, 50}));
    }
}
