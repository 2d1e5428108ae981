// Presses on the phrase editor, on the window's job thread: the key column scrolls and zooms
// the rows; in display kind 2 a press on a note selects it and then resizes, moves, splits or
// joins it. What a press reads and changes runs under the window lock, never while a gesture
// sleeps between polls; the gestures take the lock for their own steps.
#include "core/PMutex.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDraggingPoll.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/platform/MouseCursor.h"
#include "ui/window/UIWindowBase.h"

namespace {

using phrase_editor_gestures::PollUntilRelease;
using Editor = PhraseEditorElement2;

// Buttons are compared for equality, not tested as bits. A value of 3 matches neither constant: on
// the key column it resets the view, and on a note it goes on like a primary press.
constexpr uint32 kPrimaryButton = 1;
constexpr uint32 kSecondaryButton = 2;
constexpr uint32 kCtrlKey = 2;
constexpr uint32 kAltKey = 4;
constexpr int32 kInvalidateMode = 3;
constexpr int32 kCursorVerticalResize = 2;
constexpr int32 kCursorPencil = 4;
constexpr int32 kWholeTrack = 0x7FFFFF;
constexpr int32 kTablatureKind = 101;

const char* const kGuitarEditingMessage
    = "Note editing is possible only if you enable rendering \nthe guitar track before entering note editing "
      "mode.\nIt means all variations are applied and removed from the phrases and track.\n\nSee: track guitar "
      "settings";

} // namespace

// Static, so one value serves every editor. It holds the id of the first track of the editor
// pressed last, or 0 if that editor had no tracks.
int32 Editor::lastPressedTrackId = 0;

bool Editor::keyColumnIsHandle() const
{
    // Three bits are masked and compared with two, so the rhythm view bit must be clear while the
    // other two are set.
    return (options & (kOptionKeyColumnHandle | kOptionRhythmView | kOptionKeyColumn))
        == (kOptionKeyColumnHandle | kOptionKeyColumn);
}

bool Editor::onKeyColumn(PPoint point) const
{
    // Only x is tested, and the right edge is excluded: with the frame at 100 and a width of 40, x
    // = 100 is on the column and x = 140 is on the notes.
    const PRect frame = Frame();
    return point.x >= frame.left && point.x < frame.left + keyboardWidth;
}

// An unset slot is skipped, so callers need no test of their own. The handler runs before this
// returns, under whatever lock the caller holds.
void Editor::callHandler(int32 slot, PhraseInstance* phrase, int32 index)
{
    const PhraseEditorHandler& handler = handlers[slot];
    if (!handler)
        return;
    PhraseEditorCall call;
    call.phrase = phrase;
    call.index = index;
    handler(this, call);
}

void Editor::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    // With editing off, only a press on the key column handle goes further. EditMouseDown tests
    // the column before it tests this option, so the press still reaches the column's gesture.
    if ((options & kOptionEditingOff) != 0) {
        if (keyColumnIsHandle() && onKeyColumn(point))
            EditMouseDown(point, buttons, clicks, modifiers);
        return;
    }
    switch (displayKind) {
    case 2:
        EditMouseDown(point, buttons, clicks, modifiers);
        return;
    case 1:
    case 4:
    case 100:
    case kTablatureKind: {
        UIWindowBase* window = EffectiveWindow();
        bool guitarRendered = false;
        {
            PMutexLocker locker(window != nullptr ? window->WindowLock() : nullptr);
            lastPressedElement = this;
            Track* first = tracks.Count() > 0 ? tracks.ItemAt(0) : nullptr;
            lastPressedTrackId = first != nullptr ? first->GetId() : 0;
            guitarRendered = first != nullptr && first->guitarRendering;
        }
        // The flag was copied out under the lock, and the message is shown after the locker's
        // scope has ended, so this function does not hold the window lock while it is up.
        if (displayKind == kTablatureKind && !guitarRendered)
            UIWindowBase::ShowInfoMessage(window, kGuitarEditingMessage);
        return;
    }
    default:
        return;
    }
}

