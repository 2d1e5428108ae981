// PhraseNoteList::FillLargestGap: one note added in a largest gap between onsets.
#include <algorithm>

#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListDraws.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int32 kLeadingGap = -1;
constexpr int32 kEmptyListNote = 60;
constexpr int32 kEmptyListVelocity = 255;

// Coarser for larger gaps; a gap below a thirty-second's two lines takes quarters.
int32 gridForGap(int64 gap)
{
    if (gap >= 512)
        return 256;
    if (gap >= 256)
        return 128;
    if (gap >= 128)
        return 64;
    if (gap >= 64)
        return 32;
    return 256;
}

// The places of the largest onset interval of a list with events, in order: the leading gap,
// then each index an interval of that size follows.
TArray<int32> largestGapPlaces(const PhraseNoteList& list)
{
    const TArray<PhraseNoteEvent>& events = list.events;
    const int32 count = events.Count();
    const int64 leading = events[0].start;
    const int64 trailing = int64(list.len) - events[count - 1].start;
    int64 largest = std::max<int64>(trailing, leading > 0 ? leading : trailing);
    for (int32 j = 1; j < count; ++j)
        largest = std::max<int64>(largest, int64(events[j].start) - events[j - 1].start);
    TArray<int32> places;
    if (leading > 0 && leading >= largest)
        places.Add(kLeadingGap);
    for (int32 j = 1; j < count; ++j) {
        if (int64(events[j].start) - events[j - 1].start >= largest)
            places.Add(j - 1);
    }
    if (trailing >= largest)
        places.Add(count - 1);
    return places;
}

} // namespace

void PhraseNoteList::FillLargestGap(rnd_context* random)
{
    const int32 count = events.Count();
    // The gap [from, to) and the event that begins it (-1 for the leading gap or none).
    int64 from = 0;
    int64 to = len;
    int32 before = kLeadingGap;
    if (count > 0) {
        const TArray<int32> places = largestGapPlaces(*this);
        before = places[RandomIndexBelow(random, places.Count())];
        if (before != kLeadingGap)
            from = events[before].start;
        to = before + 1 < count ? events[before + 1].start : int64(len);
    }
    const int32 grid = gridForGap(to - from);
    int64 position = 0;
    if (before != kLeadingGap)
        position = CeilTickToGrid(SaturateToInt32(from + grid), grid);
    // A gap shorter than its grid leaves no line to choose.
    const int64 lines = (CeilTickToGrid(SaturateToInt32(to - grid), grid) - position) / grid;
    if (lines > 0)
        position += int64(grid) * RandomIndexBelow(random, SaturateToInt32(lines + 1));

    // A gap shorter than its grid puts the place past the gap, and maybe past the end, where
    // the note would be left with no length or a negative one: then nothing is added.
    if (position >= len)
        return;
    PhraseNoteEvent note;
    if (count > 0)
        note = events[before == kLeadingGap ? 0 : before];
    else
        note.Set(int32(position), SaturateToInt32(to - position), kEmptyListNote, kEmptyListVelocity);
    note.start = SaturateToInt32(position);
    CutEventAt(note, len);
    InsertSorted(note, false);
}
