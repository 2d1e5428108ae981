// Fitting the events under one rhythm event onto it, for following another track's rhythm:
// each event is cut to the rhythm event's span, and what sounded past it is kept as an
// excluded tail that a later rhythm event may take up (a held chord follows the rhythm so).
#include "music/notes/NoteGroupSteps.h"

#include <algorithm>
#include <climits>

#include "music/notes/PhraseNoteListPasses.h"

namespace {

bool isNote(const PhraseNoteList& list, int32 index)
{
    return index >= 0 && index < list.CountEvents() && list.events[index].flags != NOTE_DELETED;
}

// Steps 1 and 2 of the fitting: the event starts no earlier than the rhythm event, and its
// part after the rhythm event's end is appended as an excluded tail. The event is read by
// index throughout, since the append may move the storage.
void cutToRhythmEvent(PhraseNoteList& list, int32 index, const PhraseNoteEvent& rhythm)
{
    PhraseNoteEvent& event = list.events[index];
    if (event.start < rhythm.start) {
        event.length = SaturateToInt32(int64(event.length) - (int64(rhythm.start) - event.start));
        event.start = rhythm.start;
    }
    // No event ends before the first tick, so neither does the span.
    const int64 rhythmEnd = std::max<int64>(EventEnd(rhythm), INT32_MIN);
    const int64 end = EventEnd(list.events[index]);
    if (end <= rhythmEnd)
        return;
    PhraseNoteEvent tail(list.events[index]);
    tail.flags |= NOTE_EXCLUDED;
    tail.start = SaturateToInt32(rhythmEnd);
    tail.length = SaturateToInt32(end - rhythmEnd);
    list.events.Add(std::move(tail));
    PhraseNoteEvent& cut = list.events[index];
    CutEventAt(cut, rhythmEnd);
    // An event starting further past the span's end than a length reaches back keeps nothing:
    // it ends where its tail starts, so fitting it again hands over no second tail.
    if (EventEnd(cut) > rhythmEnd) {
        cut.start = int32(rhythmEnd);
        cut.length = 0;
    }
}

} // namespace

void FitMatchingEventsToRhythmEvent(PhraseNoteList& list, const TArray<int32>& indices, int16 chosenPitch,
    const PhraseNoteEvent& rhythmEvent, bool replaceOthers, bool takeLevel, bool dropHigher)
{
    // The rhythm event may lie in the list, whose storage the tails can move.
    const PhraseNoteEvent rhythm(rhythmEvent);
    // A deleted rhythm event is no note to take a description from.
    if (rhythm.flags == NOTE_DELETED)
        return;
    for (int32 index : indices) {
        if (!isNote(list, index) || list.events[index].note_rendered != chosenPitch)
            continue;
        cutToRhythmEvent(list, index, rhythm);
        PhraseNoteEvent& event = list.events[index];
        event.flags = rhythm.flags & ~NOTE_EXCLUDED;
        event.note_index = rhythm.note_index;
        event.steps = rhythm.steps;
        event.semi = rhythm.semi;
        event.oct = rhythm.oct;
        event.note_rendered = rhythm.note_rendered;
        // The rhythm's velocities replace the notes' own only when asked for, for the fitted
        // note as for the others.
        if (takeLevel)
            event.level = rhythm.level;
        if (replaceOthers) {
            FitOtherEventsToRhythmEvent(list, indices, index, rhythm, takeLevel, dropHigher, rhythm.note_rendered);
        } else if (dropHigher) {
            for (int32 other : indices) {
                if (isNote(list, other) && list.events[other].note_rendered > rhythm.note_rendered)
                    list.events[other].flags |= NOTE_EXCLUDED;
            }
        }
    }
}

void FitOtherEventsToRhythmEvent(PhraseNoteList& list, const TArray<int32>& indices, int32 skipIndex,
    PhraseNoteEvent rhythm, bool takeLevel, bool dropHigher, int16 rhythmNote)
{
    for (int32 index : indices) {
        if (index == skipIndex || !isNote(list, index))
            continue;
        cutToRhythmEvent(list, index, rhythm);
        PhraseNoteEvent& event = list.events[index];
        if (takeLevel)
            event.level = rhythm.level;
        event.flags &= ~NOTE_EXCLUDED;
        if (dropHigher && event.note_rendered > rhythmNote)
            event.flags |= NOTE_EXCLUDED;
    }
}
