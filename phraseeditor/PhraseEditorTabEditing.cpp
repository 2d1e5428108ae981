// PhraseEditorElement2: editing guitar notes in the tablature, where each note carries the
// string it is played on and its fret besides its pitch: the selected notes dragged in time
// and across strings, a note inserted at a string and fret, a semitone step of the selected
// notes, and the fret of the nearest note on a string before or after a tick. A note only
// ever lands on a fret its string has: one that cannot be played there stays where it was.
#include <algorithm>

#include "core/PMutex.h"
#include "core/SystemTime.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/platform/MouseCursor.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

// Edits notes through SelectedNoteRef entries, each a note list with an index into it, and writes
// pitch, string and fret straight into the events. A drag polls the mouse until the buttons are
// up: the starting ticks and strings are captured once and each poll works from those again, so
// rounding does not build up. The drag changes events under the window lock and lets it go between
// polls. Whether a string can take a pitch is settled by fretFor, where a negative fret means no.
constexpr int64 kPollInterval = 40000;
constexpr int32 kHandCursor = 6;
constexpr int32 kArrowCursor = 0;
constexpr int32 kQuarter = 256;
constexpr int32 kRenderEverything = 0x7FFFFF;
// The note kind of a phrase made for tablature input: absolute notes.
constexpr int32 kAbsoluteNoteKind = 6;
// An absolute note on a string chosen by hand.
constexpr uint32 kHandPlacedNote = NOTE_GUITAR_POSITION | NOTE_ABSOLUTE | NOTE_BY_SEMITONES;
constexpr uint8 kStrongAccent = 255;

int32 stringOf(const PhraseNoteEvent& event)
{
    // The int8 cast makes a stored byte of 0xFF read as -1, which the tablature drawing treats as
    // no string.
    return int8(event.guitar_position & 0xFF);
}

int32 fretOf(const PhraseNoteEvent& event)
{
    return int8((event.guitar_position >> 8) & 0xFF);
}

void setPosition(PhraseNoteEvent& event, int32 string, int32 fret)
{
    // Replaces the low 16 bits alone: string 2 and fret 5 give 0x0502 there, while the upper half
    // keeps what it held. The uint8 casts stop a negative value from spreading its sign bits over
    // the rest.
    event.guitar_position = (event.guitar_position & 0xFFFF0000) | (uint32(uint8(fret)) << 8) | uint8(string);
}

int8 fretFor(const guitar_tuning& tuning, int32 string, int32 note)
{
    return tuning.FretForNote(string, note, tuning.toFret);
}

// Looks for the phrase first, so one with many selected notes is still rendered and sorted once
// per pass.
void addUnique(TList<PhraseInstance*>& list, PhraseInstance* phrase)
{
    if (!list.HasItem(phrase))
        list.Add(phrase);
}

} // namespace

// Clears the marks of the tracks in a pass of its own because several phrases can share a track.
// With two phrases on one track, the first renders the track and sets its mark to 1, and the
// second finds the mark set and skips it. Clearing inside the render loop would render the track
// again for each phrase.
void Editor::rerenderTouchedPhrases(const TList<PhraseInstance*>& touched, bool rerender)
{
    for (PhraseInstance* phrase : touched) {
        if (Track* track = phrase->GetTrack())
            track->SetRenderMark(0);
    }
    for (PhraseInstance* phrase : touched)
        phrase->SetDirty(rerender ? 1 : 0);
    for (PhraseInstance* phrase : touched) {
        Track* track = phrase->GetTrack();
        if (track != nullptr && track->GetRenderMark() == 0) {
            track->RenderPhrases(0, kRenderEverything, true);
            track->SetRenderMark(1);
        }
        // A phrase without a track is not covered by a track render, so it is rendered here
        // whatever the flag says.
        if (rerender || track == nullptr)
            phrase->Render(0, phrase->GetLength(), &chord, &scale, false, true, true);
    }
}

