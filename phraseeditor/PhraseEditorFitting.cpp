// After notes were dragged, inserted or deleted a phrase may no longer cover them: the phrase
// editor fits the phrases to their notes (or cuts the notes to the phrase), deletes the
// selected notes, describes them in its harmony, and moves them into a phrase of their own.
#include <algorithm>
#include <memory>

#include "core/PMutex.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/NoteListRedescription.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

constexpr int32 kQuarter = 256;
// Options these operations read.
constexpr uint64 kOptionNoFitting = 0x40000000000;
constexpr uint64 kOptionKeepEmptyPhrases = 0x80000000000;

// The whole flag word is compared, so an event counts as deleted when its flags equal NOTE_DELETED
// and nothing else is set beside it.
bool isDeleted(const PhraseNoteEvent& event)
{
    return event.flags == NOTE_DELETED;
}

// A selected note that is also locked is left alone by DeleteSelectedNotes. The other operations
// here test the selection themselves and do not look at the lock bit.
bool isEditable(const PhraseNoteEvent& event)
{
    return !isDeleted(event) && (event.flags & NOTE_SELECTED) != 0 && (event.flags & NOTE_LOCKED) == 0;
}

// This and definitionNotes are handed to the two fit routines as function pointers, so one routine
// can serve either list of a phrase.
PhraseNoteList& guitarNotes(PhraseInstance& phrase)
{
    return phrase.baseNotes;
}

PhraseNoteList& definitionNotes(PhraseInstance& phrase)
{
    return phrase.def.notes;
}

// Moves the live notes by a signed amount and leaves the starts of deleted events as they are. The
// fits call it after moving or lengthening a phrase, to bring the notes in line with the phrase's
// new start.
void shiftEvents(PhraseNoteList& list, int32 amount)
{
    for (PhraseNoteEvent& event : list.events) {
        if (!isDeleted(event))
            event.start += amount;
    }
}

} // namespace

// Without tracks the notes leave the editor's own phrases and their places are kept in the drag
// arrays. With tracks a phrase whose shown list ends up empty can leave its track too.
void Editor::DeleteSelectedNotes()
{
    if ((options & kOptionLockedNotes) != 0)
        return;
    if (tracks.Count() == 0) {
        dragOriginalValues.SetCount(0);
        dragCurrentValues.SetCount(0);
        for (int32 p = 0; p < phrases.Count(); ++p) {
            PhraseInstance* phrase = phrases.ItemAt(p);
            PhraseNoteList* list = ShownNoteList(phrase);
            if (list == nullptr)
                continue;
            // The index stays put after a removal because the same slot is tested again: a
            // following event that moved into it gets its turn, and one left there marked deleted
            // is passed over by isEditable.
            for (int32 i = 0; i < list->CountEvents();) {
                if (!isEditable(list->events[i])) {
                    ++i;
                    continue;
                }
                // The place is recorded in song ticks and before the removal, while the event can
                // still be read: start 128 in a phrase at 1024 is kept as 1152.
                dragOriginalValues.Add(list->events[i].start + phrase->GetPosition());
                list->RemoveEvent(i);
            }
        }
        Invalidate();
        return;
    }
    for (int32 t = 0; t < tracks.Count(); ++t) {
        Track* track = tracks.ItemAt(t);
        for (int32 p = 0; p < track->CountPhrases();) {
            PhraseInstance* phrase = track->GetPhrase(p);
            // A kind that shows no list has nothing shown to delete, and no phrase goes for it.
            PhraseNoteList* list = ShownNoteList(phrase);
            if (list == nullptr) {
                ++p;
                continue;
            }
            for (int32 i = 0; i < list->CountEvents();) {
                if (isEditable(list->events[i]))
                    list->RemoveEvent(i);
                else
                    ++i;
            }
            // The tests run in this order, so RemovePhrase is not reached for a phrase that still
            // has notes or when empty phrases are kept. The phrase counts as gone when slot p
            // holds something else afterwards; a refused removal advances p, otherwise the loop
            // would meet the same phrase forever.
            const bool removed = list->IsEmpty() && (options & kOptionKeepEmptyPhrases) == 0 &&
                track->RemovePhrase(phrase, true, false) == nullptr && track->GetPhrase(p) != phrase;
            if (!removed)
                ++p;
        }
    }
}

// Affects selected notes that carry NOTE_ABSOLUTE and passes over the rest, handing DescribeNote
// the phrase's note kind with the editor's scale and chord.
void Editor::RedescribeSelectedNotes()
{
    for (int32 p = 0; p < phrases.Count(); ++p) {
        PhraseInstance* phrase = phrases.ItemAt(p);
        PhraseNoteList* list = ShownNoteList(phrase);
        if (list == nullptr)
            continue;
        for (PhraseNoteEvent& event : list->events) {
            if (isDeleted(event) || (event.flags & NOTE_SELECTED) == 0 || (event.flags & NOTE_ABSOLUTE) == 0)
                continue;
            DescribeNote(event, phrase->noteKind, event.note_index, &scale, &chord);
            // Set again so the note ends up selected whatever DescribeNote leaves in the flags.
            event.flags |= NOTE_SELECTED;
        }
        Invalidate();
    }
}

