// The phrase editor's own drawing on a memory bitmap: the shown width, the row shading and
// harmony marks by row height, the stacking of phrases, the drawing order of selected
// phrases, the beat grid, the cursor, the "Edited" label and the key column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/PBitmap.h"
#include "music/chords/NoteNames.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "tests/phraseeditor/DrawingFixtures.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;
namespace options = phrase_editor_options;

namespace {

using Editor = PhraseEditorElement2;

// A quarter is 256 ticks and takes 16 pixels here, so a range of 100 ticks would come to about 6
// pixels. The shown width is raised to 16 instead: column 15 is the last one painted and column 16
// keeps the paper colour.
TEST(FrameDrawing, ARangeUnderAQuarterIsDrawnOneQuarterWide)
{
    DrawingEditor canvas(0, 1, 200, 120);
    canvas.editor->SetTimeRange(0, 100);
    canvas.editor->colors[0] = 0xFFFFFFFF;
    canvas.draw();
    EXPECT_EQ(canvas.editor->visibleWidth, 16);
    EXPECT_NE(canvas.at(15, 10), kPaper);
    EXPECT_EQ(canvas.at(16, 10), kPaper);
}

// Each kind of drawing is tried just below and at its smallest row height: key rows, key lines and
// drum rows start at 4 pixels, chord marks at 3. The scale marks are tried at 3 alone, once for
// each shading mode.
TEST(FrameDrawing, RowShadingNeedsFourPixelsAndMarksThree)
{
    struct Case {
        const char* what;
        uint64 options;
        float rowHeight;
        int32 scaleShading;
        int32 chordShading;
        bool inked;
    };
    const Case cases[] = {
        {"black key rows at 3", options::kBlackKeyRows, 3, 0, 0, false},
        {"black key rows at 4", options::kBlackKeyRows, 4, 0, 0, true},
        {"white key lines at 3", options::kWhiteKeyLines, 3, 0, 0, false},
        {"white key lines at 4", options::kWhiteKeyLines, 4, 0, 0, true},
        {"drum rows at 3", options::kDrumView, 3, 0, 0, false},
        {"drum rows at 4", options::kDrumView, 4, 0, 0, true},
        {"scale marks at 3", 0, 3, 1, 0, true},
        {"scale marks outside the scale at 3", 0, 3, 2, 0, true},
        {"chord marks at 3", 0, 3, 0, 1, true},
        {"chord marks at 2", 0, 2, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingEditor canvas(c.options, 1, 200, 120, c.rowHeight);
        Scale major;
        major.SetMajor();
        // Both marks are added in every case, whatever it tests. Only the options and the two
        // shading modes differ, so a case without ink also shows that marks with shading 0 draw
        // nothing.
        canvas.editor->AddScaleMark(0, 1024, &major);
        BasicChord triad;
        triad.SetMajorTriad();
        canvas.editor->AddChordMark(0, 1024, &triad, &major);
        canvas.editor->SetScaleShading(c.scaleShading);
        canvas.editor->SetChordShading(c.chordShading);
        canvas.draw();
        // The whole bitmap is searched, so any other drawing would spoil the cases that expect no
        // ink; the options therefore hold just the flag under test, or 0.
        EXPECT_EQ(canvas.inked(PRect(0, 0, 200, 120)) > 0, c.inked);
    }
}

// The first two phrases cover ticks 0 to 256 and get levels 0 and 1. The third starts at 512,
// after both have ended, so its level goes back to 0. The levels are read after draw(), which
// works them out.
TEST(FrameDrawing, PhrasesAtOnePositionStack)
{
    DrawingEditor canvas(0, 1, 200, 120);
    std::vector<PhraseInstance*> phrases;
    for (const int32 position : {0, 0, 512}) {
        PhraseInstance* phrase = LoosePhrase(position, 256);
        AddNote(phrase->workingNotes, 0, 128, 60);
        canvas.editor->AddPhrase(phrase);
        phrases.push_back(phrase);
    }
    // The phrases are raw pointers that the test never deletes; this flag leaves them to the
    // editor. It has to be set before the editor goes away.
    canvas.editor->options |= Editor::kOptionOwnsPhrases;
    canvas.draw();
    EXPECT_EQ(phrases[0]->overlapLevel, 0);
    EXPECT_EQ(phrases[1]->overlapLevel, 1);
    EXPECT_EQ(phrases[2]->overlapLevel, 0);
}

// With parts shown (the MIDI preview) a selected phrase keeps its place in the list;
// otherwise it is drawn last, over the others.
TEST(FrameDrawing, SelectedPhrasesComeLastOnlyWithoutParts)
{
    for (const int32 partsMode : {0, 2}) {
        SCOPED_TRACE(partsMode);
        DrawingEditor canvas(Editor::kOptionOwnsPhrases, 1, 200, 120);
        // The selected phrase is added first, so plain list order would let the other one cover
        // it. Both hold the same note, x 16 to 32, which makes the colour at one point tell which
        // phrase was drawn last.
        PhraseInstance* selected = LoosePhrase(0, 512);
        AddNote(selected->workingNotes, 256, 256, 60);
        selected->selected = 1;
        PhraseInstance* other = LoosePhrase(0, 512);
        AddNote(other->workingNotes, 256, 256, 60);
        canvas.editor->AddPhrase(selected);
        canvas.editor->AddPhrase(other);
        canvas.editor->SetEventPartsMode(partsMode);
        canvas.draw();
        // The lower half of the note row: both notes cover it in either mode.
        const uint32 tint = canvas.editor->selectionTintColor;
        // The pixel is compared with the tint itself, which works only for an opaque tint: a
        // translucent one would be mixed with what lies below.
        ASSERT_EQ(tint >> 24, 0xFFu);
        if (partsMode == 0) {
            EXPECT_EQ(canvas.at(22, 70), tint);
        } else {
            EXPECT_NE(canvas.at(22, 70), tint);
        }
    }
}

// Spacing is zoom x grid / 256 pixels. Grid 64 at zoom 16 gives 4 pixels, too close, and is
// doubled to 8, where every second line falls on a beat. Grid 85 gives about 5.3 pixels and goes
// straight to beats 16 pixels apart. A grid or zoom of zero or less draws no line and must not
// hang or divide by zero.
TEST(FrameDrawing, GridLines)
{
    struct Case {
        const char* what;
        float zoom;
        int32 grid;
        int32 spacing; // 0: no line at all
        int32 strongEvery;
    };
    const Case cases[] = {
        {"grid 64 at zoom 16 coarsens to 8 pixels", 16, 64, 8, 2},
        {"triplets of 85 at zoom 16 become beats", 16, 85, 16, 1},
        {"quarters at zoom 32", 32, 256, 32, 1},
        {"grid 0", 16, 0, 0, 1},
        {"negative grid", 16, -64, 0, 1},
        {"zoom 0", 0, 64, 0, 1},
        {"negative zoom", -16, 64, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PBitmap bitmap(PRect(0, 0, 130, 4), 4);
        PBitmap::FillRect(bitmap, bitmap.Bounds(), 0, kPaper);
        DrawGridLines(&bitmap, PRect(0, 0, 130, 4), c.zoom, c.grid);
        // Two reference pixels are painted with the same fills over paper, beat colour at 0 and
        // step colour at 1. The expected values thus follow from FillRect and hold no blending
        // arithmetic of their own.
        PBitmap reference(PRect(0, 0, 2, 1), 4);
        const uint32 beat = Token(0x220000);
        const uint32 step = Token(0x210000);
        PBitmap::FillRect(reference, PRect(0, 0, 2, 1), 0, kPaper);
        PBitmap::FillRect(reference, PRect(0, 0, 1, 1), 1, beat);
        PBitmap::FillRect(reference, PRect(1, 0, 2, 1), 1, step);
        for (int32 x = 0; x < 130; ++x) {
            const uint32 pixel = bitmap.GetPixel(x, 2);
            // The test for spacing 0 must come first, since x % 0 is undefined.
            if (c.spacing == 0 || x % c.spacing != 0) {
                EXPECT_EQ(pixel, kPaper) << x;
            } else {
                const bool isStrong = (x / c.spacing) % c.strongEvery == 0;
                EXPECT_EQ(pixel, reference.GetPixel(isStrong ? 0 : 1, 0)) << x;
            }
        }
    }
}

// The key column takes the first 30 pixels, so tick 0 lies at x 30 and not at 0. The cursor colour
// fills just that column; the next one is inked too, but in another colour.
TEST(FrameDrawing, TheCursorAtTheStartLiesOnTheNoteAreasLeftEdge)
{
    DrawingEditor canvas(options::kCursor | Editor::kOptionKeyColumn, 1, 200, 120);
    canvas.editor->SetKeyboardWidth(30);
    canvas.editor->cursorTick = 0;
    canvas.draw();
    EXPECT_EQ(canvas.at(30, 50), Token(0x1C0000));
    EXPECT_NE(canvas.at(31, 50), Token(0x1C0000));
    EXPECT_NE(canvas.at(31, 50), kPaper);
}

// An edited phrase of the editor's own brings up the label by itself. Once a track is shown, the
// edited flag is not enough and the label area is inked only with a status text.
TEST(FrameDrawing, TheEditedLabel)
{
    struct Case {
        const char* what;
        bool edited;
        bool withTrack;
        bool statusShown;
        bool label;
    };
    const Case cases[] = {
        {"one own phrase, edited", true, false, false, true},
        {"one own phrase, not edited", false, false, false, false},
        {"a track shown", true, true, false, false},
        {"a track shown with a status text", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The song is declared before the canvas so that it is destroyed after it: the editor
        // holds a pointer to the song's track.
        Song song;
        DrawingEditor canvas(Editor::kOptionOwnsPhrases, 1, 200, 120);
        PhraseInstance* phrase = LoosePhrase(0, 1024);
        if (c.edited)
            phrase->def.flags |= 0x200000;
        canvas.editor->AddPhrase(phrase);
        if (c.withTrack)
            canvas.editor->AddTrack(song.AddTrack(nullptr, false));
        canvas.editor->statusTextShown = c.statusShown;
        canvas.editor->statusText = "Recording";
        canvas.draw();
        // The unedited case proves that nothing else inks this area, so ink here can only come
        // from the label.
        EXPECT_EQ(canvas.inked(PRect(8, 8, 40, 20)) > 0, c.label);
    }
}

// Rows of half a pixel leave no key column, even though a width of 40 was asked for. Rows of 10
// pixels give a column 60 wide, which ends at x 100 and so begins at x 40, with 39 still paper.
TEST(KeyColumn, KeyWidthFollowsTheRowHeight)
{
    DrawingEditor thin(Editor::kOptionKeyColumn, 1, 200, 120, 0.5f);
    thin.editor->SetKeyboardWidth(40);
    thin.draw();
    EXPECT_EQ(thin.editor->keyColumnWidth, 0);
    EXPECT_EQ(thin.inked(PRect(0, 0, 40, 120)), 0);

    DrawingEditor wide(0, 1, 200, 240, 10);
    wide.editor->DrawKeyboard(wide.bitmap.get(), 100, 0, 100, 0x0F0000);
    EXPECT_EQ(wide.editor->keyColumnWidth, 60);
    EXPECT_NE(wide.at(40, 235), kPaper);
    EXPECT_EQ(wide.at(39, 235), kPaper);
}

// Keys past 127, the highest MIDI note, keep their black and white pattern but in reddish colours.
// The lowest row is note 126, so note 127 covers y 180 to 190, 128 covers 170 to 180 and 129
// covers 160 to 170.
TEST(KeyColumn, RowsAboveTheLastNote)
{
    DrawingEditor canvas(0, 1, 200, 200, 10);
    canvas.editor->SetNoteRange(140, 126);
    canvas.editor->DrawKeyboard(canvas.bitmap.get(), 100, 0, 60, 0x0F0000);
    // Note n's row starts at 200 - (n - 125) x 10.
    EXPECT_EQ(canvas.at(45, 175), 0xFF884444u) << "G sharp above 127";
    EXPECT_EQ(canvas.at(45, 165), 0xFFFFAAAAu) << "A above 127";
    EXPECT_EQ(canvas.at(45, 185), 0xFFFFFFFFu) << "G of 127";
}

// No scale is set, so the degrees come from the one the editor starts with. Notes in the scale get
// a coloured box at the column's left edge; a note outside it shows the plain key there.
TEST(KeyColumn, ScaleDegreesOfCMajor)
{
    DrawingEditor canvas(0, 1, 200, 300, 14);
    canvas.editor->SetNoteRange(80, 60);
    canvas.editor->SetScaleDegreeLabels(1);
    canvas.editor->DrawKeyboard(canvas.bitmap.get(), 100, 0, 100, 0x0F0000);
    const float left = 100 - canvas.editor->keyColumnWidth;
    // Note 60 is the bottom row and starts at 300 - 14 = 286; note 65 starts at 300 - 6 x 14 =
    // 216.
    auto rowTop = [](int32 note) { return 300.0f - float(note - 59) * 14; };
    EXPECT_EQ(canvas.at(left + 1, rowTop(65) + 3), 0xFF84C1FFu) << "F carries IV";
    EXPECT_EQ(canvas.at(left + 1, rowTop(66) + 3), 0xFF111111u) << "F sharp carries no box";
    EXPECT_EQ(canvas.at(left + 1, rowTop(60) + 3), 0xFF84C1FFu) << "C carries I";
}

TEST(KeyColumn, DrumNamesNeedFivePixelRows)
{
    for (const float rowHeight : {4.0f, 5.0f}) {
        SCOPED_TRACE(rowHeight);
        DrawingEditor canvas(options::kDrumView, 1, 200, 200, rowHeight);
        canvas.editor->SetNoteRange(60, 36);
        auto snare = std::make_unique<drumpreset>();
        snare->SetName("Snare");
        snare->note = 38;
        snare->show = 1;
        canvas.editor->drumMap.presets.push_back(std::move(snare));
        canvas.editor->DrawKeyboard(canvas.bitmap.get(), 100, 0, 100, 0xFFFFFFFF);
        // The range begins at note 36, so note 38 is the third row from the bottom: its top is 185
        // at row height 5 and 188 at 4.
        const float top = 200 - float(38 - 35) * rowHeight;
        const int32 ink = canvas.inked(PRect(0, top, 101, top + rowHeight));
        EXPECT_EQ(ink > 0, rowHeight == 5);
    }
}

} // namespace

namespace {

// A zoom fitted into a note area of no width is 0: drawing still ends.
TEST(FrameDrawing, AZoomOfZeroDrawsWithoutDividingByIt)
{
    DrawingEditor canvas(PhraseEditorElement2::kOptionFitZoom | PhraseEditorElement2::kOptionOwnsPhrases, 1, 200, 96);
    PhraseInstance* phrase = LoosePhrase(0, 1024);
    AddNote(phrase->workingNotes, 0, 256, 60);
    canvas.editor->AddPhrase(phrase);
    // Only the editor's frame loses its width; the bitmap stays 200 pixels wide. With zoom 0 no
    // pixel can be turned into a tick, so the visible range is expected to be the phrase's own, 0
    // to 1024.
    canvas.editor->SetFrame(PRect(0, 0, 0, 96));
    canvas.draw();
    EXPECT_EQ(canvas.editor->zoom, 0);
    EXPECT_EQ(canvas.editor->visibleStartTick, 0);
    EXPECT_EQ(canvas.editor->visibleEndTick, 1024);
}

} // namespace
