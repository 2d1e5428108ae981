// The notes of a phrase on a memory bitmap: bodies of tiny notes, the row heights, selection
// tints, lock labels, overlapping-note parts, the chord-tone colours and the note texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/ColorBlend.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "music/chords/NoteNames.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "tests/phraseeditor/DrawingFixtures.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// One own phrase at 0 with a note of the length at tick 256.
PhraseInstance* phraseWithNote(DrawingEditor& canvas, int32 length, int16 note = 60)
{
    PhraseInstance* phrase = LoosePhrase(0, 1024);
    AddNote(phrase->workingNotes, 256, length, note);
    canvas.editor->options |= Editor::kOptionOwnsPhrases;
    canvas.editor->AddPhrase(phrase);
    return phrase;
}

TEST(NoteDrawing, TinyNotesStillGetABody)
{
    for (const int32 length : {0, 1}) {
        SCOPED_TRACE(length);
        DrawingEditor canvas(0, 1, 200, 120);
        phraseWithNote(canvas, length);
        canvas.draw();
        // Note 60 lies in the row from 68 to 72; tick 256 at x = 16.
        EXPECT_NE(canvas.at(16, 70), kPaper);
        EXPECT_EQ(canvas.at(15, 70), kPaper);
        EXPECT_EQ(canvas.at(19, 70), kPaper);
    }
}

TEST(NoteDrawing, RowHeights)
{
    {
        // The frame holds the 24 rows exactly: note 60's row starts at 11 x the height.
        DrawingEditor canvas(0, 1, 200, 24, 1);
        phraseWithNote(canvas, 256);
        canvas.draw();
        // A line on row 11 only.
        EXPECT_NE(canvas.at(20, 11), kPaper);
        EXPECT_EQ(canvas.at(20, 10), kPaper);
        EXPECT_EQ(canvas.at(20, 12), kPaper);
    }
    {
        DrawingEditor canvas(0, 1, 200, 48, 2);
        phraseWithNote(canvas, 256);
        canvas.draw();
        // A bar of one colour, rows 22 and 23, no border.
        const uint32 fill = canvas.at(20, 22);
        EXPECT_NE(fill, kPaper);
        EXPECT_EQ(canvas.at(16, 23), fill);
        EXPECT_EQ(canvas.at(29, 22), fill);
        EXPECT_EQ(canvas.at(20, 24), kPaper);
    }
    // A greyed track's border fades into the fill on rows of 3 to 6 pixels.
    const uint32 alphas[] = {0x60, 0x40, 0x20, 0x10};
    for (int32 height = 3; height <= 7; ++height) {
        SCOPED_TRACE(height);
        Song song;
        Track* track = song.AddTrack(nullptr, false);
        track->SetMuteState(1);
        DrawingEditor canvas(0, 1, 200, 24 * float(height), float(height));
        PhraseInstance* phrase = PlacePhrase(*track, 0, 1024);
        const int32 index = AddNote(phrase->workingNotes, 256, 256, 60);
        canvas.editor->AddTrack(track);
        canvas.draw();
        const uint32 fill = canvas.editor->GetNoteColor(0xFFBBBBBB, phrase, phrase->workingNotes.events[index], nullptr);
        const uint32 expected = height <= 6 ? BlendColors(0xFF808080, (fill & 0xFFFFFF) | alphas[height - 3] << 24)
                                            : 0xFF808080;
        const float top = 11 * float(height);
        EXPECT_EQ(canvas.at(20, top), expected);
        EXPECT_EQ(canvas.at(20, top + 1), fill);
    }
}

