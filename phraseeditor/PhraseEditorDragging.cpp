// The drag gestures of the phrase editor: each is one call made at a press on the window's
// job thread, polling the pointer until the buttons are released and changing the notes at
// each step so that the user sees them change. Every step changes the notes under the window
// lock; the pauses between polls hold no lock.
#include <algorithm>

#include "core/PMutex.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "phraseeditor/PhraseEditorDraggingPoll.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/window/UIWindowBase.h"

namespace {

using phrase_editor_gestures::PollUntilRelease;
using Editor = PhraseEditorElement2;

// Lengths and distances here are in ticks.
constexpr int32 kShortestNote = 16;
constexpr uint32 kShiftKey = 1;
constexpr uint32 kCtrlKey = 2;
// Of a note's end dragged with Ctrl and Shift: ticks it may overlap the next note.
constexpr int32 kAllowedOverlap = 16;
constexpr int32 kShortestDraggedEnd = 32;

// A length dragged by the delta on the grid: at least 16 ticks and at least one grid.
int32 draggedLength(int32 length, int32 delta, int32 grid)
{
    return std::max(std::max(RoundTickToGrid(length + delta, grid), kShortestNote), grid);
}

} // namespace

// Both arrays run parallel to the collected notes, index by index. The fill clears what an earlier
// gesture left in them.
void Editor::resetDragValues(int32 count)
{
    for (TArray<int32>* values : {&dragOriginalValues, &dragCurrentValues}) {
        values->Reserve(count);
        values->SetCount(count);
        std::fill(values->begin(), values->end(), 0);
    }
}

// At a zoom of 64, 10 pixels are 40 ticks. Callers pass the press position and not the last
// poll's, so each step starts from the values at the press and rounding errors do not add up. The
// zoom must not be 0.
int32 Editor::dragDelta(float x, float pressX) const
{
    return int32((x - pressX) / zoom * 256.0f);
}

// Returns true when a row change ended the gesture, otherwise whether the pointer was ever a
// non-zero number of ticks from the press.
bool Editor::DragNoteLengths(PPoint press, bool stopOnRowChange, PhraseInstance* anchorPhrase, int32 anchorIndex)
{
    UIWindowBase* window = EffectiveWindow();
    if (window == nullptr)
        return false;
    TArray<SelectedNoteRef> notes;
    int32 pressRow = -1;
    PhraseNoteEvent* anchor = nullptr;
    int32 anchorLength = 0;
    {
        PMutexLocker locker(window->WindowLock());
        CollectSelectedNotes(&notes, false);
        // With stopOnRowChange there is no anchor, and so no common length under Ctrl. The anchor
        // pointer and the note indices are used until the release, so the lists must not be
        // reordered or reallocated meanwhile.
        PhraseNoteList* anchorList = stopOnRowChange ? nullptr : ShownNoteList(anchorPhrase);
        if (anchorList != nullptr && anchorList->CountEvents() > 0) {
            anchor = anchorList->GetEvent(anchorIndex);
            anchorLength = anchor->length;
        }
        pressRow = YToNote(press.y, true);
        resetDragValues(notes.Count());
        for (int32 i = 0; i < notes.Count(); ++i) {
            const PhraseNoteEvent& event = notes[i].list->events[notes[i].index];
            // The length at the press is kept because event.length is overwritten at every step.
            notes[i].value1 = event.length;
            if (tracks.Count() == 0) {
                dragOriginalValues[i] = event.start + notes[i].phrase->GetPosition();
                // Changing a length does not move the start, so both values are the same song
                // position.
                dragCurrentValues[i] = dragOriginalValues[i];
            }
        }
    }
    bool changed = false;
    float lastX = press.x;
    int32 lastRow = pressRow;
    // One poll's change; true when the gesture ends at a row change.
    auto handle = [&](PPoint pointer) {
        PMutexLocker locker(window->WindowLock());
        const int32 row = YToNote(pointer.y, true);
        // The row is compared too, since a purely vertical move must still reach the row-change
        // test below. A row of -1 is ignored and does not end the gesture.
        if (row == -1 || (pointer.x == lastX && row == lastRow))
            return false;
        lastX = pointer.x;
        lastRow = row;
        if (stopOnRowChange && row != pressRow) {
            Invalidate();
            return true;
        }
        const int32 grid = PositionGrid();
        const int32 delta = dragDelta(pointer.x, press.x);
        // Ctrl is read at each poll, so it can be pressed or let go during the drag. The selected
        // notes return to their own lengths, as these are computed from value1.
        const bool together = anchor != nullptr && (window->ModifierKeysNow() & kCtrlKey) != 0;
        const int32 shared = together ? draggedLength(anchorLength, delta, grid) : 0;
        for (const SelectedNoteRef& note : notes) {
            PhraseNoteEvent& event = note.list->events[note.index];
            event.length = together ? shared : draggedLength(note.value1, delta, grid);
        }
        // The anchor may lie outside the selection, in which case the loop above has not reached
        // it.
        if (together)
            anchor->length = shared;
        eventPartsDirty[0] = eventPartsDirty[1] = true;
        Invalidate();
        changed = changed || delta != 0;
        return false;
    };
    // A row change skips the fitting below, and the notes keep the lengths of the last step.
    if (PollUntilRelease(window, handle))
        return true;
    PMutexLocker locker(window->WindowLock());
    FitPhrasesToNotes();
    FitNoteRangeToPhrases();
    eventPartsDirty[0] = eventPartsDirty[1] = true;
    Invalidate();
    return changed;
}

