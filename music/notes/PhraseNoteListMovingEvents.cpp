// PhraseNoteList: moving events between lists, by selection or through lists of event
// pointers, with the ownership of each copy handed on.
#include "core/TList.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

void PhraseNoteList::AppendSelectedTo(PhraseNoteList& destination) const
{
    if (&destination == this) {
        const PhraseNoteList copy(*this);
        copy.AppendSelectedTo(destination);
        return;
    }
    for (const PhraseNoteEvent& event : events) {
        if (IsSelectedEvent(event) && event.flags != NOTE_DELETED)
            destination.events.Add(event);
    }
}

void PhraseNoteList::MoveUnselectedTo(TList<PhraseNoteEvent*>& out)
{
    RemoveEventsWhere(events, [&out](const PhraseNoteEvent& event, int32) {
        if (IsSelectedEvent(event))
            return false;
        out.Add(new PhraseNoteEvent(event));
        return true;
    });
}

void PhraseNoteList::InsertEvents(TList<PhraseNoteEvent*>& pointers)
{
    // The events are copied out first: they may be this list's own, which inserting moves.
    TArray<PhraseNoteEvent> copies;
    for (const PhraseNoteEvent* event : pointers) {
        if (event != nullptr)
            copies.Add(*event);
    }
    for (const PhraseNoteEvent& event : copies)
        InsertSorted(event, false);
    pointers.MakeEmpty();
}

void PhraseNoteList::TakeEvents(TList<PhraseNoteEvent*>& pointers)
{
    for (int32 i = 0; i < pointers.Count(); ++i) {
        PhraseNoteEvent* event = pointers.ItemAt(i);
        if (event == nullptr)
            continue;
        InsertSorted(*event, false);
        // The slot is cleared before the event goes, so that a list that owns its items does
        // not delete it a second time when it is emptied.
        pointers.ReplaceItem(i, nullptr);
        delete event;
    }
    pointers.MakeEmpty();
}
