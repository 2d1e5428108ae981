// The areas around phrase blocks and the searches under the pointer, and the guitar
// tablature's layout, drawing and hit tests.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "tests/phraseeditor/DrawingFixtures.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;
namespace options = phrase_editor_options;

namespace {

using Editor = PhraseEditorElement2;

// The editor has two ways to say that there is no area. The title boxes and edge handles return
// this one, with right and bottom at -1.
bool isEmpty(const PRect& r)
{
    return r.left == 0 && r.top == 0 && r.right == -1 && r.bottom == -1;
}

// The history areas return all zeros instead, so the two checks can't stand in for each other.
bool isNone(const PRect& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// Each note is given as start, length and pitch. The phrase always runs from tick 0 to 1024, so
// phrases made here overlap each other whatever their notes. Repeated calls are fine, since the
// flag is only switched on.
PhraseInstance* ownPhrase(DrawingEditor& canvas, std::initializer_list<std::array<int32, 3>> notes)
{
    PhraseInstance* phrase = LoosePhrase(0, 1024);
    for (const auto& note : notes)
        AddNote(phrase->workingNotes, note[0], note[1], int16(note[2]));
    canvas.editor->options |= Editor::kOptionOwnsPhrases;
    canvas.editor->AddPhrase(phrase);
    return phrase;
}

// Each level moves the grip 8 pixels right, which is exactly its width, so the grips of stacked
// phrases lie side by side: level 2 starts 16 pixels into the block. A grip reaches from 9 pixels
// above the block to 3 pixels inside it.
TEST(PhraseHandles, GripsOfStackedPhrases)
{
    DrawingEditor canvas(0, 1, 200, 96);
    PhraseInstance* phrase = ownPhrase(canvas, {{0, 256, 60}});
    const PRect block = canvas.editor->GetPhraseRect(phrase);
    for (const int32 level : {0, 1, 2}) {
        // The level is set by hand and nothing is drawn afterwards, because drawing works the
        // levels out anew.
        phrase->overlapLevel = level;
        const PRect grip = canvas.editor->GetPhraseGripRect(phrase);
        EXPECT_EQ(grip.left, block.left + 8 * float(level));
        EXPECT_EQ(grip.right - grip.left, 8);
        EXPECT_EQ(grip.top, block.top - 9);
        EXPECT_EQ(grip.bottom, block.top + 3);
    }
}

// In the piano roll three square boxes stand in a row on top of the block, each as wide as a label
// line is high. The drum view puts all three in the first place, and rows of one pixel keep only
// the third, moved inside the block.
TEST(PhraseHandles, TitleBoxes)
{
    struct Case {
        const char* what;
        uint64 options;
        float rowHeight;
        bool withSecond;
    };
    const Case cases[] = {
        {"piano roll", 0, 4, true},
        {"compact view", 0, 1, true},
        {"drum view", options::kDrumView, 4, false},
        {"no second controller", 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingEditor canvas(c.options, 1, 200, 24 * c.rowHeight, c.rowHeight);
        PhraseInstance* phrase = ownPhrase(canvas, {{0, 256, 60}});
        if (c.withSecond)
            phrase->def.rhythmGenerator = std::make_unique<PhraseController>();
        Editor* editor = canvas.editor.get();
        const PRect r = editor->GetPhraseRect(phrase);
        const float h = float(editor->labelLineHeight);
        const PRect one = editor->GetTitleBoxRect1(phrase);
        const PRect two = editor->GetTitleBoxRect2(phrase);
        const PRect three = editor->GetTitleBoxRect3(phrase);
        const PRect regeneration = editor->GetAutoRegenerationBoxRect(phrase);
        if (c.rowHeight <= 1) {
            EXPECT_TRUE(isEmpty(one));
            EXPECT_TRUE(isEmpty(two));
            EXPECT_EQ(three, PRect(r.left, r.top, r.left + h, r.top + h + 1)) << "inside the block's corner";
            EXPECT_TRUE(isEmpty(regeneration));
            // The remaining checks are about boxes above the block, which rows of one pixel don't
            // have.
            continue;
        }
        EXPECT_EQ(one, PRect(r.left, r.top - h, r.left + h, r.top));
        if ((c.options & options::kDrumView) != 0) {
            EXPECT_EQ(two, one);
            EXPECT_EQ(three, one);
            // The title starts 2 pixels after the first box in the drum view and 2 pixels after
            // the second box otherwise.
            EXPECT_EQ(editor->GetTitleTextRect(phrase).left, r.left + h + 2);
        } else {
            EXPECT_EQ(two, PRect(r.left + h, r.top - h, r.left + 2 * h, r.top));
            EXPECT_EQ(three, PRect(r.left + 2 * h, r.top - h, r.left + 3 * h, r.top));
            EXPECT_EQ(editor->GetTitleTextRect(phrase).left, r.left + 2 * h + 2);
        }
        if (c.withSecond) {
            EXPECT_EQ(regeneration, PRect(three.right, three.top, three.right + h, three.bottom));
        } else {
            EXPECT_TRUE(isEmpty(regeneration));
        }
    }
}

// The back arrow ends where the 20-pixel navigator begins, so the whole area is one icon wider
// than the navigator. The forward arrow takes the navigator's last pixels, up to the block's right
// edge. A ghost phrase has none of these areas.
TEST(PhraseHandles, NavigatorAreasAndEdgeHandles)
{
    DrawingEditor canvas(0, 1, 200, 96);
    PhraseInstance* root = ownPhrase(canvas, {{0, 256, 60}});
    PhraseInstance* ghost = ownPhrase(canvas, {{0, 256, 60}});
    ghost->ghostOf = root;
    root->navigatorWidth = 20;
    Editor* editor = canvas.editor.get();
    EXPECT_TRUE(isNone(editor->GetHistoryBackRect(ghost)));
    EXPECT_TRUE(isNone(editor->GetHistoryForwardRect(ghost)));
    EXPECT_TRUE(isNone(editor->GetHistoryNavigatorRect(ghost)));
    const PRect r = editor->GetPhraseRect(root);
    const float bw = float(editor->arrowIcons[0]->Width());
    EXPECT_EQ(editor->GetHistoryNavigatorRect(root).left, r.right - 20 - bw);
    EXPECT_EQ(editor->GetHistoryBackRect(root).right, r.right - 20);
    EXPECT_EQ(editor->GetHistoryForwardRect(root).left, r.right - bw);
    EXPECT_EQ(editor->GetPhraseEndHandleRect(root).left, r.right - editor->edgeHandleWidth);
    // With this flag set the phrase loses both edge handles, so neither edge offers an area to
    // drag.
    root->def.flags |= 0x20000;
    EXPECT_TRUE(isEmpty(editor->GetPhraseEndHandleRect(root)));
    EXPECT_TRUE(isEmpty(editor->GetPhraseStartHandleRect(root)));
}

TEST(NoteSearch, OnTheEndWithinOneScaledPixelInTheRightHalf)
{
    struct Case {
        const char* what;
        uint64 options;
        float x;
        bool hit;
        bool onEnd;
    };
    // Note 60 from tick 256 to 1024: x 16 to 64, rows 44 to 48; a scaled pixel is the
    // base size.
    const float end = 64 - UIElement::Scaled(1.0f);
    const Case cases[] = {
        {"on the end", 0, end + 0.5f, true, true},
        {"just before it", 0, end - 0.5f, true, false},
        {"past the note", 0, 64, false, false},
        {"drum view: never on the end", options::kDrumView, 17, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingEditor canvas(c.options, 1, 200, 96);
        PhraseInstance* phrase = ownPhrase(canvas, {{256, 768, 60}});
        PhraseInstance* found = nullptr;
        int32 index = -1;
        // Starts as true, so a false result shows that the search wrote it.
        bool onEnd = true;
        EXPECT_EQ(canvas.editor->NoteAt(PPoint(c.x, 46), &found, &index, &onEnd), c.hit);
        if (c.hit) {
            EXPECT_EQ(found, phrase);
            EXPECT_EQ(index, 0);
            EXPECT_EQ(onEnd, c.onEnd);
        }
    }
}

// The point at y 38 lies between the rows of notes 64 (28 to 32) and 60 (44 to 48), so no note is
// under it while both blocks contain it. The nearer notes decide: x 40 falls within the late ones,
// x 32 to 48, and x 10 within the early ones, x 0 to 16.
TEST(NoteSearch, OfOverlappingBlocksTheNearerNoteAndTheUpperPartWin)
{
    {
        DrawingEditor canvas(0, 1, 200, 96);
        PhraseInstance* early = ownPhrase(canvas, {{0, 256, 60}, {0, 256, 64}});
        PhraseInstance* late = ownPhrase(canvas, {{512, 256, 60}, {512, 256, 64}});
        PhraseInstance* found = nullptr;
        ASSERT_TRUE(canvas.editor->PhraseAtPoint(PPoint(40, 38), &found, nullptr));
        EXPECT_EQ(found, late);
        ASSERT_TRUE(canvas.editor->PhraseAtPoint(PPoint(10, 38), &found, nullptr));
        EXPECT_EQ(found, early);
        ASSERT_TRUE(canvas.editor->PhraseAtPoint(PPoint(40, 38), &found, late));
        EXPECT_EQ(found, early) << "the ignored phrase is passed over";
    }
    {
        DrawingEditor canvas(0, 1, 200, 96);
        PhraseInstance* lower = ownPhrase(canvas, {{256, 256, 60}});
        PhraseInstance* upper = ownPhrase(canvas, {{256, 256, 60}});
        // The mode is set before the slot is asked for, so that the lane values go to the part
        // this mode shows.
        canvas.editor->SetEventPartsMode(2);
        const int32 slot = canvas.editor->ActivePartSlot();
        lower->workingNotes.events[0].lanes[slot] = 0x20;
        upper->workingNotes.events[0].lanes[slot] = 0x21;
        PhraseInstance* found = nullptr;
        // The two notes have the same time and pitch and differ in their lane value. The point is
        // in the lower half of the row, which runs from 44 to 48.
        ASSERT_TRUE(canvas.editor->PhraseAtPoint(PPoint(20, 47), &found, nullptr));
        EXPECT_EQ(found, upper);
    }
}

TEST(NoteSearch, QueriesAboutTheShownPhrases)
{
    // Declared before the canvas so that the tracks outlive the editor that points to them.
    Song song;
    DrawingEditor canvas(0, 1, 200, 96);
    Editor* editor = canvas.editor.get();
    EXPECT_EQ(editor->FirstPhrase(), nullptr);
    EXPECT_EQ(editor->CurrentTrack(), nullptr);
    Track* first = song.AddTrack(nullptr, false);
    Track* second = song.AddTrack(nullptr, false);
    PhraseInstance* a = PlacePhrase(*first, 0, 1024);
    AddNote(a->workingNotes, 0, 256, 60);
    PhraseInstance* b = PlacePhrase(*second, 0, 1024);
    AddNote(b->workingNotes, 0, 256, 62);
    editor->AddTrack(first);
    editor->AddTrack(second);
    EXPECT_EQ(editor->FirstPhrase(), a);
    EXPECT_EQ(editor->CurrentTrack(), first);
    // An edit track takes the place of the first shown track as the current one.
    editor->editTrack = second;
    EXPECT_EQ(editor->CurrentTrack(), second);
    // The result tells whether any shown note is selected. The edit phrase is set only when all
    // selected notes are in one phrase, so with a second phrase involved the call still returns
    // true but leaves null.
    EXPECT_FALSE(editor->UpdateSelectedNotesPhrase());
    b->workingNotes.events[0].flags |= NOTE_SELECTED;
    EXPECT_TRUE(editor->UpdateSelectedNotesPhrase());
    EXPECT_EQ(editor->editPhrase, b);
    a->workingNotes.events[0].flags |= NOTE_SELECTED;
    EXPECT_TRUE(editor->UpdateSelectedNotesPhrase());
    EXPECT_EQ(editor->editPhrase, nullptr) << "two phrases with selected notes";
    PhraseInstance* found = nullptr;
    int32 index = -1;
    int32 tick = 0;
    // Both phrases have a note at tick 0, and the one on the track added first is returned. A null
    // tick or a tick where no note starts gives false.
    EXPECT_TRUE(editor->NoteStartingAt(&found, &index, &tick));
    EXPECT_EQ(found, a);
    EXPECT_FALSE(editor->NoteStartingAt(&found, &index, nullptr));
    tick = 5;
    EXPECT_FALSE(editor->NoteStartingAt(&found, &index, &tick));
}

// The tablature of a six-string guitar in a frame 70 pixels high.
struct Tablature {
    // Members are initialised in this order, and the editor pointer is taken from the canvas, so
    // the canvas has to stay first.
    DrawingEditor canvas{0, 100, 300, 70};
    Editor* editor = canvas.editor.get();
    PhraseInstance* phrase = LoosePhrase(0, 1024);

    Tablature()
    {
        editor->options |= Editor::kOptionOwnsPhrases;
        editor->AddPhrase(phrase);
    }
    int32 addNote(int32 start, int32 string, int32 fret)
    {
        const int32 index = AddNote(phrase->workingNotes, start, 256, 60);
        // The string goes into the low byte and the fret into the next: string 2, fret 5 gives
        // 0x0502. The casts to uint8 keep string -1 at 0xFF; without them its sign bits would
        // overwrite the fret.
        phrase->workingNotes.events[index].guitar_position = uint32(uint8(string)) | uint32(uint8(fret)) << 8;
        return index;
    }
};

// Six lines need seven gaps, so the spacing is 70 / 7 = 10. String 0 is the bottom line at y 60
// and string 5 the top one at y 10. Column 30 is read because it lies clear of the beat lines at
// 16 and 32.
TEST(Tablature, SixStringsInSeventyPixels)
{
    Tablature tab;
    tab.canvas.draw();
    EXPECT_EQ(tab.editor->stringSpacing, 10);
    EXPECT_EQ(tab.editor->tabTopOffset, 10);
    for (int32 y = 0; y < 70; ++y) {
        const bool line = y >= 10 && y <= 60 && y % 10 == 0;
        EXPECT_EQ(tab.canvas.at(30, float(y)) != kPaper, line) << y;
    }
    // The bottom line keeps the line colour, each line above is darker.
    EXPECT_EQ(tab.canvas.at(30, 60), Token(0xF30000));
    EXPECT_NE(tab.canvas.at(30, 50), tab.canvas.at(30, 60));
}

TEST(Tablature, NotesOffTheStringsAreNotDrawn)
{
    for (const int32 string : {-1, 2}) {
        SCOPED_TRACE(string);
        Tablature tab;
        tab.addNote(256, string, 3);
        tab.canvas.draw();
        // String 2 lies at y 40; the note's circle sits at x 16 (beat lines at 0, 16, 32).
        EXPECT_EQ(tab.canvas.inked(PRect(17, 36, 31, 40)) > 0, string == 2);
    }
}

TEST(Tablature, TheFretFontFollowsTheSpacing)
{
    Tablature tab;
    tab.editor->LayoutTablature();
    RichText* first = tab.editor->fretText.get();
    ASSERT_NE(first, nullptr);
    // Pixel sizes are held as negative sizes.
    const float firstSize = std::fabs(first->Font()->Size());
    tab.editor->LayoutTablature();
    EXPECT_EQ(tab.editor->fretText.get(), first) << "equal spacing keeps the text";
    // Half the height gives a spacing of 35 / 7 = 5, and the fret text has to follow with a
    // smaller font.
    tab.editor->SetFrame(PRect(0, 0, 300, 35));
    tab.editor->LayoutTablature();
    EXPECT_EQ(tab.editor->stringSpacing, 5);
    EXPECT_EQ(tab.editor->fretTextSpacing, 5);
    ASSERT_NE(tab.editor->fretText, nullptr);
    EXPECT_LT(std::fabs(tab.editor->fretText->Font()->Size()), firstSize);
}

// One text object serves the frets, so after drawing it still holds the text and colour of the
// last one drawn. The single note makes that the fret under test.
TEST(Tablature, ASelectedFretIsWhite)
{
    for (const bool selected : {false, true}) {
        Tablature tab;
        const int32 index = tab.addNote(256, 2, 5);
        if (selected)
            tab.phrase->workingNotes.events[index].flags |= NOTE_SELECTED;
        tab.canvas.draw();
        EXPECT_EQ(std::string(tab.editor->fretText->Text()), "5");
        EXPECT_EQ(tab.editor->fretText->Color() == 0xFFFFFFFF, selected);
    }
}

// A block reaches half a spacing, 5 pixels, beyond its highest and lowest strings. String 2 lies
// at 60 - 2 x 10 = 40, so one note there gives 35 to 45.
TEST(Tablature, BlocksAndSearches)
{
    Tablature tab;
    // Nothing is drawn in this test, so the spacing that the areas and searches rely on has to be
    // laid out first.
    tab.editor->LayoutTablature();
    // No events: from string 6 (a spacing above the top line) to string 0.
    const PRect empty = tab.editor->GetTabPhraseRect(tab.phrase);
    EXPECT_EQ(empty.top, 0 - 5);
    EXPECT_EQ(empty.bottom, 60 + 5);
    const int32 index = tab.addNote(256, 2, 7);
    const PRect block = tab.editor->GetTabPhraseRect(tab.phrase);
    EXPECT_EQ(block.top, 40 - 5);
    EXPECT_EQ(block.bottom, 40 + 5);
    PhraseInstance* found = nullptr;
    int32 foundIndex = -1;
    bool onBar = true;
    // The note runs from x 16 to 32. Near its start the fret circle is hit and onBar becomes
    // false; at x 28 the hit is on the bar behind it. A point at y 52 is outside the string's 35
    // to 45 and finds nothing.
    ASSERT_TRUE(tab.editor->TabNoteAt(PPoint(17, 41), &found, &foundIndex, &onBar));
    EXPECT_EQ(found, tab.phrase);
    EXPECT_EQ(foundIndex, index);
    EXPECT_FALSE(onBar);
    ASSERT_TRUE(tab.editor->TabNoteAt(PPoint(28, 41), &found, &foundIndex, &onBar));
    EXPECT_TRUE(onBar);
    EXPECT_FALSE(tab.editor->TabNoteAt(PPoint(17, 52), &found, &foundIndex, &onBar));
    EXPECT_TRUE(tab.editor->TabPhraseAtPoint(PPoint(20, 41), &found, nullptr));
    EXPECT_EQ(found, tab.phrase);
}

} // namespace
