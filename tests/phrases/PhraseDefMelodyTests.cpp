// A phrase definition and the melody editor: its notes as the only motive, and the "Motive
// Generator" building its melody again when the definition is invalidated.
#include <gtest/gtest.h>

#include <tuple>

#include "core/RandomNumbers.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"

namespace {

// Two notes per call, the second halfway.
void halvesRhythm(NoteList& notes, int32, int32, RhythmOptions&)
{
    notes.AddNote({0, notes.length / 2, 0, 0, 0, 1.0f, 0, 0});
    notes.AddNote({notes.length / 2, notes.length / 2, 0, 0, 0, 1.0f, 0, 0});
}

} // namespace

TEST(PhraseDefMelody, SetFromPhraseDef)
{
    PhraseDef definition;
    definition.length = 2048;
    // The three levels reach a velocity in different ways: 127 becomes 1.0, 0 becomes 0.5 and 254
    // becomes 100/127.
    for (const auto& [start, degree, level] : {std::tuple{0, 2, 127}, std::tuple{512, -3, 0}, std::tuple{1024, 4, 254}}) {
        PhraseNoteEvent event;
        event.Init(start, 256, degree, 0, 1);
        event.level = uint8(level);
        definition.notes.AppendEvent(event);
    }
    MelodyEditorSettings settings;
    // A segment that is already present and selected shows that the import replaces what was
    // there: one segment of 2048 ticks remains and the current pointer is null, so it can't refer
    // to the replaced segment.
    settings.segments.Add(new MelodyEditorSettings::MelodySegment);
    settings.current_segment = settings.segments.First();
    settings.SetFromPhraseDef(definition);
    EXPECT_EQ(settings.current_segment, nullptr);
    ASSERT_EQ(settings.segments.Count(), 1);
    EXPECT_EQ(settings.segments.First()->length, 2048);
    ASSERT_EQ(settings.CountMotives(), 1);
    // Motives are counted from 1 here, so the sole motive is asked for with 1.
    const NoteList& notes = *settings.GetMotiveNotes(1);
    EXPECT_EQ(notes.length, 2048);
    ASSERT_EQ(notes.CountNotes(), 3);
    EXPECT_EQ(notes.NoteAt(1).pos, 512);
    EXPECT_EQ(notes.NoteAt(1).note, -3);
    EXPECT_EQ(notes.NoteAt(1).octave, 1);
    EXPECT_EQ(notes.NoteAt(0).velo, 1.0f);
    EXPECT_EQ(notes.NoteAt(1).velo, 0.5f);
    EXPECT_FLOAT_EQ(notes.NoteAt(2).velo, 100.0f / 127.0f);
}

TEST(PhraseDefMelody, InvalidateRegeneratesAMotiveGenerator)
{
    // The rhythm function is installed through a free function and not on a definition, so it
    // outlives this test's objects. Without the reset further down, later tests would run with it.
    SetMelodyRhythmGenerator(halvesRhythm);
    // Both rounds build the same definition apart from the generator's name, so a difference in
    // the outcome comes from the name.
    for (const char* name : {kMotiveGeneratorName, "Other Generator"}) {
        PhraseDef definition;
        definition.length = 4096;
        definition.generator = std::make_unique<PhraseController>();
        definition.generator->name = name;
        definition.generator->melodySettings = std::make_unique<MelodyEditorSettings>();
        definition.generator->melodySettings->random = {0x5, 0x6};
        // Neither reseeding is asked for, yet the melody is rebuilt to the definition's length of
        // 4096.
        definition.Invalidate(false, false);
        const MelodyEditorSettings& settings = *definition.generator->melodySettings;
        if (PString(name).Equals(kMotiveGeneratorName)) {
            EXPECT_EQ(settings.GetTotalLength(), 4096);
            EXPECT_EQ(settings.CountMotives(), 2);
        } else {
            EXPECT_EQ(settings.segments.Count(), 0);
        }
    }
    SetMelodyRhythmGenerator(nullptr);
    // Without settings nothing happens.
    PhraseDef bare;
    // The name matches but melodySettings is null; invalidating must cope with that and must not
    // create settings.
    bare.generator = std::make_unique<PhraseController>();
    bare.generator->name = kMotiveGeneratorName;
    bare.Invalidate(false, false);
    EXPECT_EQ(bare.generator->melodySettings, nullptr);
}