// Finds what was pressed and hands over to one of three gestures. The lock covers only the hit
// test and is released before a gesture starts, because the gestures poll and take it themselves.
void Editor::EditMouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    UIWindowBase* window = EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return;
    if (keyColumnIsHandle() && onKeyColumn(point)) {
        keyColumnMouseDown(window, point, buttons, clicks);
        return;
    }
    if ((options & kOptionEditingOff) != 0)
        return;
    PhraseInstance* phrase = nullptr;
    int32 index = -1;
    bool onEnd = false;
    bool hit = false;
    {
        PMutexLocker locker(window->WindowLock());
        // A note whose phrase has no shown list counts as a miss. noteMouseDown relies on this, as
        // it uses the list without a null test.
        hit = NoteAt(point, &phrase, &index, &onEnd) && ShownNoteList(phrase) != nullptr;
    }
    // In drum view the end of a note is not reported as an end, so a press there moves the note
    // instead of resizing it.
    if (hit)
        noteMouseDown(window, point, buttons, clicks, modifiers, phrase, index, onEnd && (options & kOptionDrumView) == 0);
    else
        emptySpaceMouseDown(window, point, buttons, clicks, modifiers);
}

// A single primary press drags the rows until release; a further click or another button gives up
// the user's own scroll and zoom.
void Editor::keyColumnMouseDown(UIWindowBase* window, PPoint point, uint32 buttons, int32 clicks)
{
    if (buttons != kPrimaryButton || clicks > 1) {
        PMutexLocker locker(window->WindowLock());
        // Negative values mean automatic: FitNoteRangeToPhrases uses the bottom row only from 0 up
        // and the row height only above 0.
        userBottomRow = -1;
        userRowHeight = -1.0f;
        layoutDirty = true;
        Invalidate();
        FitNoteRangeToPhrases();
        return;
    }
    // Paired with the decrement after the poll; a return added between them would leave the depth
    // raised.
    window->TrackingDepthAdd(1);
    SetMouseCursor(kCursorVerticalResize, window);
    float lastY = point.y;
    PollUntilRelease(window, [&](PPoint pointer) {
        if (pointer.y == lastY)
            return false;
        PMutexLocker locker(window->WindowLock());
        // The distance is counted from the last handled position, not from the press: y going 200,
        // 206, 206, 203 gives 6, a skipped poll, then -3. With Ctrl or Alt only the sign matters,
        // one zoom step for each change.
        const float dy = pointer.y - lastY;
        if ((window->ModifierKeysNow() & (kCtrlKey | kAltKey)) != 0)
            ZoomRows(dy > 0 ? -1 : 1);
        else
            ScrollRowsByPixels(int32(dy));
        FitNoteRangeToPhrases();
        lastY = pointer.y;
        window->Invalidate(Frame(), kInvalidateMode, this);
        return false;
    });
    RefreshMouseCursor(window);
    window->TrackingDepthAdd(-1);
}