// Blocks until the mouse buttons are released. The anchor names the pressed note, whose string is
// the reference for moves across strings. Returns true once a poll has found the pointer over a
// string at a new x or string, even if the notes end where they began.
bool Editor::DragTabNotes(PhraseInstance* anchorPhrase, int32 anchorIndex, PPoint press, bool rerender)
{
    UIWindowBase* window = EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return false;
    TArray<SelectedNoteRef> notes;
    TList<PhraseInstance*> touched;
    int32 pressString = 0;
    {
        // The lock ends with this block; held any longer it would last through the pauses of the
        // polling loop.
        PMutexLocker locker(window->WindowLock());
        CollectSelectedNotes(&notes, false);
        if (notes.Count() == 0)
            return false;
        PhraseNoteList* anchorList = ShownNoteList(anchorPhrase);
        if (locker.IsLocked() && anchorList != nullptr && anchorList->CountEvents() > 0)
            pressString = stringOf(*anchorList->GetEvent(anchorIndex));
        for (TArray<int32>* values : {&dragOriginalValues, &dragCurrentValues}) {
            values->Reserve(notes.Count());
            values->SetCount(notes.Count());
        }
        // value1 keeps the song tick, phrase position included, and value2 the string at the
        // press. The polls below read both and never write them.
        for (int32 i = 0; i < notes.Count(); ++i) {
            const PhraseNoteEvent& event = notes[i].list->events[notes[i].index];
            notes[i].value1 = event.start + notes[i].phrase->GetPosition();
            notes[i].value2 = stringOf(event);
            dragOriginalValues[i] = dragCurrentValues[i] = notes[i].value1;
            addUnique(touched, notes[i].phrase);
        }
    }
    SetMouseCursor(kHandCursor, window);
    // Balanced by the -1 before the final return; the early returns lie above this line.
    window->TrackingDepthAdd(1);
    bool stringMode = false;
    bool moved = false;
    float lastX = press.x;
    int32 lastString = pressString;
    PPoint pointer;
    int32 buttons = 0;
    // One poll's change, under the window lock; the pauses hold none.
    auto step = [&](PPoint at) {
        PMutexLocker locker(window->WindowLock());
        const int32 string = YToString(at.y, false);
        if (string < 0 || (at.x == lastX && string == lastString))
            return;
        lastX = at.x;
        lastString = string;
        // Stays set once the pointer has left the pressed string, so that moving back to it also
        // brings the notes back to their strings.
        stringMode = stringMode || string != pressString;
        moved = true;
        const int32 grid = PositionGrid();
        const int32 delta = dragDelta(at.x, press.x);
        const guitar_tuning& tuning = TuningInForce();
        for (int32 i = 0; i < notes.Count(); ++i) {
            PhraseNoteEvent& event = notes[i].list->events[notes[i].index];
            // The phrase position comes off before rounding, so the grid is counted from the start
            // of the phrase.
            event.start = RoundTickToGrid(notes[i].value1 + delta - notes[i].phrase->GetPosition(), grid);
            dragCurrentValues[i] = event.start + notes[i].phrase->GetPosition();
            if (!stringMode || event.note_rendered < 0)
                continue;
            // Keeps the string distances within the selection: pressed on string 2 with the
            // pointer on 4, a note that began on 1 aims at 3.
            const int32 target = string + notes[i].value2 - pressString;
            const int8 fret = target >= 0 && target < tuning.stringCount
                ? fretFor(tuning, target, event.note_rendered)
                : int8(-1);
            // The note keeps the string and fret of the last poll that fitted, though its start
            // has already moved in time.
            if (fret < 0)
                continue;
            setPosition(event, target, fret);
            event.flags |= NOTE_GUITAR_POSITION | NOTE_SELECTED;
        }
        if (displayKind == 4)
            FitPhrasesToNotes();
        rerenderTouchedPhrases(touched, rerender);
        eventPartsDirty[0] = eventPartsDirty[1] = true;
        Invalidate();
    };
    window->GetMouse(&pointer, &buttons);
    while (buttons != 0) {
        step(pointer);
        Snooze(kPollInterval);
        window->GetMouse(&pointer, &buttons);
    }
    PMutexLocker locker(window->WindowLock());
    // Sorting reorders the events while the drag's references are indexes into them, so it has to
    // wait until the last poll is over.
    if (displayKind == 4) {
        for (PhraseInstance* phrase : touched) {
            if (PhraseNoteList* list = ShownNoteList(phrase))
                list->SortEvents();
        }
    }
    FitPhrasesToNotes();
    FitNoteRangeToPhrases();
    eventPartsDirty[0] = eventPartsDirty[1] = true;
    if (displayKind == 2)
        window->Invalidate(Frame(), 0, nullptr);
    else
        window->Invalidate(Frame(), 3, this);
    SetMouseCursor(kArrowCursor, window);
    window->TrackingDepthAdd(-1);
    return moved;
}

