// PhraseNoteList: extracting the rhythm of a list, one plain rhythm event per group of events
// that start together (MIDI import, phrase controllers' pattern notes).
#include <algorithm>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int8 kRhythmNote = 60;
constexpr uint32 kRhythmFlags = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;
// With overlap allowed a rhythm event may still sound this long into the next one.
constexpr int32 kAllowedOverlap = 16;

// Level bytes compare as signed numbers, so that the accent codes 253..255 (-3..-1) lose to
// every plain velocity.
bool isLouder(uint8 level, uint8 than)
{
    return int8(level) > int8(than);
}

} // namespace

void PhraseNoteList::ExtractRhythm(PhraseNoteList& destination, int32 tolerance, bool allowOverlap,
    int16 noteFilter) const
{
    if (&destination == this) {
        const PhraseNoteList source(*this);
        source.ExtractRhythm(destination, tolerance, allowOverlap, noteFilter);
        return;
    }
    destination.Clear();
    destination.len = len;
    const int32 count = events.Count();
    for (int32 i = 0; i < count;) {
        const PhraseNoteEvent& opening = events[i];
        // A deleted event is no note: it neither opens a group nor counts in one.
        if (opening.flags == NOTE_DELETED || (noteFilter >= 0 && opening.note_rendered != noteFilter)) {
            ++i;
            continue;
        }
        PhraseNoteEvent rhythm(opening);
        int32 next = i + 1;
        for (; next < count; ++next) {
            const PhraseNoteEvent& member = events[next];
            if (std::abs(int64(member.start) - opening.start) > tolerance)
                break;
            if (member.flags == NOTE_DELETED)
                continue;
            rhythm.length = std::max(rhythm.length, member.length);
            if (isLouder(member.level, rhythm.level))
                rhythm.level = member.level;
        }
        rhythm.note_index = kRhythmNote;
        rhythm.steps = 0;
        rhythm.semi = 0;
        rhythm.oct = 0;
        rhythm.flags = kRhythmFlags | (opening.flags & NOTE_LOCKED);
        if (destination.CountEvents() > 0)
            CutEventAt(destination.events[destination.CountEvents() - 1],
                int64(rhythm.start) + (allowOverlap ? kAllowedOverlap : 0));
        destination.events.Add(std::move(rhythm));
        i = next;
    }
}
