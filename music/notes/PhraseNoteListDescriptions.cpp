// PhraseNoteList: transforms of the note descriptions that need no rendering: transposing by
// semitones or steps, taking detail offsets away (freezing), inversion, compacting chord
// indices and turning a phrase into a bare rhythm. The description bytes wrap.
#include <algorithm>
#include <limits>

#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int8 kRhythmNote = 60;
constexpr uint32 kRhythmFlags = NOTE_ABSOLUTE | NOTE_BY_SEMITONES;

// Keeps the low eight bits, so 130 becomes -126.
int8 wrapped(int64 value)
{
    return int8(uint8(uint64(value)));
}

// The smallest and largest of the values seen.
struct Range {
    // The limits start crossed over, so the first value added sets both.
    int32 smallest = std::numeric_limits<int32>::max();
    int32 largest = std::numeric_limits<int32>::min();

    void Add(int32 value)
    {
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    // Mirrors a value within the range: with 60 and 67 as the ends, 60 becomes 67 and 64 becomes
    // 63. The sum is formed in 64 bits before it is wrapped.
    int8 Reflect(int32 value) const { return wrapped(int64(largest) + smallest - value); }
};

bool hasIndex(const TArray<PhraseNoteEvent>& events, int32 value)
{
    return std::any_of(
        events.begin(), events.end(), [value](const PhraseNoteEvent& e) { return e.note_index == value; });
}

} // namespace

void PhraseNoteList::AddSemitones(int32 amount)
{
    for (PhraseNoteEvent& event : events) {
        if ((event.flags & NOTE_ABSOLUTE) != 0) {
            // An absolute note carries its pitch in the index, which moves unless the pitch is
            // fixed.
            if ((event.flags & NOTE_FIXED_PITCH) == 0)
                event.note_index = wrapped(int64(event.note_index) + amount);
        } else if (amount % 12 != 0) {
            // Only whole octaves go to oct: 12 adds one there and -24 takes two away, while 14
            // goes entirely into semi rather than being split into an octave and 2.
            event.semi = wrapped(int64(event.semi) + amount);
        } else {
            event.oct = wrapped(int64(event.oct) + amount / 12);
        }
    }
}

void PhraseNoteList::AddScaleSteps(int32 amount)
{
    for (PhraseNoteEvent& event : events)
        event.steps = wrapped(int64(event.steps) + amount);
}

void PhraseNoteList::SubtractNoteDetails(int32 octaves, int32 steps, int32 semitones)
{
    for (PhraseNoteEvent& event : events) {
        event.oct = wrapped(int64(event.oct) - octaves);
        event.steps = wrapped(int64(event.steps) - steps);
        event.semi = wrapped(int64(event.semi) - semitones);
    }
}

void PhraseNoteList::SetAbsoluteValues(int8 value)
{
    // Fixed pitches are overwritten as well, unlike in AddSemitones.
    for (PhraseNoteEvent& event : events) {
        if ((event.flags & NOTE_ABSOLUTE) != 0)
            event.note_index = value;
    }
}