TEST(NoteDrawing, SelectionTints)
{
    struct Case {
        const char* what;
        uint32 tint;
        uint32 border;
        bool tintAlone;
    };
    const Case cases[] = {
        {"opaque tint", 0xFF00FF00, 0xFF0000FF, true},
        {"translucent tint", 0x8000FF00, 0xFF0000FF, false},
        {"translucent tint, black border", 0x8000FF00, 0xFF000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingEditor canvas(0, 1, 200, 120);
        PhraseInstance* phrase = phraseWithNote(canvas, 256);
        phrase->selected = 1;
        canvas.editor->SetNoteColorMode(0);
        canvas.editor->selectionTintColor = c.tint;
        canvas.editor->selectionBorderColor = c.border;
        uint32 border = 0;
        const uint32 fill = canvas.editor->GetNoteColor(0xFF78C2FF, phrase, phrase->workingNotes.events[0], &border);
        if (c.tintAlone) {
            EXPECT_EQ(fill, c.tint);
            EXPECT_EQ(border, c.border);
        } else {
            EXPECT_EQ(fill, BlendColors(0xFF78C2FF, c.tint));
            EXPECT_EQ(border, (c.border & 0xFFFFFF) != 0 ? c.border : 0xFF000000u);
        }
        // Not selected: the phrase colour and no border.
        phrase->selected = 0;
        EXPECT_EQ(canvas.editor->GetNoteColor(0xFF78C2FF, phrase, phrase->workingNotes.events[0], &border), 0xFF78C2FFu);
        EXPECT_EQ(border, 0u);
    }
}

TEST(NoteDrawing, ALockedNoteShowsTheLockAndItsName)
{
    DrawingEditor canvas(0, 1, 200, 400, 14);
    PhraseInstance* phrase = phraseWithNote(canvas, 512);
    phrase->workingNotes.events[0].flags |= NOTE_LOCKED;
    canvas.draw();
    ASSERT_NE(canvas.editor->noteText, nullptr);
    char name[16] = {};
    GetNoteNameWithOctave(60, name, &canvas.editor->scale, false);
    EXPECT_EQ(std::string(canvas.editor->noteText->Text()), std::string("['lock'] ") + name);
}

TEST(NoteDrawing, TheTriangleBeforeTheNoteNameIsDrawn)
{
    DrawingEditor canvas(0, 1, 200, 400, 14);
    PhraseInstance* phrase = phraseWithNote(canvas, 1024);
    phrase->workingNotes.events[0].flags &= ~NOTE_ABSOLUTE;
    canvas.editor->SetNoteLabelMode(3);
    canvas.draw();
    ASSERT_NE(canvas.editor->noteText, nullptr);
    const std::string text = canvas.editor->noteText->Text();
    EXPECT_NE(text.find(" \xE2\x96\xB8"), std::string::npos) << text;
    // Alone, the triangle still leaves ink: the symbol face stands in for the note font.
    canvas.editor->noteText->SetText("\xE2\x96\xB8");
    PBitmap alone(PRect(0, 0, 40, 40), 4);
    canvas.editor->noteText->Draw(&alone, PPoint(2, 2));
    int32 ink = 0;
    for (int32 y = 0; y < 40; ++y) {
        for (int32 x = 0; x < 40; ++x)
            ink += (alone.GetPixel(x, y) >> 24) != 0 ? 1 : 0;
    }
    EXPECT_GT(ink, 4);
}

TEST(NoteDrawing, PartsOfThreeOverlappingNotes)
{
    struct Case {
        int32 mode;
        uint8 part;
        float top;
        float bottom;
    };
    // Rows of 8: note 60 spans 16 to 24 in a 120-pixel frame.
    const Case cases[] = {
        {1, 0x30, 16, 18}, {1, 0x31, 18, 20}, {1, 0x32, 20, 22},
        {2, 0x30, 16, 24}, {2, 0x31, 17, 24}, {2, 0x32, 18, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " part " << int32(c.part));
        DrawingEditor canvas(0, 1, 200, 120, 8);
        PhraseInstance* phrase = phraseWithNote(canvas, 256);
        canvas.editor->SetEventPartsMode(c.mode);
        PhraseNoteEvent& event = phrase->workingNotes.events[0];
        event.lanes[canvas.editor->ActivePartSlot()] = c.part;
        float l = 0;
        float t = 0;
        float r = 0;
        float b = 0;
        canvas.editor->GetNoteRect(phrase, event, &l, &t, &r, &b);
        EXPECT_EQ(t, c.top);
        EXPECT_EQ(b, c.bottom);
        EXPECT_EQ(l, 16);
        EXPECT_EQ(r, 32);
    }
}

// The first of a group is drawn in the first pass (shortened by two pixels), the others in
// the parts pass (full length).
TEST(NoteDrawing, TheFirstOfAGroupIsDrawnInTheFirstPass)
{
    for (const uint8 part : {uint8(0x20), uint8(0x21)}) {
        SCOPED_TRACE(int32(part));
        DrawingEditor canvas(0, 1, 200, 120, 8);
        PhraseInstance* phrase = phraseWithNote(canvas, 256);
        canvas.editor->SetEventPartsMode(2);
        canvas.editor->eventPartsDirty[0] = canvas.editor->eventPartsDirty[1] = false;
        phrase->workingNotes.events[0].lanes[canvas.editor->ActivePartSlot()] = part;
        canvas.draw();
        EXPECT_NE(canvas.at(20, 22), kPaper);
        EXPECT_EQ(canvas.at(31, 22) != kPaper, part == 0x21);
    }
}

TEST(NoteDrawing, ChordToneColors)
{
    EXPECT_EQ(ChordToneColor(264), ChordToneColor(8));
    EXPECT_EQ(ChordToneColor(8), 0xFF55CC79u);
    EXPECT_EQ(ChordToneColor(2), 0xFFF9F100u);
    EXPECT_EQ(ChordToneColor(11), 0xFFD8007Eu);
    EXPECT_EQ(ChordToneColor(0), 0xFFC900DBu);
}

} // namespace

