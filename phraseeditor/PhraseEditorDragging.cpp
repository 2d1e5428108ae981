// The drag gestures of the phrase editor: each is one call made at a press on the window's
// job thread, polling the pointer until the buttons are released and changing the notes at
// each step so that the user sees them change. Every step changes the notes under the window
// lock; the pauses between polls hold no lock.
#include <algorithm>

#include "core/PMutex.h"
#include "core/SystemTime.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

constexpr int64 kPollInterval = 40000;
constexpr int32 kShortestNote = 16;
constexpr uint32 kCtrlKey = 2;

// A length dragged by the delta on the grid: at least 16 ticks and at least one grid.
int32 draggedLength(int32 length, int32 delta, int32 grid)
{
    return std::max(std::max(RoundTickToGrid(length + delta, grid), kShortestNote), grid);
}

} // namespace

int32 Editor::dragDelta(float x, float pressX) const
{
    return int32((x - pressX) / zoom * 256.0f);
}

bool Editor::DragNoteLengths(PPoint press, bool stopOnRowChange, PhraseInstance* anchorPhrase, int32 anchorIndex)
{
    UIWindowBase* window = effectiveWindow();
    if (window == nullptr)
        return false;
    TArray<SelectedNoteRef> notes;
    int32 pressRow = -1;
    PhraseNoteEvent* anchor = nullptr;
    int32 anchorLength = 0;
    {
        PMutexLocker locker(window->WindowLock());
        CollectSelectedNotes(&notes, false);
        PhraseNoteList* anchorList = stopOnRowChange ? nullptr : ShownNoteList(anchorPhrase);
        if (anchorList != nullptr && anchorList->CountEvents() > 0) {
            anchor = anchorList->GetEvent(anchorIndex);
            anchorLength = anchor->length;
        }
        pressRow = YToNote(press.y, true);
        for (TArray<int32>* values : {&dragOriginalValues, &dragCurrentValues}) {
            values->Reserve(notes.Count());
            values->SetCount(notes.Count());
            std::fill(values->begin(), values->end(), 0);
        }
        for (int32 i = 0; i < notes.Count(); ++i) {
            const PhraseNoteEvent& event = notes[i].list->events[notes[i].index];
            notes[i].value1 = event.length;
            if (tracks.Count() == 0) {
                dragOriginalValues[i] = event.start + notes[i].phrase->GetPosition();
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
        const bool together = anchor != nullptr && (window->ModifierKeysNow() & kCtrlKey) != 0;
        const int32 shared = together ? draggedLength(anchorLength, delta, grid) : 0;
        for (const SelectedNoteRef& note : notes) {
            PhraseNoteEvent& event = note.list->events[note.index];
            event.length = together ? shared : draggedLength(note.value1, delta, grid);
        }
        if (together)
            anchor->length = shared;
        eventPartsDirty[0] = eventPartsDirty[1] = true;
        Invalidate();
        changed = changed || delta != 0;
        return false;
    };
    PPoint pointer;
    int32 buttons = 0;
    window->GetMouse(&pointer, &buttons);
    while (buttons != 0) {
        if (handle(pointer))
            return true;
        Snooze(kPollInterval);
        window->GetMouse(&pointer, &buttons);
    }
    PMutexLocker locker(window->WindowLock());
    FitPhrasesToNotes();
    FitNoteRangeToPhrases();
    eventPartsDirty[0] = eventPartsDirty[1] = true;
    Invalidate();
    return changed;
}
