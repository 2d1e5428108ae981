// A motive's rhythm from the phrase rhythm generators, by the options' kind.
#include "music/generators/bodies/MelodyRhythmGeneration.h"

#include <gtest/gtest.h>

#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/NoteList.h"
#include "music/notes/RhythmOptions.h"

TEST(MelodyRhythmGeneration, ByKind)
{
    struct Case {
        int32 kind;
        int32 count;
        int32 length;
    };
    for (const Case& c : {Case{0, 8, 2048}, Case{1, 40, 8192}, Case{2, 5, 1024}, Case{3, 6, 2048}, Case{4, 4, 1024}}) {
        SCOPED_TRACE(c.kind);
        RhythmOptions options;
        options.kind = c.kind;
        options.seed = options.random = {0x1234 + uint64(c.kind), 0x9876};
        NoteList notes(c.length);
        GenerateMelodyRhythm(notes, c.count, 4, options);
        EXPECT_GE(notes.CountNotes(), 1);
        if (c.kind <= 3) {
            EXPECT_LE(notes.CountNotes(), c.count);
        }
        for (const NoteList::Note& note : notes.notes) {
            EXPECT_GE(note.pos, 0);
            EXPECT_LT(note.pos, c.length);
        }
        // The options' own state does not advance: the same call gives the same rhythm.
        NoteList again(c.length);
        GenerateMelodyRhythm(again, c.count, 4, options);
        EXPECT_TRUE(again.HasSameRhythm(notes));
    }
}

TEST(MelodyRhythmGeneration, UnknownKindLeavesTheNotes)
{
    RhythmOptions options;
    options.kind = 7;
    NoteList notes(1024);
    notes.AddNote({0, 512, 3, 0, 0, 1.0f, 0, 0});
    GenerateMelodyRhythm(notes, 4, 4, options);
    ASSERT_EQ(notes.CountNotes(), 1);
    EXPECT_EQ(notes.NoteAt(0).len, 512);
    // Installed as the melody editor's generator, the settings reach it.
    SetMelodyRhythmGenerator(GenerateMelodyRhythm);
    MelodyEditorSettings settings;
    options.kind = 1;
    NoteList motive(8192);
    settings.GenerateRhythm(motive, 40, 4, options);
    EXPECT_GE(motive.CountNotes(), 1);
    EXPECT_LE(motive.CountNotes(), 40);
    SetMelodyRhythmGenerator(nullptr);
}
