// A press on the phrase editor's empty space, on the window's job thread: the marker and the
// position cursor follow it, a double click or Ctrl creates notes (a chord's six with Ctrl
// and Alt) whose length the pointer then drags, and otherwise the rubber band selects.
#include <algorithm>

#include "core/PMutex.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/NoteListRedescription.h"
#include "music/phrases/PhraseInstance.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/platform/MouseCursor.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

constexpr uint32 kSecondaryButton = 2;
constexpr uint32 kCtrlKey = 2;
constexpr uint32 kAltKey = 4;
constexpr int32 kInvalidateMode = 3;
constexpr int32 kCursorArrow = 0;
constexpr int32 kCursorPencil = 4;
// A lower bound for a single new note's length: a grid of 4, or of 0, gives 16, while a grid of
// 120 stays 120.
constexpr int32 kShortestNewNote = 16;
constexpr int32 kChordNotes = 6;
constexpr int32 kHighestNote = 127;
// A chord note by its index, offset by semitones, not wrapped into the next octave.
constexpr uint32 kChordNoteFlags = NOTE_CHORD | NOTE_BY_SEMITONES | NOTE_NO_WRAP;

} // namespace

// A secondary press ends at the context menu, before the selection is touched. Other presses clear
// the selection, then either create notes or start the rubber band.
void Editor::emptySpaceMouseDown(UIWindowBase* window, PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    {
        PMutexLocker locker(window->WindowLock());
        if ((options & kOptionMarkerClick) != 0)
            selectedMarker = FindMarkerAt(XToTick(point.x, 0, false, nullptr));
        if (buttons == kSecondaryButton && (options & kOptionMarkerClick) != 0)
            window->Invalidate(Frame(), kInvalidateMode, this);
    }
    if (buttons == kSecondaryButton) {
        // The menu handler is called outside the locked blocks, unlike the cursor handler below,
        // which runs with the window lock taken.
        if (const PhraseEditorHandler& handler = handlers[kContextMenu]) {
            PhraseEditorCall call;
            call.onEmptySpace = true;
            call.point = point;
            handler(this, call);
        }
        return;
    }
    {
        PMutexLocker locker(window->WindowLock());
        DeselectAll();
        constexpr uint64 kCursorFollowsClicks = kOptionPositionCursor | kOptionClickMovesCursor;
        // Comparing with the whole mask requires both options; a plain non-zero test would accept
        // either one.
        if ((options & kCursorFollowsClicks) == kCursorFollowsClicks) {
            cursorTick = XToTick(point.x, PositionGrid(), false, nullptr);
            // The call carries no position; cursorTick is set first so that the handler can read
            // the new one from the editor.
            if (const PhraseEditorHandler& handler = handlers[kCursorMoved]) {
                PhraseEditorCall call;
                handler(this, call);
            }
        }
        window->Invalidate(Frame(), kInvalidateMode, this);
        Invalidate();
    }
    if (clicks == 2 || (modifiers & kCtrlKey) != 0) {
        createNotes(window, point, modifiers);
        return;
    }
    // The lasso runs without the lock held here. With it switched off, the cleared selection is
    // still reported below, and index -1 says that no note was clicked.
    if ((options & kOptionNoLasso) == 0)
        TrackLasso(point, LassoSelectEditedNotes);
    PMutexLocker locker(window->WindowLock());
    NotifySelectionChanged();
    callHandler(kNoteClicked, nullptr, -1);
}

// Inserts and renders the notes under the lock, releases it for the length drag, then takes it
// again to report the result. The tracking depth raised here must be lowered on each way out,
// including the early return.
void Editor::createNotes(UIWindowBase* window, PPoint point, uint32 modifiers)
{
    window->TrackingDepthAdd(1);
    SetMouseCursor(kCursorPencil, window);
    const bool drumView = (options & kOptionDrumView) != 0;
    // Both keys are required: a modifier value of 2 (Ctrl alone) masks to 2 and gives one note,
    // while 6 gives the chord. In the drum modes both keys still give one note.
    const bool chordNotes = (modifiers & (kCtrlKey | kAltKey)) == (kCtrlKey | kAltKey)
        && (options & (kOptionDrumView | kOptionSingleDrumNote)) == 0;
    PhraseInstance* target = nullptr;
    PhraseNoteList* list = nullptr;
    {
        PMutexLocker locker(window->WindowLock());
        const int32 grid = PositionGrid();
        const int32 tick = XToTick(point.x, grid, !drumView, nullptr);
        const int32 note = YToNote(point.y, true);
        target = FirstPhrase();
        list = ShownNoteList(target);
        // The cast turns negative notes into large numbers, -1 into 65535, so one comparison
        // rejects notes below 0 as well as above 127.
        if (uint16(note) > kHighestNote || list == nullptr) {
            SetMouseCursor(kCursorArrow, window);
            window->TrackingDepthAdd(-1);
            return;
        }
        // Events count from their phrase's start.
        const int32 start = tick - target->GetPosition();
        if (chordNotes) {
            DeselectAll();
            // The six events share one start and differ only in their chord index, 0 to 5. The
            // pressed row has to pass the range test above but does not choose their pitch.
            for (int32 i = 0; i < kChordNotes; ++i) {
                PhraseNoteEvent event;
                event.InitEmpty(start, grid);
                event.flags = kChordNoteFlags;
                event.note_index = int8(i);
                // Each note is selected as soon as it is inserted, because a later sorted insert
                // may shift the index just returned.
                SelectNote(target, list->InsertSorted(event, false));
            }
        } else {
            PhraseNoteEvent event;
            event.InitEmpty(start, std::max(grid, kShortestNewNote));
            event.note_rendered = int16(note);
            // In drum view the row itself is the note, stored as absolute. Elsewhere the note is
            // described by the phrase's note kind together with the editor's scale and chord.
            if (drumView) {
                event.flags = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;
                event.note_index = int8(note);
            } else {
                DescribeNote(event, target->noteKind, note, &scale, &chord);
            }
            const int32 index = list->InsertSorted(event, false);
            DeselectAll();
            SelectNote(target, index);
        }
        target->SetDirty(PhraseInstance::DirtyFit::LengthOnly);
        renderEditedPhrase(target);
        Invalidate();
        // When windowSource is set, it is named as the source of the repaint in place of this
        // editor.
        window->Invalidate(Frame(), kInvalidateMode, windowSource != nullptr ? windowSource : this);
    }
    // No existing note was pressed, hence the null phrase; the new notes were left selected above.
    // The lock is already released, as this gesture waits for the pointer.
    DragNoteLengths(point, false, nullptr, 0);
    SetMouseCursor(kCursorArrow, window);
    PMutexLocker locker(window->WindowLock());
    callHandler(kSelectionChanged, target, list->SingleSelectedIndex());
    resetDragValues(1);
    const int32 single = list->SingleSelectedIndex();
    // For a single note, both drag values take its song tick: a start of 240 in a phrase at 960
    // gives 1200. A negative index leaves them as resetDragValues set them.
    if (single >= 0)
        dragCurrentValues[0] = dragOriginalValues[0] = list->events[single].start + target->GetPosition();
    callHandler(kModified, nullptr, -1);
    window->TrackingDepthAdd(-1);
}