// The shared frame of the single-note drags. prepare runs once and stores the values at the press,
// and step then gets the whole distance from the press at each poll. Both run under the window
// lock, and this call returns only after the polling ends, so they may capture the caller's locals
// by reference.
bool Editor::dragOneNote(PPoint press, PhraseInstance* phrase, int32 index,
    const std::function<void(const PhraseNoteList& list, int32 index)>& prepare,
    const std::function<void(PhraseNoteEvent& event, int32 delta, int32 grid, uint32 modifiers)>& step)
{
    UIWindowBase* window = EffectiveWindow();
    PhraseNoteList* list = ShownNoteList(phrase);
    if (window == nullptr || list == nullptr || list->CountEvents() == 0)
        return false;
    // The count test above must come first: for an empty list the upper bound would be -1, below
    // the lower one, which std::clamp does not allow.
    index = std::clamp(index, 0, list->CountEvents() - 1);
    {
        PMutexLocker locker(window->WindowLock());
        prepare(*list, index);
    }
    bool changed = false;
    PollUntilRelease(window, [&](PPoint pointer) {
        // Vertical movement alone changes nothing. Away from the press column, step runs even for
        // a resting pointer, so a change of modifier keys takes effect at once.
        if (pointer.x == press.x)
            return false;
        PMutexLocker locker(window->WindowLock());
        step(list->events[index], dragDelta(pointer.x, press.x), PositionGrid(), window->ModifierKeysNow());
        Invalidate();
        changed = true;
        return false;
    });
    PMutexLocker locker(window->WindowLock());
    Invalidate();
    return changed;
}

// The note keeps its length and stays between its neighbours in the list, which must be in order
// of start for this to hold. With the previous note ending at 120, the next starting at 480 and a
// length of 120, the start can lie from 120 to 360.
bool Editor::DragNoteStartBetweenNeighbours(PPoint press, PhraseInstance* phrase, int32 index)
{
    int32 lower = 0;
    int32 upper = 0;
    int32 pressStart = 0;
    auto prepare = [&](const PhraseNoteList& list, int32 at) {
        const PhraseNoteEvent& event = list.events[at];
        pressStart = event.start;
        if (at > 0)
            lower = list.events[at - 1].start + list.events[at - 1].length;
        upper = at + 1 < list.CountEvents() ? list.events[at + 1].start - event.length : phrase->GetLength();
    };
    auto step = [&](PhraseNoteEvent& event, int32 delta, int32 grid, uint32) {
        const int32 start = RoundTickToGrid(pressStart + delta, grid);
        // The limits are applied after the rounding, so a note can rest against a neighbour that
        // is off the grid.
        event.start = start < lower ? lower : (start >= upper ? upper : start);
    };
    return dragOneNote(press, phrase, index, prepare, step);
}

// The start stays fixed and the end, not the length, is rounded to the grid. A note from 100 to
// 240 dragged by 240 on a grid of 120 ends at 480 and is 380 long.
bool Editor::DragNoteEnd(PPoint press, PhraseInstance* phrase, int32 index)
{
    int32 limit = 0;
    int32 pressEnd = 0;
    auto prepare = [&](const PhraseNoteList& list, int32 at) {
        const PhraseNoteEvent& event = list.events[at];
        limit = at + 1 < list.CountEvents() ? list.events[at + 1].start : phrase->GetLength();
        pressEnd = event.start + event.length;
    };
    auto step = [&](PhraseNoteEvent& event, int32 delta, int32 grid, uint32 modifiers) {
        int32 length = RoundTickToGrid(pressEnd + delta, grid) - event.start;
        // The minimum comes before the limit, so the limit wins: with the next note 20 ticks after
        // the start, the length is 20 and not 32.
        length = std::max(std::max(length, grid), kShortestDraggedEnd);
        // Both keys must be down. For a start of 100 and a limit of 480, the length then stops at
        // 396 instead of 380.
        if ((modifiers & (kShiftKey | kCtrlKey)) == (kShiftKey | kCtrlKey)) {
            if (event.start + length >= limit + kAllowedOverlap)
                length = limit - event.start + kAllowedOverlap;
        } else if (event.start + length >= limit) {
            length = limit - event.start;
        }
        event.length = length;
    };
    return dragOneNote(press, phrase, index, prepare, step);
}

// Neighbours do not limit this drag, only the phrase does.
bool Editor::DragNoteStart(PPoint press, PhraseInstance* phrase, int32 index)
{
    int32 pressStart = 0;
    auto prepare = [&](const PhraseNoteList& list, int32 at) { pressStart = list.events[at].start; };
    auto step = [&](PhraseNoteEvent& event, int32 delta, int32 grid, uint32) {
        const int32 length = phrase->GetLength();
        const int32 start = std::max(RoundTickToGrid(pressStart + delta, grid), 0);
        // A start at or past the phrase's end goes one grid step before it: 1800 for a length of
        // 1920 and a grid of 120.
        event.start = start >= length ? length - grid : start;
        // The phrase is regenerated and rendered at every step, still under the lock that
        // dragOneNote holds, so the drag shows its result while it goes on.
        phrase->Regenerate(nullptr);
        phrase->Render(0, length, &chord, &scale, false, true, false);
    };
    return dragOneNote(press, phrase, index, prepare, step);
}
