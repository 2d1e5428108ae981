// PhraseEditorElement2: note input at a tick: a note (or the six chord notes) or a copy of an
// event goes into the edited phrase, or into a new phrase "New" of the current track when
// none is edited. Without the window's application, and without an edited phrase or a
// track to hold a new one, nothing is inserted.
#include <algorithm>
#include <memory>

#include "core/PMutex.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/ChordTransposition.h"
#include "music/phrases/NoteListRedescription.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

// Both the length of a new input phrase and the grid its start is floored to.
constexpr int32 kQuarter = 256;
constexpr int32 kChordNotes = 6;
// Chord note, by semitones, not wrapped past the chord.
constexpr uint32 kChordNoteFlags = NOTE_CHORD | NOTE_BY_SEMITONES | NOTE_NO_WRAP;
constexpr uint32 kAbsoluteNoteFlags = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;
constexpr int32 kRenderEverything = 0x7FFFFF;

bool hasApplication(const UIWindowBase* window)
{
    return window != nullptr && window->ApplicationData() != nullptr;
}

// The chord in force at the fragment (the song's default triad where none is set) resolved
// against its scale and made absolute, chord and scale transposed like the phrase.
void inputHarmony(const PhraseInstance& phrase, SongFragment& fragment, BasicChord* chordOut, Scale* scaleOut)
{
    const Scale* scaleInForce = fragment.GetScale();
    *chordOut = *fragment.GetChord();
    *scaleOut = *scaleInForce;
    // Degree and notes are resolved against the untransposed scale first; the transposition below
    // then works on absolute notes. Transposing earlier would leave chord and scale out of step.
    chordOut->ResolveDegree(scaleInForce, true);
    chordOut->MakeAbsolute(scaleInForce, nullptr);
    // A mode or amount of zero means no transposition, and the harmony stays as just resolved.
    if (phrase.GetTransposeMode() == 0 || phrase.GetTransposeAmount() == 0)
        return;
    phrase.TransposeChordNotes(chordOut->noteCount, chordOut->notes, &chordOut->bass);
    // The intervals are transposed in a local array, capped at its size, so the fragment's own
    // scale is not altered.
    int16 intervals[Scale::kMaxNotes];
    const int32 count = std::min(scaleInForce->CountNotes(), Scale::kMaxNotes);
    for (int32 i = 0; i < count; ++i)
        intervals[i] = int16(scaleInForce->NoteAt(i));
    TransposeScaleIntervals(phrase.GetTransposeMode(), phrase.GetTransposeAmount(), count, intervals);
    scaleOut->SetNotes(intervals, count);
}

} // namespace

// Puts an empty phrase on the current track and makes it the edited one, so the next input goes
// into it too. For tick 300 it starts at 256 and is 256 long. Returns null, with editPhrase
// unchanged, if there is no track, the song can't be locked or the track refuses the phrase.
PhraseInstance* Editor::newInputPhrase(int32 tick, int32 noteKind)
{
    Track* track = CurrentTrack();
    if (track == nullptr)
        return nullptr;
    auto phrase = std::make_unique<PhraseInstance>(nullptr);
    phrase->def.name = "New";
    phrase->SetLength(kQuarter);
    phrase->noteKind = noteKind;
    const int32 position = FloorTickToGrid(tick, kQuarter);
    phrase->position = position;
    if (!track->LockSong())
        return nullptr;
    const bool placed = track->InsertPhrase(phrase.get(), position);
    track->UnlockSong();
    if (!placed)
        return nullptr;
    // Ownership is given up only once the track has accepted the phrase; every earlier return
    // still deletes it.
    editPhrase = phrase.release();
    return editPhrase;
}

// Both callers hold the window lock here. Phrases are fitted to their notes before the track is
// marked and rendered, so the rendering sees the new lengths. A phrase without a track is only
// fitted and redrawn.
void Editor::finishNoteInput(PhraseInstance* phrase, int32 dirtyMode)
{
    FitPhrasesToNotes();
    if (Track* track = phrase->GetTrack()) {
        track->MarkAllPhrasesDirty(dirtyMode != 0);
        track->RenderPhrases(0, kRenderEverything, true);
    }
    Invalidate();
}

