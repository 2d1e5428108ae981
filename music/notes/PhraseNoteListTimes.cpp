// PhraseNoteList: conversion to and from a NoteList, and the beat timing map applied to the
// events' times.
#include "core/Saturate.h"
#include "music/notes/BeatTimingMap.h"
#include "music/notes/NoteList.h"
#include "music/notes/PhraseNoteEventArray.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// Only a filler for Set; the level is replaced by the note's own velocity below.
constexpr int32 kImportedVelocity = 255;
constexpr int32 kLargestVelocity = 127;

} // namespace

NoteList PhraseNoteList::ToNoteList() const
{
    NoteList notes(len);
    AppendToNoteList(events, notes);
    return notes;
}

void PhraseNoteList::FromNoteList(const NoteList& list)
{
    events.FreeStorage();
    len = list.length;
    for (const NoteList::Note& note : list.notes) {
        PhraseNoteEvent event;
        event.Set(note.pos, note.len, note.note, kImportedVelocity);
        if ((note.flags & NoteList::kSelectedFlag) != 0)
            event.flags |= NOTE_SELECTED;
        if ((note.flags & NoteList::kFixedFlag) != 0)
            event.flags |= NOTE_LOCKED;
        // Kept a velocity: a level of 128 and above would read as an accent code.
        const int32 velocity = TruncateToInt32(double(note.velo) * kLargestVelocity);
        // The fraction is truncated and then limited to 0 to 127: 0.5 gives 63, and values above 1
        // give 127.
        event.level = uint8(velocity < 0 ? 0 : (velocity > kLargestVelocity ? kLargestVelocity : velocity));
        events.Add(std::move(event));
    }
}

template <typename TickMap>
void PhraseNoteList::mapEventTimes(TickMap map)
{
    for (PhraseNoteEvent& event : events) {
        const int32 newStart = map(event.start);
        // Start and end are mapped separately, both from the old times, so the length follows the
        // map. If 128 goes to 170 and 256 stays, an event of length 128 at 128 becomes length 86
        // at 170.
        const int32 newEnd = map(SaturateToInt32(int64(event.start) + event.length));
        event.start = newStart;
        // The groove curve reads start minus offset as the grid position, so an old offset would
        // falsify the new start. The offset is lost: mapping back does not restore it.
        event.offset = 0;
        event.length = SaturateToInt32(int64(newEnd) - newStart);
    }
}

void PhraseNoteList::ApplyTimingMap(const BeatTimingMap& map)
{
    mapEventTimes([&](int32 tick) { return map.StraightToShifted(tick); });
}

void PhraseNoteList::RemoveTimingMap(const BeatTimingMap& map)
{
    mapEventTimes([&](int32 tick) { return map.ShiftedToStraight(tick); });
}
