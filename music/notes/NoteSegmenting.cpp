// Cutting a phrase note list into segments at its phrase ends or by a step, and merging them.
#include "music/notes/NoteSegmenting.h"

#include <algorithm>

#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

constexpr int32 kCollectSounding = 2;

void appendSegment(TArray<NoteSegment>& segments, int64 from, int64 to)
{
    NoteSegment& segment = InsertNew(segments, -1);
    segment.start = SaturateToInt32(from);
    segment.length = SaturateToInt32(to - from);
}

// The event with the smallest start at or after the tick, the first of equal ones; -1 for none.
int32 firstStartAtOrAfter(const PhraseNoteList& list, int64 tick)
{
    int32 found = -1;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const int32 start = list.events[i].start;
        if (start >= tick && (found < 0 || start < list.events[found].start))
            found = i;
    }
    return found;
}

bool heldAcross(const PhraseNoteList& list, int64 tick)
{
    for (const PhraseNoteEvent& event : list.events) {
        if (event.start < tick && EventEnd(event) > tick)
            return true;
    }
    return false;
}

// Follows the notes from the first: where one ends and nothing is held across its end, a cut
// goes before the next onset, on the coarsest of the quarter, eighth and sixteenth lines not
// before the end (else at the onset). The walk goes on at the first onset from that end.
void cutAtPhraseEnds(const PhraseNoteList& list, int32 length, TArray<NoteSegment>& segments)
{
    if (list.IsEmpty()) {
        if (length > 0)
            appendSegment(segments, 0, length);
        return;
    }
    int64 open = 0;
    int32 current = 0;
    for (;;) {
        const PhraseNoteEvent& event = list.events[current];
        // An end at least a tick after the start keeps the walk moving: a note of no length
        // (or a negative one) would find itself again.
        const int64 end = std::max(EventEnd(event), int64(event.start) + 1);
        const int32 next = firstStartAtOrAfter(list, end);
        if (next < 0)
            break;
        if (!heldAcross(list, end)) {
            const int32 onset = list.events[next].start;
            int64 cut = onset;
            for (int32 grid : {256, 128, 64}) {
                if (FloorTickToGrid(onset, grid) >= end) {
                    cut = FloorTickToGrid(onset, grid);
                    break;
                }
            }
            appendSegment(segments, open, cut);
            open = cut;
        }
        current = next;
    }
    appendSegment(segments, open, length);
}

void cutByStep(const PhraseNoteList& list, int32 step, bool acrossNotes, int32 length, TArray<NoteSegment>& segments)
{
    int64 open = 0;
    for (int64 line = step; line < length; line += step) {
        if (acrossNotes || !heldAcross(list, line)) {
            appendSegment(segments, open, line);
            open = line;
        }
    }
    appendSegment(segments, open, length);
}

int64 segmentEnd(const NoteSegment& segment)
{
    return int64(segment.start) + segment.length;
}

void markLocked(const PhraseNoteList& list, TArray<NoteSegment>& segments)
{
    for (NoteSegment& segment : segments) {
        TArray<int32> starting;
        list.CollectStartingIn(starting, segment.start, SaturateToInt32(segmentEnd(segment)));
        for (int32 index : starting) {
            if ((list.events[index].flags & NOTE_LOCKED) != 0)
                segment.locked = 1;
        }
    }
}

void mergeIntoPrevious(TArray<NoteSegment>& segments, int32 index)
{
    NoteSegment& previous = segments[index - 1];
    previous.length = SaturateToInt32(int64(previous.length) + segments[index].length);
    previous.locked = previous.locked | segments[index].locked;
    segments.RemoveAt(index);
}

// Neighbouring locked segments first (when locks count), then segments starting off the 64,
// 128 and 256 grids into the one before, then the shortest neighbouring pair, until no more
// than the maximum are left.
void mergeDown(TArray<NoteSegment>& segments, int32 maximum, bool withLocks)
{
    const auto tooMany = [&] { return segments.Count() > maximum; };
    while (withLocks && tooMany()) {
        int32 follower = 1;
        while (follower < segments.Count() && !(segments[follower - 1].locked && segments[follower].locked))
            ++follower;
        if (follower >= segments.Count())
            break;
        mergeIntoPrevious(segments, follower);
    }
    for (int32 grid : {64, 128, 256}) {
        while (tooMany()) {
            int32 offGrid = 0;
            while (offGrid < segments.Count() && RoundTickToGrid(segments[offGrid].start, grid) == segments[offGrid].start)
                ++offGrid;
            if (offGrid == 0 || offGrid >= segments.Count())
                break;
            mergeIntoPrevious(segments, offGrid);
        }
    }
    while (tooMany() && segments.Count() >= 2) {
        int32 pair = 1;
        int64 smallest = INT64_MAX;
        for (int32 i = 1; i < segments.Count(); ++i) {
            const int64 sum = int64(segments[i - 1].length) + segments[i].length;
            if (sum < smallest) {
                smallest = sum;
                pair = i;
            }
        }
        mergeIntoPrevious(segments, pair);
    }
}

} // namespace

NoteSegment& InsertNew(TArray<NoteSegment>& segments, int32 index)
{
    const int32 count = segments.Count();
    const int32 place = index < 0 || index > count ? count : index;
    segments.Insert(NoteSegment(), place);
    return segments[place];
}

int32 PhraseNoteList::FindFirstStartAtOrAfter(int32 tick) const
{
    return firstStartAtOrAfter(*this, tick);
}

int32 MakeNoteSegments(const PhraseNoteList& list, const SegmentingRules& rules, TArray<NoteSegment>& segments)
{
    segments.FreeStorage();
    if (rules.step <= 0)
        cutAtPhraseEnds(list, rules.length, segments);
    else
        cutByStep(list, rules.step, rules.cutMode > 0, rules.length, segments);
    const int32 found = segments.Count();
    if (rules.withLocks)
        markLocked(list, segments);
    mergeDown(segments, std::max(1, rules.maximum), rules.withLocks);
    for (int32 i = 0; i < segments.Count(); ++i) {
        NoteSegment& segment = segments[i];
        segment.id = i;
        const int32 end = SaturateToInt32(segmentEnd(segment));
        if (rules.cutMode == kCollectSounding)
            list.CollectStartingOrSounding(segment.eventIndices, segment.start, end);
        else
            list.CollectStartingIn(segment.eventIndices, segment.start, end);
    }
    return found;
}