// Runs insert under the window lock, lets the user drag the length without it, then takes it again
// to report the selection. A null from insert ends everything there, with no drag and no report.
void Editor::insertThenDragLength(bool dragLength, PPoint point, const std::function<PhraseInstance*()>& insert)
{
    UIWindowBase* window = EffectiveWindow();
    if (!hasApplication(window))
        return;
    {
        // The enclosing block ends this lock before the drag begins; holding it longer would keep
        // other threads out for the whole gesture.
        PMutexLocker locker(window->WindowLock());
        PhraseInstance* phrase = insert();
        if (phrase == nullptr)
            return;
        finishNoteInput(phrase, 0);
    }
    // The length drag pauses between polls: it takes the lock for its steps only.
    if ((options & kOptionRhythmView) == 0 && dragLength)
        DragNoteLengths(point, false, nullptr, -1);
    PMutexLocker locker(window->WindowLock());
    NotifySelectionChanged();
    UpdateSelectedNotesPhrase();
}

// With chordNotes set, note and absolute play no part: six events for chord notes 0 to 5 go in at
// the same start. Otherwise the single note is stored as absolute, or described against the
// harmony at its tick.
void Editor::InsertNoteAt(int32 tick, int16 note, bool absolute, bool select, bool chordNotes, bool dragLength,
    PPoint point)
{
    insertThenDragLength(dragLength, point, [&]() -> PhraseInstance* {
        PhraseInstance* phrase = editPhrase != nullptr ? editPhrase : newInputPhrase(tick, DefaultNoteMode());
        PhraseNoteList* list = ShownNoteList(phrase);
        if (list == nullptr)
            return nullptr;
        // Event starts count from the phrase's position: tick 300 in a phrase at 256 gives 44.
        const int32 start = tick - phrase->GetPosition();
        PhraseNoteEvent event;
        event.start = start;
        event.length = PositionGrid();
        if (chordNotes) {
            // The old selection has to go before the inserts, because the new events already carry
            // NOTE_SELECTED and a later DeselectAll would clear them as well.
            if (select)
                DeselectAll();
            event.flags = kChordNoteFlags | (select ? NOTE_SELECTED : 0);
            for (int32 i = 0; i < kChordNotes; ++i) {
                event.note_index = int8(i);
                list->InsertSorted(event, false);
            }
            return phrase;
        }
        Track* track = phrase->GetTrack();
        Song* song = track != nullptr ? track->GetSong() : nullptr;
        SongFragment* fragment = song != nullptr ? song->FragmentAt(phrase->GetPosition() + start, -1) : nullptr;
        // Without a song or fragment there is no harmony to describe the note against, so it
        // becomes absolute even if the caller didn't ask for that.
        if (fragment == nullptr || absolute) {
            event.flags = kAbsoluteNoteFlags;
            // For an absolute note this field holds the note number itself, not a position in the
            // chord.
            event.note_index = int8(note);
            event.note_rendered = event.note_source = note;
        } else {
            BasicChord harmonyChord;
            Scale harmonyScale;
            inputHarmony(*phrase, *fragment, &harmonyChord, &harmonyScale);
            DescribeNote(event, DefaultNoteMode(), note, &harmonyScale, &harmonyChord);
        }
        const int32 index = list->InsertSorted(event, false);
        if (select) {
            // Here the event went in unselected, so clearing everything first and then selecting
            // by the returned index leaves just this note selected.
            DeselectAll();
            list->SelectEvent(index);
        }
        return phrase;
    });
}

// The event's own start is an offset from tick: tick 512 with start 20 means 532, which is stored
// as 276 in an edited phrase at 256. The copy is selected in any case; deselectOthers only decides
// whether the earlier selection stays beside it.
void Editor::InsertEventAt(int32 tick, const PhraseNoteEvent* event, bool deselectOthers, int32 dirtyMode)
{
    UIWindowBase* window = EffectiveWindow();
    if (event == nullptr || !hasApplication(window))
        return;
    // No drag follows here, so one lock covers the insertion, the rendering and the report.
    PMutexLocker locker(window->WindowLock());
    const int32 start = tick + event->start;
    PhraseInstance* phrase = editPhrase != nullptr ? editPhrase : newInputPhrase(start, DefaultNoteMode());
    PhraseNoteList* list = ShownNoteList(phrase);
    if (list == nullptr)
        return;
    PhraseNoteEvent copy;
    copy.CopyFrom(*event);
    // Replaces the start brought over by CopyFrom, which was relative to the caller's tick, with
    // one relative to the phrase.
    copy.start = start - phrase->GetPosition();
    const int32 index = list->InsertSorted(copy, false);
    if (deselectOthers)
        DeselectAll();
    list->SelectEvent(index);
    finishNoteInput(phrase, dirtyMode);
    NotifySelectionChanged();
    UpdateSelectedNotesPhrase();
}
