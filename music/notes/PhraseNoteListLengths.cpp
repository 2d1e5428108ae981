// PhraseNoteList: legato, fixed, extended, added, random and adjusted note lengths.
#include "core/RandomNumbers.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListEdits.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// The length the adjustment moves short notes towards (and long ones back to).
constexpr int32 kAdjustedShortLength = 64;
constexpr float kTicksPerPercentBeyondLegato = 6.4f;

// Where the event after index i starts: the next in list order, or the list's length.
int64 nextOnset(const PhraseNoteList& list, int32 i)
{
    return i + 1 < list.events.Count() ? int64(list.events[i + 1].start) : int64(list.len);
}

void cutEveryEventAtLength(PhraseNoteList& list)
{
    for (PhraseNoteEvent& event : list.events)
        CutEventAt(event, list.len);
}

// The event's length grown by a float amount truncated toward zero.
int32 grownBy(int32 length, float amount)
{
    return SaturateToInt32(int64(length) + TruncateToInt32(amount));
}

} // namespace

void PhraseNoteList::LegatoToNext()
{
    for (int32 i = 0; i < events.Count(); ++i)
        events[i].length = SaturateToInt32(nextOnset(*this, i) - events[i].start);
}

void PhraseNoteList::SetLengths(int32 length, bool noOverlap)
{
    for (int32 i = 0; i < events.Count(); ++i) {
        PhraseNoteEvent& event = events[i];
        event.length = length;
        if (noOverlap && i + 1 < events.Count())
            CutEventAt(event, events[i + 1].start);
    }
    cutEveryEventAtLength(*this);
}

void PhraseNoteList::ExtendLongNotesToEnd(int32 minimum)
{
    for (PhraseNoteEvent& event : events) {
        if (event.length >= minimum)
            event.length = SaturateToInt32(int64(len) - event.start);
    }
    cutEveryEventAtLength(*this);
}

void PhraseNoteList::SetEventLengths(int32 length, bool selectedOnly)
{
    for (PhraseNoteEvent& event : events) {
        if (TakesUnlockedEdit(event, selectedOnly))
            event.length = length;
    }
    RemoveSameNoteOverlaps();
}

void PhraseNoteList::AddToLengths(int32 amount, bool tidy, int32 minimum, bool selectedOnly)
{
    for (PhraseNoteEvent& event : events) {
        if (!TakesUnlockedEdit(event, selectedOnly))
            continue;
        event.length = SaturateToInt32(int64(event.length) + amount);
        if (event.length < minimum)
            event.length = minimum;
    }
    if (tidy)
        RemoveSameNoteOverlaps();
}

void PhraseNoteList::RandomizeLengthsInUnits(int32 unit, rnd_context* random)
{
    if (unit <= 0)
        return;
    for (int32 i = 0; i < events.Count(); ++i) {
        const int64 units = (nextOnset(*this, i) - events[i].start) / unit;
        const int32 drawn = RandomInt(1, SaturateToInt32(units), random);
        events[i].length = SaturateToInt32(int64(unit) * drawn);
    }
}

void PhraseNoteList::AdjustLengths(float percentage, bool selectedOnly)
{
    if (percentage == 0)
        return;
    const int32 count = events.Count();
    for (int32 i = 0; i < count; ++i) {
        PhraseNoteEvent& event = events[i];
        if (!TakesEdit(event, selectedOnly))
            continue;
        if (percentage < 0) {
            event.length = grownBy(event.length, percentage * 0.01f * float(int64(event.length) - kAdjustedShortLength));
        } else if (percentage <= 100) {
            // Legato up to the first later event that starts at or after this one's end.
            int64 target = int64(len) - event.start;
            for (int32 j = i + 1; j < count; ++j) {
                if (events[j].start >= EventEnd(event)) {
                    target = int64(events[j].start) - event.start;
                    break;
                }
            }
            event.length = grownBy(event.length, percentage * 0.01f * float(target - event.length));
        } else {
            event.length = grownBy(event.length, (percentage - 100) * kTicksPerPercentBeyondLegato);
        }
    }
}