namespace {

// Label mode 1 names each note in the song's harmony at it, and the element keeps the last
// chord and scale it used.
TEST(NoteDrawing, LabelModeOneKeepsTheHarmonyOfTheLastLabelledNote)
{
    Song song;
    Track* track = song.AddTrack(nullptr, false);
    SongFragment* root = song.GetRootFragment();
    root->position = 0;
    root->length = 4096;
    root->chord.SetName("Am");
    ASSERT_TRUE(root->chord.IsSet());
    const int16 dorian[] = {2, 4, 5, 7, 9, 11, 0};
    root->scale = Scale("D dorian", 7, dorian);
    DrawingEditor canvas(0, 1, 200, 24 * 14, 14);
    PhraseInstance* phrase = PlacePhrase(*track, 0, 1024);
    AddNote(phrase->workingNotes, 256, 512, 60);
    canvas.editor->AddTrack(track);
    canvas.editor->SetNoteLabelMode(1);
    ASSERT_NE(canvas.editor->chord.noteCount, 0);
    canvas.draw();
    EXPECT_TRUE(canvas.editor->chord.IsSet());
    EXPECT_EQ(canvas.editor->chord.noteCount, root->chord.noteCount);
    EXPECT_EQ(canvas.editor->chord.notes[0], root->chord.notes[0]);
    EXPECT_EQ(canvas.editor->chord.notes[1], root->chord.notes[1]);
    EXPECT_TRUE(canvas.editor->scale.Equals(&root->scale));
}

} // namespace

// A shade asked again gives what it gave before, whichever shades were asked in between
// (the last one is kept for the next note).
TEST(NoteDrawing, AShadeIsTheSameWhateverWasAskedBefore)
{
    struct Shade {
        uint32 color;
        float intensity;
    };
    const std::vector<Shade> shades = {{0xFF3366CC, 0.9f}, {0xFF3366CC, 0.2f}, {0xFFCC6633, 0.9f},
        {0xFF3366CC, 0.9f}, {0xFF000000, 0.0f}, {0xFFFFFFFF, 1.0f}, {0xFFCC6633, 0.2f}};
    std::vector<uint32> first;
    for (const Shade& shade : shades)
        first.push_back(ShadeColorByIntensity(shade.color, shade.intensity));
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0], first[2]);
    for (size_t i = shades.size(); i-- > 0;) {
        EXPECT_EQ(ShadeColorByIntensity(shades[i].color, shades[i].intensity), first[i]) << i;
        EXPECT_EQ(ShadeColorByIntensity(shades[i].color, shades[i].intensity), first[i]) << i << ", asked twice";
    }
}
