// Moving the selected notes of the phrase editor in time and pitch: one call at a press on
// the window's job thread, polling the pointer until the buttons are released. Each step
// moves the notes and renders their phrases again under the window lock; the pauses between
// polls hold no lock. Motion is suppressed for the window while the notes move.
#include <algorithm>

#include "core/PMutex.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/ChordTransposition.h"
#include "music/phrases/NoteListRedescription.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDraggingPoll.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/platform/MouseCursor.h"
#include "ui/window/UIWindowBase.h"

namespace {

using phrase_editor_gestures::PollUntilRelease;
using Editor = PhraseEditorElement2;

// Notes moved in pitch are described in their phrase's note mode instead of the shared one.
constexpr uint64 kOptionPhraseNoteMode = uint64(1) << 37;
constexpr int32 kSongHarmonyKind = 4;
constexpr int32 kGuitarNotesKind = 2;
constexpr int32 kInvalidateMode = 3;
constexpr int32 kCursorArrow = 0;
constexpr int32 kCursorHand = 6;
constexpr int32 kWholeTrack = 0x7FFFFF;

// The event a selected-note record names, or null when the list no longer reaches it (a
// fitting step may have cut notes).
PhraseNoteEvent* eventOf(const SelectedNoteRef& note)
{
    return note.index < note.list->CountEvents() ? &note.list->events[note.index] : nullptr;
}

// The event as it is at the press: a pending shift folded into an absolute note's number, in
// the drum view made an absolute note of the note it sounds.
void prepareMovedEvent(PhraseNoteEvent& event, bool drumView)
{
    if ((event.flags & NOTE_ABSOLUTE) != 0 && event.semi != 0) {
        event.note_index = int8(event.note_index + event.semi);
        event.semi = 0;
        event.note_source = event.note_index;
    }
    if (drumView) {
        event.flags = (event.flags & NOTE_SELECTED) | NOTE_ABSOLUTE | NOTE_BY_SEMITONES;
        event.note_index = int8(event.note_rendered);
        event.steps = event.semi = event.oct = 0;
    }
}

} // namespace

bool Editor::describeAgainstSong(PhraseInstance* phrase, PhraseNoteEvent& event, int32 absoluteStart, int32 note)
{
    Track* track = phrase->GetTrack();
    if (track == nullptr || !track->LockSong()) {
        DescribeNote(event, phrase->noteKind, note, &scale, &chord);
        return true;
    }
    Song* song = track->GetSong();
    SongFragment* fragment = song != nullptr ? song->FragmentAt(absoluteStart, -1) : nullptr;
    if (fragment == nullptr) {
        track->UnlockSong();
        DescribeNote(event, phrase->noteKind, note, &scale, &chord);
        return true;
    }
    // The song's stand-ins answer where no fragment up the tree sets a chord or a scale.
    const BasicChord* fragmentChord = fragment->GetChord();
    const Scale* fragmentScale = fragment->GetScale();
    if (fragmentChord == &DefaultSongChord() || fragmentScale == &DefaultSongScale()) {
        track->UnlockSong();
        return false;
    }
    BasicChord harmonyChord(*fragmentChord);
    Scale transposed(*fragmentScale);
    track->UnlockSong();
    if (track->voicingMode == 1 && track->voicingSource == 0) {
        harmonyChord.MakeAbsolute(&transposed, nullptr);
        harmonyChord.UpdateAbsoluteNotes(&transposed);
    } else {
        harmonyChord.UpdateAbsoluteNotes(&transposed);
        phrase->TransposeChordNotes(
            std::clamp(harmonyChord.renderedCount, 0, BasicChord::kMaxRenderedNotes), harmonyChord.renderedNotes,
            nullptr);
    }
    int16 intervals[Scale::kMaxNotes];
    const int32 count = std::min(transposed.CountNotes(), Scale::kMaxNotes);
    for (int32 i = 0; i < count; ++i)
        intervals[i] = transposed.NoteAt(i);
    TransposeScaleIntervals(phrase->GetTransposeMode(), phrase->GetTransposeAmount(), count, intervals);
    transposed.SetNotes(intervals, count);
    NoteDescription description;
    MakeNoteDescription(phrase->noteKind, note, &transposed, &harmonyChord, description);
    ApplyNoteDescription(event, description);
    return true;
}

