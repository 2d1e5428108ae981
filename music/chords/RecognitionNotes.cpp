// The notes of chord recognition in order of their start, with the index of their ends.
#include <algorithm>

#include "music/chords/ChordRecognition.h"

RecognitionNotes::RecognitionNotes(const TArray<noteinfo>& notes) : fNotes(notes.begin(), notes.end())
{
    for (noteinfo& note : fNotes)
        note.end = std::max(note.end, note.start);
    std::stable_sort(fNotes.begin(), fNotes.end(), [](const noteinfo& a, const noteinfo& b) { return a.start < b.start; });
    while (fLeaves < Count())
        fLeaves *= 2;
    fLatestEnds.assign(size_t(2 * fLeaves), INT64_MIN);
    for (int32 i = 0; i < Count(); ++i)
        fLatestEnds[size_t(fLeaves + i)] = fNotes[size_t(i)].end;
    for (int32 node = fLeaves - 1; node >= 1; --node)
        fLatestEnds[size_t(node)] = std::max(fLatestEnds[size_t(2 * node)], fLatestEnds[size_t(2 * node + 1)]);
    fLatestEnd = fNotes.empty() ? 0 : fLatestEnds[1];
}

int32 RecognitionNotes::FirstStartingFrom(int64 tick) const
{
    return int32(std::partition_point(fNotes.begin(), fNotes.end(), [tick](const noteinfo& note) {
        return note.start < tick;
    }) - fNotes.begin());
}

int32 RecognitionNotes::FirstStartingAfter(int64 tick) const
{
    return int32(std::partition_point(fNotes.begin(), fNotes.end(), [tick](const noteinfo& note) {
        return note.start <= tick;
    }) - fNotes.begin());
}

// The first note from the index on that does not come before, where every note before the
// index does: a step of 1, 2, 4... past the last note found before, then a binary search
// between.
template <typename Before>
int32 RecognitionNotes::firstNotBefore(int32 atOrAfter, Before before) const
{
    const int32 count = Count();
    int32 low = std::clamp(atOrAfter, 0, count);
    int32 high = low;
    for (int32 step = 1; high < count && before(fNotes[size_t(high)]); step *= 2) {
        low = high + 1;
        high = step < count - low ? low + step : count;
    }
    return int32(std::partition_point(fNotes.begin() + low, fNotes.begin() + high, before) - fNotes.begin());
}

int32 RecognitionNotes::FirstStartingFrom(int64 tick, int32 atOrAfter) const
{
    return firstNotBefore(atOrAfter, [tick](const noteinfo& note) { return note.start < tick; });
}

int32 RecognitionNotes::FirstStartingAfter(int64 tick, int32 atOrAfter) const
{
    return firstNotBefore(atOrAfter, [tick](const noteinfo& note) { return note.start <= tick; });
}

void RecognitionNotes::CollectTouching(int64 from, int64 to, std::vector<const noteinfo*>& out) const
{
    out.clear();
    const int32 limit = FirstStartingFrom(to);
    if (limit > 0)
        collect(1, 0, fLeaves, limit, from, out);
}

// Walks only the subtrees that hold a note ending at or after from, below the limit index.
void RecognitionNotes::collect(int32 node, int32 low, int32 high, int32 limit, int64 from,
    std::vector<const noteinfo*>& out) const
{
    if (low >= limit || fLatestEnds[size_t(node)] < from)
        return;
    if (high - low == 1) {
        out.push_back(&fNotes[size_t(low)]);
        return;
    }
    const int32 middle = (low + high) / 2;
    collect(2 * node, low, middle, limit, from, out);
    collect(2 * node + 1, middle, high, limit, from, out);
}
