// PhraseNoteList: resets of the per-event fields before rendering, freezing or laying the
// events out in the phrase editor.
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"

void PhraseNoteList::ResetExpression()
{
    SetExpression(1.0f);
}

void PhraseNoteList::SetExpression(float value)
{
    for (PhraseNoteEvent& event : events)
        event.expr = value;
}

void PhraseNoteList::ClearSemitones()
{
    for (PhraseNoteEvent& event : events)
        event.semi = 0;
}

void PhraseNoteList::ClearFlagBit15()
{
    clearFlagsOfLiveEvents(NOTE_HAS_SOURCE);
}

void PhraseNoteList::LockEvents(bool selectedOnly)
{
    for (PhraseNoteEvent& event : events) {
        if (TakesEdit(event, selectedOnly))
            event.flags |= NOTE_LOCKED;
    }
}

void PhraseNoteList::UnlockEvents(bool selectedOnly)
{
    for (PhraseNoteEvent& event : events) {
        if (event.flags != NOTE_DELETED && TakesEdit(event, selectedOnly))
            event.flags &= ~NOTE_LOCKED;
    }
}

void PhraseNoteList::ClearArticulations()
{
    for (PhraseNoteEvent& event : events) {
        event.articulation_bytes = -1;
        event.articulation_id = 0;
        event.controller_set = 0;
        event.articulation_group = 0;
    }
}

void PhraseNoteList::ClearEventMark(int32 lane)
{
    if (lane < 0 || lane > 1)
        return;
    for (PhraseNoteEvent& event : events) {
        event.lanes[lane] = 0;
        event.overlap_group = nullptr;
    }
}

void PhraseNoteList::SetSelfLinks()
{
    // The owner is opaque to the list: a self link names the event itself as its source.
    for (PhraseNoteEvent& event : events)
        event.owner = reinterpret_cast<PhraseInstance*>(&event);
}

void PhraseNoteList::NumberEvents()
{
    for (int32 i = 0; i < events.Count(); ++i)
        events[i].interval_degree = uint8(i);
}

void PhraseNoteList::SetClassIndexes(uint8 value)
{
    for (PhraseNoteEvent& event : events)
        event.class_index = value;
}