void Editor::renderMovedPhrases(const TList<PhraseInstance*>& moved, bool rerender)
{
    for (int32 i = 0; i < moved.Count(); ++i) {
        if (Track* track = moved.ItemAt(i)->GetTrack())
            track->SetRenderMark(0);
    }
    for (int32 i = 0; i < moved.Count(); ++i)
        moved.ItemAt(i)->SetDirty(rerender ? PhraseInstance::DirtyFit::LengthOnly : 0);
    for (int32 i = 0; i < moved.Count(); ++i) {
        PhraseInstance* phrase = moved.ItemAt(i);
        Track* track = phrase->GetTrack();
        if (track != nullptr && track->GetRenderMark() == 0) {
            track->RenderPhrases(0, kWholeTrack, true);
            track->SetRenderMark(1);
        }
        if (track == nullptr || rerender)
            phrase->Render(0, phrase->GetLength(), &chord, &scale, false, true, true);
    }
}

bool Editor::DragNotes(PPoint press, bool rerender)
{
    UIWindowBase* window = EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return false;
    TArray<SelectedNoteRef> notes;
    TList<PhraseInstance*> moved;
    int32 pressRow = -1;
    {
        PMutexLocker locker(window->WindowLock());
        CollectSelectedNotes(&notes, false);
        if (notes.Count() == 0)
            return false;
        // Read even when the lock is refused: a row of 0 instead would move every note by
        // the press row's number at the first motion.
        pressRow = YToNote(press.y, true);
        resetDragValues(notes.Count());
        for (int32 i = 0; i < notes.Count(); ++i) {
            SelectedNoteRef& note = notes[i];
            PhraseNoteEvent& event = note.list->events[note.index];
            prepareMovedEvent(event, (options & kOptionDrumView) != 0);
            note.value1 = event.start + note.phrase->GetPosition();
            note.value2 = event.note_rendered;
            dragOriginalValues[i] = dragCurrentValues[i] = note.value1;
            if (moved.IndexOf(note.phrase) < 0)
                moved.Add(note.phrase);
        }
    }
    window->TrackingDepthAdd(1);
    const int32 noteMode = (options & kOptionPhraseNoteMode) != 0 ? -1 : DefaultNoteMode();
    bool pitchMode = false;
    bool cursorChanged = false;
    bool pointerMoved = false;
    bool harmonyMissing = false;
    float lastX = press.x;
    int32 lastRow = pressRow;
    // One poll's change; true when the song's harmony ends the gesture.
    auto handle = [&](PPoint pointer) {
        PMutexLocker locker(window->WindowLock());
        const int32 row = YToNote(pointer.y, false);
        if (row < 0)
            return false;
        pitchMode = pitchMode || row != pressRow;
        if (pointer.x == lastX && row == lastRow)
            return false;
        lastX = pointer.x;
        lastRow = row;
        pointerMoved = true;
        if (!cursorChanged) {
            SetMouseCursor(kCursorHand, window);
            cursorChanged = true;
        }
        const int32 grid = PositionGrid();
        const int32 delta = dragDelta(pointer.x, press.x);
        for (int32 i = 0; i < notes.Count(); ++i) {
            const SelectedNoteRef& note = notes[i];
            PhraseNoteEvent* event = eventOf(note);
            if (event == nullptr)
                continue;
            const int32 position = note.phrase->GetPosition();
            event->start = RoundTickToGrid(note.value1 + delta - position, grid);
            dragCurrentValues[i] = event->start + position;
            if (!pitchMode || note.value2 < 0)
                continue;
            const int32 pitch = note.value2 + row - pressRow;
            if ((event->flags & NOTE_ABSOLUTE) != 0) {
                event->note_index = int8(pitch - note.phrase->GetTransposeAmount());
            } else if (displayKind == kSongHarmonyKind) {
                if (!describeAgainstSong(note.phrase, *event, dragCurrentValues[i], pitch)) {
                    harmonyMissing = true;
                    return true;
                }
            } else {
                DescribeNote(*event, noteMode < 0 ? note.phrase->noteKind : noteMode, pitch, &scale, &chord);
            }
        }
        if (displayKind == kSongHarmonyKind)
            FitPhrasesToNotes();
        renderMovedPhrases(moved, rerender);
        eventPartsDirty[0] = eventPartsDirty[1] = true;
        Invalidate();
        return false;
    };
    PollUntilRelease(window, handle);
    PMutexLocker locker(window->WindowLock());
    if (!harmonyMissing) {
        if (displayKind == kSongHarmonyKind) {
            for (int32 i = 0; i < moved.Count(); ++i)
                ShownNoteList(moved.ItemAt(i))->SortEvents();
        }
        FitPhrasesToNotes();
        FitNoteRangeToPhrases();
        eventPartsDirty[0] = eventPartsDirty[1] = true;
        if (displayKind == kGuitarNotesKind)
            window->Invalidate(Frame(), 0, nullptr);
        else
            window->Invalidate(Frame(), kInvalidateMode, this);
    }
    if (cursorChanged)
        SetMouseCursor(kCursorArrow, window);
    window->TrackingDepthAdd(-1);
    return pointerMoved && !harmonyMissing;
}
