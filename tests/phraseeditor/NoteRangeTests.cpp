// The note range fitted to the shown phrases, and the vertical view a track keeps.
#include <gtest/gtest.h>

#include <vector>

#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;

namespace {

using Editor = PhraseEditorElement2;

// Lowest note first, as the case table reads. The phrases' own noteRanges hold the highest first,
// so the two values swap places when a case is set up.
struct Range {
    int16 lowest;
    int16 highest;
};

// Checks two ranges for each case: the notes found, limited to the rows available, and the wider
// range fitted around them with the margin and a minimum span.
TEST(NoteRange, FittingToThePhrases)
{
    struct Case {
        const char* what;
        std::vector<Range> phrases; // rendered-note ranges, each phrase over ticks 0..1024
        int32 margin;
        // -1 leaves the lowest row to the fit; another value fixes it.
        int16 userBottomRow;
        int16 bottom, top, fitBottom, fitTop;
    };
    // userRowHeight 8 keeps the rows as fitted: bottomNote and topNote stay as step 4 left them.
    const std::vector<Case> cases = {
        {"no phrase", {}, 0, -1, 48, 72, 48, 72},
        {"no phrase, margin 2", {}, 2, -1, 48, 72, 46, 74},
        {"a single note 60", {{60, 60}}, 0, -1, 60, 60, 54, 66},
        {"a single note 60, margin 2", {{60, 60}}, 2, -1, 60, 60, 54, 66},
        {"two phrases", {{50, 55}, {62, 70}}, 1, -1, 50, 70, 49, 71},
        {"a note at -20", {{-20, 64}}, 0, -1, -12, 64, -12, 64},
        {"a note at 150", {{100, 150}}, 0, -1, 100, 140, 100, 140},
        {"all below the rows", {{-40, -30}}, 0, -1, -12, -30, -27, -15},
        {"all above the rows", {{150, 160}}, 0, -1, 150, 140, 139, 151},
        {"a fixed lowest row", {{60, 64}}, 2, 36, 36, 44, 34, 46},
    };
    for (const Case& c : cases) {
        Song song;
        Track* track = song.AddTrack(nullptr, false);
        Editor editor(nullptr, 0, 1);
        editor.AddTrack(track);
        // The ranges are written by hand and no notes are added, so the fit is tested on the
        // stored ranges alone.
        for (const Range& range : c.phrases)
            PlacePhrase(*track, 0, 1024)->noteRanges[1] = {range.highest, range.lowest};
        if (c.phrases.empty())
            editor.ClearContent();
        editor.SetTimeRange(0, 1024);
        editor.SetNoteRangeMargin(c.margin);
        editor.userBottomRow = c.userBottomRow;
        editor.userRowHeight = 8;
        editor.FitNoteRangeToPhrases();
        EXPECT_EQ(editor.bottomNote, c.bottom) << c.what;
        EXPECT_EQ(editor.topNote, c.top) << c.what;
        EXPECT_EQ(editor.fitBottomNote, c.fitBottom) << c.what;
        EXPECT_EQ(editor.fitTopNote, c.fitTop) << c.what;
        EXPECT_FLOAT_EQ(editor.rowHeight, 8) << c.what;
    }
}

// The two outer phrases have wider ranges than the inner one, so counting either by mistake would
// change the result.
TEST(NoteRange, OnlyPhrasesInTheShownRangeCount)
{
    Editor editor(nullptr, Editor::kOptionOwnsPhrases, 1);
    PhraseInstance* inside = LoosePhrase(512, 512);
    inside->noteRanges[1] = {70, 60};
    PhraseInstance* after = LoosePhrase(2048, 512);
    after->noteRanges[1] = {90, 30};
    PhraseInstance* touching = LoosePhrase(0, 256);
    touching->noteRanges[1] = {100, 20};
    editor.AddPhrase(inside);
    editor.AddPhrase(after);
    editor.AddPhrase(touching);
    // The range runs from 256 up to but not including 2048. One phrase ends exactly at 256 and
    // another starts exactly at 2048; meeting the edge does not count as being shown.
    editor.SetTimeRange(256, 2048);
    editor.userRowHeight = 5;
    editor.FitNoteRangeToPhrases();
    EXPECT_EQ(editor.bottomNote, 60);
    EXPECT_EQ(editor.topNote, 70);
    // The guitar kinds read the other list's range, and an empty one takes the rendered one.
    editor.SetDisplayKind(4);
    // This range is narrower than the rendered 60 to 70, so the result tells which of the two was
    // read.
    inside->noteRanges[0] = {66, 64};
    editor.FitNoteRangeToPhrases();
    EXPECT_EQ(editor.bottomNote, 64);
    EXPECT_EQ(editor.topNote, 66);
}

TEST(NoteRange, AutomaticRowHeightComesFromTheNoteArea)
{
    Editor editor(nullptr, Editor::kOptionMargin, 1);
    // The margin option takes 2 of the 122 pixels, leaving 120 for rows.
    editor.SetNoteAreaHeight(122);
    editor.SetMaxRowHeight(3);
    editor.FitNoteRangeToPhrases();
    // Rows 48..72 (25) in 120 pixels would be 4.8 high; at most 3 they leave 15 spare rows,
    // half of them below.
    EXPECT_FLOAT_EQ(editor.rowHeight, 3);
    // At 3 pixels there is room for 40 rows. Half of the 15 spare rows, rounded down to 7, moves
    // the bottom from 48 to 41, while topNote stays at 72 and does not count the rows left above
    // it.
    EXPECT_EQ(editor.topNote, 72);
    EXPECT_EQ(editor.bottomNote, 41);
    // A height chosen by the user wins over both the maximum of 3 and the height of the area.
    editor.userRowHeight = 8;
    editor.SetNoteAreaHeight(1000);
    editor.FitNoteRangeToPhrases();
    EXPECT_FLOAT_EQ(editor.rowHeight, 8);
}

TEST(NoteRange, ViewStateAndTrackViews)
{
    Song song;
    Track* track = song.AddTrack(nullptr, false);
    Editor editor(nullptr, 0, 1);
    // Both calls come before a track is added and must cope with having none.
    editor.SaveViewToTrack();
    editor.RestoreViewFromTrack();
    editor.AddTrack(track);
    editor.userRowHeight = 6;
    editor.userBottomRow = 30;
    editor.rowPixelOffset = 4;
    editor.SaveViewToTrack();
    EXPECT_FLOAT_EQ(track->editorViewZoom, 6);
    EXPECT_EQ(track->editorViewSetting1, 30);
    EXPECT_EQ(track->editorViewSetting2, 4);
    // The fields are overwritten first, so the values checked after restoring can only have come
    // from the track.
    editor.userRowHeight = -1;
    editor.userBottomRow = -1;
    editor.rowPixelOffset = 0;
    editor.RestoreViewFromTrack();
    EXPECT_FLOAT_EQ(editor.userRowHeight, 6);
    EXPECT_EQ(editor.userBottomRow, 30);
    EXPECT_EQ(editor.rowPixelOffset, 4);

    editor.topNote = 70;
    editor.InvalidateNoteRange();
    EXPECT_EQ(editor.topNote, 0);
    editor.lastBounds = PRect(0, 0, 10, 10);
    editor.ResetLastBounds();
    EXPECT_EQ(editor.lastBounds, PRect(0, 0, 0, 0));
    editor.SetShowTrackCurve(true);
    EXPECT_TRUE(editor.showTrackCurve);
    // Showing phrases at full height drops the user's own row and row height, so both go back to
    // -1 and the layout is marked for renewal.
    editor.userBottomRow = 30;
    editor.SetFullHeightPhrases(true);
    EXPECT_EQ(editor.userBottomRow, -1);
    EXPECT_FLOAT_EQ(editor.userRowHeight, -1);
    EXPECT_TRUE(editor.layoutDirty);
}

// Both phrases belong to the shown track, but only the second note of the first phrase is
// selected. One copy makes its count 3, and the phrase without a selection keeps its single note.
TEST(NoteRange, DuplicatingSelectedNotes)
{
    Song song;
    Track* track = song.AddTrack(nullptr, false);
    PhraseInstance* selected = PlacePhrase(*track, 0, 1024);
    PhraseInstance* unselected = PlacePhrase(*track, 1024, 1024);
    AddNote(selected->workingNotes, 0, 128, 60);
    AddNote(selected->workingNotes, 256, 128, 62);
    selected->workingNotes.SelectEvent(1);
    AddNote(unselected->workingNotes, 0, 128, 60);
    Editor editor(nullptr, 0, 1);
    editor.AddTrack(track);
    editor.DuplicateSelectedNotes();
    EXPECT_EQ(selected->workingNotes.CountEvents(), 3);
    EXPECT_EQ(unselected->workingNotes.CountEvents(), 1);
}

} // namespace