// Gathers the selected notes of the shown phrases in a phrase that belongs to nobody yet, fits
// that phrase to them, copies the result into its definition and then hands it to a track, the own
// list or both. An early return frees it through the unique_ptr.
void Editor::MoveSelectionToNewPhrase()
{
    auto moved = std::make_unique<PhraseInstance>(nullptr);
    PhraseNoteList* target = ShownNoteList(moved.get());
    if (target == nullptr)
        return;
    UIWindowBase* window = EffectiveWindow();
    // Held until the function returns, so taking notes out and placing the new phrase happen under
    // one lock. Without a window there is no mutex to take.
    PMutexLocker locker(window != nullptr ? window->WindowLock() : nullptr);
    Track* owner = nullptr;
    bool any = false;
    for (PhraseInstance* phrase : shownPhrases()) {
        PhraseNoteList* list = ShownNoteList(phrase);
        if (list == nullptr)
            continue;
        for (int32 i = 0; i < list->CountEvents();) {
            const PhraseNoteEvent& event = list->events[i];
            if (isDeleted(event) || (event.flags & NOTE_SELECTED) == 0) {
                ++i;
                continue;
            }
            // A copy is needed because event refers into the list that RemoveEvent changes. The
            // copy's start becomes a song tick, which makes notes from different phrases
            // comparable: start 64 in a phrase at 512 becomes 576.
            PhraseNoteEvent absolute = event;
            absolute.start += phrase->GetPosition();
            target->AddEvent(absolute);
            list->RemoveEvent(i);
            // The track of the phrase that gave the first note receives the new phrase, even when
            // later notes come from other tracks.
            if (!any)
                owner = phrase->GetTrack();
            any = true;
        }
    }
    if (!any)
        return;
    // The fit works on the instance's second list; the moved notes are brought there first.
    if (target != &moved->baseNotes)
        moved->baseNotes.events = target->events;
    moved->FitToNotes(false, false);
    if (target != &moved->baseNotes)
        target->events = moved->baseNotes.events;
    moved->def.name = "New";
    if (tracks.Count() > 0)
        moved->def.flags |= PhraseDefFlags::NeedsRegeneration;
    // Copied after the fit, so the definition holds the fitted starts and not the song ticks
    // gathered above.
    moved->def.notes.events = target->events;
    moved->def.notes.len = moved->def.length;
    PhraseInstance* phrase = moved.release();
    bool placed = false;
    // When there is no track or its song lock is refused, placed stays false and the phrase goes
    // to the own list below.
    if (owner != nullptr && owner->LockSong()) {
        placed = owner->InsertPhrase(phrase, phrase->GetPosition());
        owner->UnlockSong();
    }
    // One owner only: a track that took the phrase owns it; the own list lists it beside
    // only while it owns nothing.
    if (!placed || (options & kOptionOwnsPhrases) == 0)
        phrases.Add(phrase);
    if (tracks.Count() > 0) {
        NotifySelectionChanged();
        UpdateSelectedNotesPhrase();
    }
    Invalidate();
}

// Fits each track phrase in two steps, first its end and then its start, in whole quarters. The
// return value tells whether a length or position was changed.
bool Editor::fitTrackPhrases(PhraseNoteList& (*notesOf)(PhraseInstance&), bool definitions)
{
    bool changed = false;
    for (int32 t = 0; t < tracks.Count(); ++t) {
        Track* track = tracks.ItemAt(t);
        for (int32 p = 0; p < track->CountPhrases(); ++p) {
            PhraseInstance* phrase = track->GetPhrase(p);
            PhraseNoteList* measured = definitions ? &phrase->def.notes : ShownNoteList(phrase);
            if (measured == nullptr)
                continue;
            // A list that yields no first or last index leaves its phrase as it is.
            int32 first = -1;
            int32 last = -1;
            measured->FirstAndLastIndex(first, last);
            if (first < 0 || last < 0)
                continue;
            const int32 earliest = measured->events[first].start;
            const int32 latest = measured->events[last].start + measured->events[last].length;
            const int32 length = phrase->GetLength();
            int32 fitted = length;
            // With length 1024, notes ending at 1100 lack 76 ticks and the phrase grows to 1280;
            // notes ending at 700 leave 324 spare and it shrinks to 768. Less than a spare quarter
            // changes nothing.
            if (length < latest)
                fitted = length + CeilTickToGrid(latest - length, kQuarter);
            else if (length - kQuarter >= latest)
                fitted = length - FloorTickToGrid(length - latest, kQuarter);
            if (fitted != length) {
                phrase->SetLength(fitted);
                changed = true;
            }
            int32 move = 0;
            // A first note at 300 moves the phrase start by 256, and one at -10 moves it by -256.
            // From 0 to 255 the start stays.
            if (earliest < 0)
                move = -CeilTickToGrid(-earliest, kQuarter);
            else if (earliest > kQuarter - 1)
                move = FloorTickToGrid(earliest, kQuarter);
            if (move != 0) {
                // The length is read again because the end may just have been fitted. Length,
                // position and starts change together, so the phrase's end and its notes keep
                // their song ticks: with a move of 256, a note at 300 in a phrase at 0 becomes 44
                // in one at 256.
                phrase->SetLength(phrase->GetLength() - move);
                phrase->SetPosition(phrase->GetPosition() + move);
                shiftEvents(notesOf(*phrase), -move);
                changed = true;
            }
        }
    }
    return changed;
}

