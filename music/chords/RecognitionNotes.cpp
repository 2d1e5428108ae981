// The notes of chord recognition in order of their start, with the index of their ends.
#include <algorithm>

#include "music/chords/ChordRecognition.h"

namespace {

// Orders the notes by start, equal starts in list order, as a stable sort does. The MIDI
// import lists the notes track by track, each track's in order already: the list is a few
// ordered runs, which are merged pairwise instead of sorted whole.
void orderByStart(std::vector<noteinfo>& notes)
{
    std::vector<size_t> runEdges = {0};
    for (size_t i = 1; i < notes.size(); ++i) {
        if (notes[i].start < notes[i - 1].start)
            runEdges.push_back(i);
    }
    if (runEdges.size() == 1)
        return;
    runEdges.push_back(notes.size());
    const auto byStart = [](const noteinfo& a, const noteinfo& b) { return a.start < b.start; };
    std::vector<noteinfo> merged(notes.size());
    while (runEdges.size() > 2) {
        std::vector<size_t> mergedEdges = {0};
        const size_t runs = runEdges.size() - 1;
        for (size_t run = 0; run < runs; run += 2) {
            const auto first = notes.begin() + std::ptrdiff_t(runEdges[run]);
            const auto middle = notes.begin() + std::ptrdiff_t(runEdges[run + 1]);
            const auto last = run + 2 <= runs ? notes.begin() + std::ptrdiff_t(runEdges[run + 2]) : middle;
            // On equal starts the first run's notes come first: the merge keeps list order.
            std::merge(first, middle, middle, last, merged.begin() + std::ptrdiff_t(runEdges[run]), byStart);
            mergedEdges.push_back(size_t(last - notes.begin()));
        }
        notes.swap(merged);
        runEdges.swap(mergedEdges);
    }
}

} // namespace

RecognitionNotes::RecognitionNotes(const TArray<noteinfo>& notes) : fNotes(notes.begin(), notes.end())
{
    for (noteinfo& note : fNotes)
        note.end = std::max(note.end, note.start);
    orderByStart(fNotes);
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