// The lambda does the insertion and returns the phrase that took the note, or null when there is
// no list to put it in.
void Editor::InsertTabNote(int32 tick, int32 string, int32 fret, bool selectNew, bool dragLength, PPoint press)
{
    insertThenDragLength(dragLength, press, [&]() -> PhraseInstance* {
        PhraseInstance* phrase = editPhrase != nullptr ? editPhrase : newInputPhrase(tick, kAbsoluteNoteKind);
        PhraseNoteList* list = ShownNoteList(phrase);
        if (list == nullptr)
            return nullptr;
        PhraseNoteEvent event;
        // Starts are relative to the phrase: tick 1536 in a phrase at 1024 is stored as 512.
        event.start = tick - phrase->GetPosition();
        event.length = PositionGrid();
        event.flags = kHandPlacedNote;
        // Pitch is derived from string and fret through the tuning in force, so the two
        // descriptions of the note agree.
        const int32 note = TuningInForce().StringNote(string, fret);
        event.note_rendered = int16(note);
        event.note_index = int8(note);
        event.level = kStrongAccent;
        setPosition(event, string, fret);
        const int32 index = list->InsertSorted(event, false);
        if (selectNew) {
            DeselectAll();
            list->SelectEvent(index);
        }
        return phrase;
    });
}

// Walks the notes of all shown phrases and keeps the closest start on the asked side; a note
// exactly at the tick counts for both sides. Looking back from 512 with notes at 256 and 480, the
// one at 480 wins. Returns -1 when notes are locked or none qualifies.
int8 Editor::tabFretNear(int32 tick, int32 string, bool before) const
{
    if ((options & kOptionLockedNotes) != 0)
        return -1;
    int8 fret = -1;
    int32 nearest = 0;
    for (PhraseInstance* phrase : shownPhrases()) {
        const PhraseNoteList* list = ShownNoteList(phrase);
        if (list == nullptr)
            continue;
        for (const PhraseNoteEvent& event : list->events) {
            if (event.flags == NOTE_DELETED || stringOf(event) != string)
                continue;
            const int32 start = event.start + phrase->GetPosition();
            const bool onSide = before ? start <= tick : start >= tick;
            const bool nearer = before ? start > nearest : start < nearest;
            // While no fret is held, nearest has no meaning, so the first match is taken without
            // comparing. Of two equal starts the one met first stays.
            if (onSide && (fret < 0 || nearer)) {
                fret = int8(fretOf(event));
                nearest = start;
            }
        }
    }
    return fret;
}

int8 Editor::TabFretBefore(int32 tick, int32 string) const
{
    return tabFretNear(tick, string, true);
}

int8 Editor::TabFretAfter(int32 tick, int32 string) const
{
    return tabFretNear(tick, string, false);
}

// The point has to hit a note, but it is the selection that moves. True reports the hit, not a
// change: it is also returned when no note could be shifted.
bool Editor::ShiftSelectedTabNotes(PPoint point, float direction)
{
    if (tracks.Count() > 0 && tracks.ItemAt(0)->GetKind() == Track::kKindAudio)
        return false;
    TArray<SelectedNoteRef> notes;
    CollectSelectedNotes(&notes, false);
    PhraseInstance* hitPhrase = nullptr;
    int32 hitIndex = -1;
    bool onBar = false;
    if (!TabNoteAt(point, &hitPhrase, &hitIndex, &onBar))
        return false;
    const guitar_tuning& tuning = TuningInForce();
    const int32 step = direction > 0 ? 1 : -1;
    bool changed = false;
    for (const SelectedNoteRef& ref : notes) {
        PhraseNoteEvent& event = ref.list->events[ref.index];
        const int32 string = stringOf(event);
        const int32 note = event.note_rendered + step;
        int32 newString = string;
        int8 fret = fretFor(tuning, string, note);
        if (fret < 0) {
            // The neighbouring string, when the note has a fret there.
            newString = string + step;
            // Stepping up tries the next higher string index and stepping down the next lower; at
            // the edge of the tuning the note is left alone.
            if (newString < 0 || newString >= tuning.stringCount)
                continue;
            fret = fretFor(tuning, newString, note);
            if (fret < 0)
                continue;
        }
        // Reached only with a valid fret, so pitch, semi and position change together or not at
        // all.
        event.note_rendered = int16(note);
        event.semi = int8(event.semi + step);
        setPosition(event, newString, fret);
        changed = true;
    }
    if (changed)
        Invalidate();
    return true;
}
