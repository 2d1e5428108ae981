// The rhythm variations: "Extract Rhythm" on a placed phrase against the default harmony.
#include <gtest/gtest.h>

#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/variations/RhythmVariations.h"

TEST(ExtractRhythmVariation, OneNoteOfTheChosenDescriptionPerOnset)
{
    struct Case {
        const char* what;
        float choice;
        uint32 flags;
        int32 noteIndex;
        int32 sounds;
    };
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
        extract->SetParamValue(1, 72);
        PhraseNoteEvent held = ChordNoteAt(8, 2);
        held.length = 700;
        auto phrase = PhraseWith(
            {ChordNoteAt(0, 0), ChordNoteAt(4, 1), held, ChordNoteAt(512, 1, 1, 2, 1), ScaleNoteAt(520, 3)}, 1024);
        extract->Apply(phrase.get(), &harmony);
        ASSERT_EQ(StartsOf(phrase->workingNotes), (std::vector<int32>{0, 512})) << c.what << ": one per onset";
        EXPECT_EQ(LengthsOf(phrase->workingNotes), (std::vector<int32>{512, 128})) << c.what << ": the longest, ending at the next onset";
        for (PhraseNoteEvent& event : phrase->workingNotes.events) {
            EXPECT_EQ(event.flags, c.flags) << c.what;
            EXPECT_EQ(event.note_index, c.noteIndex) << c.what;
            EXPECT_EQ(event.steps, 0) << c.what;
            EXPECT_EQ(event.semi, 0) << c.what;
            EXPECT_EQ(event.oct, 0) << c.what;
            EXPECT_EQ(RenderPhraseNotes(event, harmony.GetChordAt(0), harmony.GetScaleAt(0), false, false, 0, 0, true),
                c.sounds)
                << c.what;
        }
    }
}
