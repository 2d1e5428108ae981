// PhraseEditorElement2: the note range fitted to the shown phrases, and the vertical view a
// track keeps for the editor.
#include <algorithm>

#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

// Both ends start at this value, and GetNoteRange updates them through the pointers. If both still
// hold it afterwards, no phrase gave a note and the default range is used.
constexpr int16 kUnset = 255;
constexpr int16 kEmptyBottom = 48;
constexpr int16 kEmptyTop = 72;
constexpr int16 kLowestRow = -12;
constexpr int16 kHighestRow = 140;

} // namespace

void PhraseEditorElement2::FitNoteRangeToPhrases()
{
    int16 lo = kUnset;
    int16 hi = kUnset;
    if (tracks.Count() == 0 && phrases.Count() == 0) {
        lo = kEmptyBottom;
        hi = kEmptyTop;
    } else {
        const bool guitarList = displayKind == 2 || displayKind == 4;
        for (PhraseInstance* phrase : shownPhrases()) {
            const int32 position = phrase->GetPosition();
            // Only phrases overlapping the visible ticks count, with their end excluded: a phrase
            // at 960 of length 480 counts when startTick is 1439 but not when it is 1440.
            if (position < endTick && position + phrase->GetLength() > startTick)
                phrase->GetNoteRange(guitarList, &lo, &hi);
        }
        if ((lo == kUnset && hi == kUnset) || hi < lo) {
            lo = kEmptyBottom;
            hi = kEmptyTop;
        }
    }
    bottomNote = lo;
    topNote = hi;
    if (lo < kLowestRow) {
        bottomNote = kLowestRow;
    } else if (hi > kHighestRow) {
        topNote = kHighestRow;
    } else if (hi < kLowestRow || lo > kHighestRow) {
        topNote = 72;
        bottomNote = 60;
    }
    const int32 m = noteRangeMargin;
    // With a margin of 2, notes 48 to 72 are fitted as 46 to 74, which is 29 rows.
    fitBottomNote = int16(bottomNote - m);
    fitTopNote = int16(topNote + m);
    // A user's bottom row moves the range but keeps its size: with bottom row 40, span 24 and
    // margin 2, the rows run from 40 to 68, again 29.
    if (userBottomRow >= 0) {
        const int32 span = topNote - bottomNote;
        fitBottomNote = bottomNote = userBottomRow;
        fitTopNote = topNote = int16(userBottomRow + span + 2 * m);
    }
    // Rows are added in pairs, one at each end, so the result may pass the minimum by one: 29 rows
    // with a minimum of 32 become 31, then 33.
    while (fitTopNote - fitBottomNote + 1 < minimumRows) {
        ++fitTopNote;
        --fitBottomNote;
    }
    // A row height chosen by the user is used as it is; only the automatic view divides the
    // available height among the rows.
    if (userRowHeight > 0) {
        rowHeight = userRowHeight;
        return;
    }
    const int32 rows = std::max(fitTopNote - fitBottomNote + 1, int32(minimumRows));
    ComputeRowLayout((noteAreaHeight - 2 * margin) / float(rows));
}

// Only the first track keeps the view; without tracks nothing is saved or restored.
void PhraseEditorElement2::SaveViewToTrack()
{
    if (tracks.Count() == 0)
        return;
    Track* first = tracks.ItemAt(0);
    first->editorViewZoom = userRowHeight;
    first->editorViewSetting1 = userBottomRow;
    first->editorViewSetting2 = rowPixelOffset;
}

// This sets only the user's values; the visible rows follow at the next FitNoteRangeToPhrases.
void PhraseEditorElement2::RestoreViewFromTrack()
{
    if (tracks.Count() == 0)
        return;
    const Track* first = tracks.ItemAt(0);
    userRowHeight = first->editorViewZoom;
    userBottomRow = int16(first->editorViewSetting1);
    rowPixelOffset = first->editorViewSetting2;
}

void PhraseEditorElement2::DuplicateSelectedNotes()
{
    for (PhraseInstance* phrase : shownPhrases()) {
        PhraseNoteList* list = ShownNoteList(phrase);
        if (list != nullptr && list->CountSelected() > 0)
            list->DuplicateSelected();
    }
}