// With autoExtend set, the loop measures how far notes stick out and the phrases grow afterwards;
// with it clear, the notes are cut to the phrase at once.
bool Editor::fitOwnPhrases(PhraseNoteList& (*notesOf)(PhraseInstance&))
{
    bool changed = false;
    int32 lead = 0;
    int32 overhang = 0;
    for (int32 p = 0; p < phrases.Count(); ++p) {
        PhraseInstance* phrase = phrases.ItemAt(p);
        PhraseNoteList& list = notesOf(*phrase);
        const int32 length = phrase->GetLength();
        for (int32 i = 0; i < list.CountEvents();) {
            PhraseNoteEvent& event = list.events[i];
            if (isDeleted(event)) {
                ++i;
                continue;
            }
            if (event.start < 0) {
                if (autoExtend != 0) {
                    lead = std::max(lead, -event.start);
                } else {
                    // A note at -20 with length 100 becomes 80 ticks at 0; with length 15 it would
                    // keep -5 and is removed.
                    event.length += event.start;
                    event.start = 0;
                    changed = true;
                    if (event.length < 1) {
                        list.RemoveEvent(i);
                        continue;
                    }
                }
            }
            // This holds with autoExtend too: the overhang counts notes that begin inside the
            // phrase and run past its end.
            if (event.start >= length) {
                list.RemoveEvent(i);
                changed = true;
                continue;
            }
            const int32 end = event.start + event.length;
            if (end > length) {
                if (autoExtend != 0) {
                    overhang = std::max(overhang, end - length);
                } else {
                    event.length = length - event.start;
                    changed = true;
                }
            }
            ++i;
        }
    }
    if (autoExtend == 0 || phrases.Count() == 0)
        return changed;
    PhraseInstance* lastPhrase = phrases.ItemAt(phrases.Count() - 1);
    if (overhang > 0) {
        // Adding kQuarter - 1 before rounding keeps the result from falling short of the overhang:
        // 100 becomes 355, which rounds to at least 256.
        const int32 extra = RoundTickToGrid(overhang + kQuarter - 1, kQuarter);
        lastPhrase->SetLength(lastPhrase->GetLength() + extra);
        endTick += extra;
    }
    if (lead > 0) {
        const int32 extra = RoundTickToGrid(lead + kQuarter - 1, kQuarter);
        lastPhrase->SetLength(lastPhrase->GetLength() + extra);
        // The notes of every phrase shift by the same amount, so their timing against each other
        // holds while the earliest comes to lie at 0 or later.
        for (int32 p = 0; p < phrases.Count(); ++p)
            shiftEvents(notesOf(*phrases.ItemAt(p)), extra);
        endTick += extra;
    }
    if (overhang > 0 || lead > 0) {
        ResetLastBounds();
        changed = true;
    }
    return changed;
}

// With tracks the answer is false even when phrases were changed; a true result comes from the own
// phrases.
bool Editor::FitPhrasesToNotes()
{
    if ((options & kOptionNoFitting) != 0)
        return false;
    if (tracks.Count() > 0) {
        fitTrackPhrases(guitarNotes, false);
        return false;
    }
    return fitOwnPhrases(guitarNotes);
}

bool Editor::FitDefinitionsToNotes()
{
    if (tracks.Count() > 0)
        return fitTrackPhrases(definitionNotes, true);
    return fitOwnPhrases(definitionNotes);
}

void Editor::SetSinglePhraseLength(int32 length, bool refit)
{
    if (phrases.Count() == 0)
        return;
    phrases.ItemAt(0)->SetLength(length);
    if (refit) {
        // With autoExtend on, the fit could lengthen the phrase again; switched off for this call,
        // it cuts the notes to the new length instead.
        const int32 extending = autoExtend;
        autoExtend = 0;
        FitPhrasesToNotes();
        autoExtend = extending;
    }
    FitNoteRangeToPhrases();
    SetTimeRange(0, length);
    ResetLastBounds();
    Invalidate();
}