// Settles the selection first, then runs at most one gesture: resize, split or join, or move. The
// lock is released between steps and the list may change meanwhile, so the index is checked
// against the count again before it is used.
void Editor::noteMouseDown(UIWindowBase* window, PPoint point, uint32 buttons, int32 clicks, uint32 modifiers,
    PhraseInstance* phrase, int32 index, bool onEnd)
{
    const bool ctrl = (modifiers & kCtrlKey) != 0;
    PhraseNoteList* list = ShownNoteList(phrase);
    bool selected = false;
    {
        PMutexLocker locker(window->WindowLock());
        if (index >= list->CountEvents())
            return;
        // This only asks for a repaint when another marker lies under the press; selectedMarker
        // itself is left as it is.
        if ((options & kOptionMarkerClick) != 0 && FindMarkerAt(XToTick(point.x, 0, false, nullptr)) != selectedMarker)
            Invalidate();
        selected = (list->events[index].flags & NOTE_SELECTED) != 0;
        // A plain press on an unselected note replaces the selection. On a selected note the
        // selection stays, so that a whole group can be dragged by one of its notes.
        if (!ctrl && !selected) {
            DeselectAll();
            SelectNote(phrase, index);
            callHandler(kSelectionChanged, phrase, index);
            callHandler(kNoteClicked, nullptr, index);
        }
    }
    bool clickOnly = false;
    if (ctrl) {
        const bool dragged = window->WaitForDragStart();
        // With Ctrl, a click without a drag toggles the note and ends there. Dragging an
        // unselected note first toggles it on, then goes on to copy and move. Dragging a selected
        // note skips the toggle, which would drop it from the selection about to be copied.
        if (!selected || !dragged) {
            clickOnly = !dragged;
            PMutexLocker locker(window->WindowLock());
            if (index < list->CountEvents())
                list->events[index].flags ^= NOTE_SELECTED;
            NotifySelectionChanged();
            UpdateSelectedNotesPhrase();
            callHandler(kNoteClicked, nullptr, index);
        }
    }
    {
        PMutexLocker locker(window->WindowLock());
        window->Invalidate(Frame(), kInvalidateMode, this);
        // Read again because the steps above may have changed the flag; a note no longer in the
        // list counts as unselected.
        selected = index < list->CountEvents() && (list->events[index].flags & NOTE_SELECTED) != 0;
        // While this is set, MouseMoved leaves the pointer's shape alone. A secondary press never
        // sets it, so its early return has nothing to clear.
        editInProgress = buttons != kSecondaryButton;
    }
    if (buttons == kSecondaryButton) {
        if (const PhraseEditorHandler& handler = handlers[kContextMenu]) {
            PhraseEditorCall call;
            call.point = point;
            handler(this, call);
        }
        return;
    }
    // Only a single click resizes. A double click on the end of a selected note falls through to
    // splitOrJoin, where the end position means a join.
    if (onEnd && clicks == 1 && !clickOnly) {
        window->TrackingDepthAdd(1);
        SetMouseCursor(kCursorPencil, window);
        if (DragNoteLengths(point, false, phrase, index)) {
            PMutexLocker locker(window->WindowLock());
            callHandler(kModified, nullptr, -1);
        }
        window->TrackingDepthAdd(-1);
    } else if (selected && !clickOnly && (clicks == 2 || (modifiers & kAltKey) != 0)) {
        splitOrJoin(window, point, phrase, index);
    } else if (selected && !clickOnly) {
        if (ctrl) {
            PMutexLocker locker(window->WindowLock());
            // Another thread's lock leaves the selection alone: the drag then moves it whole.
            if (locker.IsLocked())
                list->DuplicateSelected();
        }
        const bool moved = DragNotes(point, false);
        PMutexLocker locker(window->WindowLock());
        // Sorting or duplicating can change the indexes, so the selection is reported again even
        // though the same notes may still be selected.
        if (list->SortEvents() || ctrl)
            callHandler(kSelectionChanged, phrase, list->SingleSelectedIndex());
        if (moved)
            callHandler(kModified, nullptr, -1);
    }
    // Each gesture branch comes through here; a return added above would leave the pointer's shape
    // frozen in MouseMoved.
    PMutexLocker locker(window->WindowLock());
    editInProgress = false;
}

// The press position picks the operation. For a phrase at 960 and a note starting at 240 with
// length 480, the note spans song ticks 1200 to 1680. Tick 1440 splits it at 1440 - 960 = 480
// within the phrase, 1200 and 1680 join it with a neighbour, and a tick outside changes nothing.
void Editor::splitOrJoin(UIWindowBase* window, PPoint point, PhraseInstance* phrase, int32 index)
{
    const int32 tick = XToTick(point.x, PositionGrid(), false, nullptr);
    PMutexLocker locker(window->WindowLock());
    PhraseNoteList* list = ShownNoteList(phrase);
    if (locker.IsLocked() && index < list->CountEvents()) {
        const PhraseNoteEvent& event = list->events[index];
        // Event starts count from the phrase, so its position is added before comparing with the
        // song tick. The sums are 64-bit so that a large position plus length cannot overflow.
        const int64 start = int64(phrase->GetPosition()) + event.start;
        const int64 end = start + event.length;
        if (tick > start && tick < end)
            list->SplitEvent(index, tick - phrase->GetPosition(), true);
        else if (tick == start)
            list->JoinWithNeighbour(index, true);
        else if (tick == end)
            list->JoinWithNeighbour(index, false);
    }
    list->SortEvents();
    callHandler(kSelectionChanged, phrase, list->SingleSelectedIndex());
    // The phrase is marked before rendering. One without a track is not marked here, since
    // renderEditedPhrase renders it directly.
    if (phrase->GetTrack() != nullptr)
        phrase->SetDirty(PhraseInstance::DirtyFit::LengthOnly);
    renderEditedPhrase(phrase);
    window->Invalidate(Frame(), kInvalidateMode, this);
    callHandler(kModified, nullptr, -1);
}

// A phrase on a track is rendered by rendering the track from tick 0. A phrase without one is
// rendered alone over its own length, with the chord and scale held by this editor.
void Editor::renderEditedPhrase(PhraseInstance* phrase)
{
    if (Track* track = phrase->GetTrack())
        track->RenderPhrases(0, kWholeTrack, true);
    else
        phrase->Render(0, phrase->GetLength(), &chord, &scale, false, true, true);
}