void PhraseNoteList::InvertPitches(bool selectedOnly)
{
    if (events.Count() == 0)
        return;
    if (selectedOnly) {
        // A deleted event carries every bit but is no selected note.
        const auto selectedNotes = std::count_if(events.begin(), events.end(),
            [](const PhraseNoteEvent& e) { return IsSelectedEvent(e) && e.flags != NOTE_DELETED; });
        // A lone note would mirror onto its own index, yet its steps and semi would still change
        // sign, so a selection of fewer than two is left alone.
        if (selectedNotes < 2)
            return;
    }
    // Deleted events are locked too, so they are never considered.
    const auto considered = [selectedOnly](const PhraseNoteEvent& e) { return TakesUnlockedEdit(e, selectedOnly); };
    // All ranges are complete before the second loop changes anything, since every reflection
    // needs the original ends. Absolute, chord and scale indices are kept apart because they count
    // different things; octaves share one range, to which absolute notes add although their own
    // octave is not mirrored.
    Range absolute;
    Range chord;
    Range scale;
    Range octave;
    for (const PhraseNoteEvent& event : events) {
        if (!considered(event))
            continue;
        if ((event.flags & NOTE_ABSOLUTE) != 0)
            absolute.Add(event.note_index);
        // Indices counted from the top stay out of the range because they are complemented below
        // instead of reflected.
        if ((event.flags & NOTE_CHORD) != 0 && (event.flags & NOTE_FROM_TOP) == 0)
            chord.Add(event.note_index);
        if ((event.flags & NOTE_SCALE) != 0)
            scale.Add(event.note_index);
        octave.Add(event.oct);
    }
    for (PhraseNoteEvent& event : events) {
        if (!considered(event))
            continue;
        if ((event.flags & NOTE_ABSOLUTE) != 0) {
            event.note_index = absolute.Reflect(event.note_index);
            event.steps = wrapped(-int32(event.steps));
            event.semi = wrapped(-int32(event.semi));
        }
        if ((event.flags & NOTE_CHORD) != 0) {
            event.steps = wrapped(-int32(event.steps));
            event.semi = wrapped(-int32(event.semi));
            event.oct = octave.Reflect(event.oct);
            // The complement turns 0 into -1 and 2 into -3, and a second inversion restores the
            // index.
            event.note_index = (event.flags & NOTE_FROM_TOP) != 0 ? int8(~event.note_index)
                                                                  : chord.Reflect(event.note_index);
        }
        if ((event.flags & NOTE_SCALE) != 0) {
            event.note_index = scale.Reflect(event.note_index);
            event.steps = wrapped(-int32(event.steps));
            event.semi = wrapped(-int32(event.semi));
            event.oct = octave.Reflect(event.oct);
        }
    }
}

void PhraseNoteList::CompactChordIndices()
{
    if (events.Count() < 2)
        return;
    // Negative indices do not widen the range to scan, but the downward pass still raises those
    // lying below a gap it closes.
    int32 top = -1;
    int32 bottom = 127;
    for (const PhraseNoteEvent& event : events) {
        if (event.note_index >= 0) {
            top = std::max<int32>(top, event.note_index);
            bottom = std::min<int32>(bottom, event.note_index);
        }
    }
    // The first event's index is the fixed point: the upward pass lowers only indices above it and
    // the downward pass raises only those below it. With 2, 4 and 7, index 3 is free and gives 2,
    // 3, 6; then 4 is free and gives 2, 3, 5, where the scan finds nothing more to move.
    const int32 first = events[0].note_index;
    // Each index is tested once, so two free indices in a row close by one only.
    for (int32 j = first + 1; j <= top; ++j) {
        if (hasIndex(events, j))
            continue;
        for (PhraseNoteEvent& event : events) {
            if (event.note_index > j)
                --event.note_index;
        }
    }
    for (int32 j = first - 1; j >= bottom; --j) {
        if (hasIndex(events, j))
            continue;
        for (PhraseNoteEvent& event : events) {
            if (event.note_index < j)
                ++event.note_index;
        }
    }
}

void PhraseNoteList::ConvertToRhythm()
{
    bool hasPrevious = false;
    int32 previousStart = 0;
    // The callback rewrites each event as well as deciding whether it goes. Starts, lengths and
    // levels are untouched, so the timing survives.
    RemoveEventsWhere(events, [&](PhraseNoteEvent& event, int32) {
        event.note_index = kRhythmNote;
        event.steps = 0;
        event.semi = 0;
        event.oct = 0;
        // A deleted event keeps its mark for the purge that takes it out.
        if (event.flags != NOTE_DELETED)
            event.flags = kRhythmFlags;
        // Only the event visited just before is compared, so equal starts must be neighbours in
        // the list. previousStart is also set by a removed event, so of three events at one start
        // only the first remains.
        const bool together = hasPrevious && event.start == previousStart;
        hasPrevious = true;
        previousStart = event.start;
        return together;
    });
}
