// PhraseNoteList: following another track's rhythm and laying notes onto a melody (the
// "Follow Track Rhythm" and "Apply Melody" variations).
#include <cstdlib>
#include <utility>

#include "music/notes/NoteGroupSteps.h"
#include "music/notes/NoteList.h"
#include "music/notes/PhraseNoteEventArray.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

void PhraseNoteList::FollowTrackRhythm(const PhraseNoteList& rhythm, bool replaceOthers, bool takeLevel,
    bool dropHigher)
{
    if (&rhythm == this) {
        const PhraseNoteList copy(rhythm);
        FollowTrackRhythm(copy, replaceOthers, takeLevel, dropHigher);
        return;
    }
    TArray<int32> under;
    for (const PhraseNoteEvent& beat : rhythm.events) {
        if (beat.flags == NOTE_DELETED)
            continue;
        under.SetCount(0);
        // The tails an earlier rhythm event left are events of the list too: the next rhythm
        // event they sound under takes them up.
        int32 nearest = -1;
        for (int32 i = 0; i < events.Count(); ++i) {
            const PhraseNoteEvent& event = events[i];
            if (event.flags == NOTE_DELETED || !EventOverlaps(event, beat))
                continue;
            under.Add(i);
            if (nearest < 0
                || std::abs(event.note_rendered - beat.note_rendered)
                    < std::abs(events[nearest].note_rendered - beat.note_rendered))
                nearest = i;
        }
        if (nearest >= 0)
            FitMatchingEventsToRhythmEvent(
                *this, under, events[nearest].note_rendered, beat, replaceOthers, takeLevel, dropHigher);
    }
    PurgeExcluded();
    SortEvents();
}

void PhraseNoteList::ApplyMelody(const PhraseNoteList& source, const PhraseNoteList& melody)
{
    // Both become note lists before this list's events go, so that either may be this list.
    NoteList melodyNotes(melody.len);
    AppendToNoteList(melody.events, melodyNotes);
    NoteList sourceNotes(source.len);
    AppendToNoteList(source.events, sourceNotes);
    const NoteList mapped = sourceNotes.FitNotesToRhythm(melodyNotes, NoteList::kMapScale);
    // A source that is this list keeps its events here while the list is rebuilt.
    TArray<PhraseNoteEvent> own;
    if (&source == this)
        own = std::move(events);
    const TArray<PhraseNoteEvent>& sourceEvents = &source == this ? own : source.events;
    Clear();
    for (const NoteList::Note& note : mapped.notes) {
        PhraseNoteEvent copy(sourceEvents[note.id]);
        copy.start = note.pos;
        copy.length = note.len;
        // A deleted event keeps its mark, and the purge below takes it out.
        if (copy.flags != NOTE_DELETED)
            copy.flags &= ~NOTE_EXCLUDED;
        events.Add(std::move(copy));
    }
    PurgeExcluded();
    SortEvents();
}
