// The notes of chord recognition in order of their start, with the index of their ends.
#include <algorithm>
#include <array>

#include "music/chords/ChordRecognition.h"

namespace {

// Lists of more ordered runs than this are sorted whole.
constexpr size_t kMergedRuns = 16;

// The note as recognition takes it: one that ends before it starts ends at its start.
noteinfo taken(const noteinfo& note)
{
    return noteinfo{note.start, std::max(note.end, note.start), note.pitch};
}

} // namespace

// The notes by start, equal starts in list order, as a stable sort orders them. The MIDI
// import lists the notes track by track, each track's in order already: a list of a few
// ordered runs is merged straight into place, start by start, each start's notes run by run.
RecognitionNotes::RecognitionNotes(const TArray<noteinfo>& notes)
{
    const int32 count = notes.Count();
    if (count == 0)
        return;
    std::vector<int32> heads = {0};
    for (int32 i = 1; i < count && heads.size() <= kMergedRuns; ++i) {
        if (notes[i].start < notes[i - 1].start)
            heads.push_back(i);
    }
    fNotes.reserve(size_t(count));
    if (heads.size() > kMergedRuns) {
        for (const noteinfo& note : notes)
            fNotes.push_back(taken(note));
        std::stable_sort(fNotes.begin(), fNotes.end(), [](const noteinfo& a, const noteinfo& b) { return a.start < b.start; });
    } else {
        // Each run's next note and the start of it, INT64_MAX once the run is used up.
        std::array<const noteinfo*, kMergedRuns> next;
        std::array<const noteinfo*, kMergedRuns> end;
        std::array<int64, kMergedRuns> nextStart;
        const size_t runs = heads.size();
        for (size_t run = 0; run < runs; ++run) {
            next[run] = notes.begin() + heads[run];
            end[run] = run + 1 < runs ? notes.begin() + heads[run + 1] : notes.end();
            nextStart[run] = next[run]->start;
        }
        for (;;) {
            int64 earliest = INT64_MAX;
            for (size_t run = 0; run < runs; ++run)
                earliest = std::min(earliest, nextStart[run]);
            if (earliest == INT64_MAX)
                break;
            // Every note that starts then heads its run: they are taken run by run.
            for (size_t run = 0; run < runs; ++run) {
                if (nextStart[run] != earliest)
                    continue;
                const noteinfo* note = next[run];
                do {
                    fNotes.push_back(taken(*note));
                } while (++note < end[run] && note->start == earliest);
                next[run] = note;
                nextStart[run] = note < end[run] ? note->start : INT64_MAX;
            }
        }
    }
    fLatestEnd = INT64_MIN;
    for (const noteinfo& note : fNotes)
        fLatestEnd = std::max<int64>(fLatestEnd, note.end);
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

// Only the bar-by-bar weighing asks for the notes touching a range: the index of their ends
// is built for the first question.
void RecognitionNotes::indexEnds() const
{
    while (fLeaves < Count())
        fLeaves *= 2;
    fLatestEnds.assign(size_t(2 * fLeaves), INT64_MIN);
    for (int32 i = 0; i < Count(); ++i)
        fLatestEnds[size_t(fLeaves + i)] = fNotes[size_t(i)].end;
    for (int32 node = fLeaves - 1; node >= 1; --node)
        fLatestEnds[size_t(node)] = std::max(fLatestEnds[size_t(2 * node)], fLatestEnds[size_t(2 * node + 1)]);
}

void RecognitionNotes::CollectTouching(int64 from, int64 to, std::vector<const noteinfo*>& out) const
{
    out.clear();
    if (fLatestEnds.empty())
        indexEnds();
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
