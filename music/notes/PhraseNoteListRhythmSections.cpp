// PhraseNoteList: rhythm sections and their random displacement onto grid lines.
#include <algorithm>
#include <cmath>

#include "core/TickGrid.h"
#include "music/notes/PhraseNoteListDraws.h"
#include "music/notes/PhraseNoteListPasses.h"
#include "music/notes/PhraseNoteListSections.h"

namespace {

using Sections = TArray<PhraseNoteList::note_start>;

constexpr int32 kDisplacementTolerance = 16;
constexpr int32 kSmallestGrid = 16;
constexpr int32 kLargestGrid = 4096;
// Candidates come from at most this many distinct lengths, longest first.
constexpr int32 kCandidateLengths = 3;
constexpr int32 kFewestCandidates = 3;

// The nearest quarter, eighth or sixteenth line less than the tolerance away, tried in that
// order; else the start itself.
int32 snappedStart(int32 start, int32 tolerance)
{
    for (int32 grid : {256, 128, 64}) {
        const int32 line = RoundTickToGrid(start, grid);
        if (std::llabs(int64(line) - start) < tolerance)
            return line;
    }
    return start;
}

void measureLengths(Sections& sections, int32 length)
{
    const int32 count = sections.Count();
    for (int32 i = 0; i < count; ++i) {
        const int64 next = i + 1 < count ? sections[i + 1].start : int64(length);
        sections[i].length = SaturateToInt32(next - sections[i].start);
    }
}

// About half the average section, as a power of two from 16 to 4096.
int32 displacementGrid(int32 length, int32 sectionCount)
{
    const float quarters = float(length) / 256.0f;
    const int32 wanted = std::max(1, TruncateToInt32(quarters / float(sectionCount) * 128.0f));
    int32 grid = 1;
    while (grid <= wanted / 2)
        grid *= 2;
    return std::clamp(grid, kSmallestGrid, kLargestGrid);
}

// The grid lines strictly inside the section's span.
int64 linesInside(const PhraseNoteList::note_start& section, int32 grid)
{
    const int64 first = int64(FloorTickToGrid(section.start, grid)) + grid;
    const int64 last = int64(CeilTickToGrid(SaturateToInt32(int64(section.start) + section.length), grid)) - grid;
    return last < first ? 0 : (last - first) / grid + 1;
}

// The sections of the longest length, then (while fewer than three) those of the next
// lengths down, up to three lengths.
TArray<int32> longestSections(const Sections& sections)
{
    TArray<int32> candidates;
    const int32 count = sections.Count();
    bool found = true;
    int64 below = INT64_MAX;
    for (int32 round = 0; round < kCandidateLengths && found && candidates.Count() < kFewestCandidates; ++round) {
        found = false;
        int64 longest = 0;
        for (int32 i = 0; i < count; ++i) {
            if (sections[i].length < below && (!found || sections[i].length > longest)) {
                longest = sections[i].length;
                found = true;
            }
        }
        for (int32 i = 0; found && i < count; ++i) {
            if (sections[i].length == longest)
                candidates.Add(i);
        }
        below = longest;
    }
    return candidates;
}

// One displacement step; false when no longest section holds a grid line to move to.
bool displaceOnce(Sections& working, int32 grid, int32 length, rnd_context* random)
{
    TArray<int32> candidates = longestSections(working);
    TArray<int32> splittable;
    for (int32 index : candidates) {
        if (linesInside(working[index], grid) > 0)
            splittable.Add(index);
    }
    if (splittable.IsEmpty())
        return false;
    const int32 chosen = splittable[PickPosition(splittable.Count(), PickFraction(random))];
    const PhraseNoteList::note_start& section = working[chosen];
    int64 target = int64(FloorTickToGrid(section.start, grid)) + grid;
    const int64 lines = linesInside(section, grid);
    if (lines > 1)
        target += int64(grid) * IndexFromFraction(SaturateToInt32(lines), RandomDouble(random));

    const int32 count = working.Count();
    const bool last = chosen == count - 1;
    if (chosen == 0 || (!last && RandomDouble(random) > 0.5)) {
        // The next section begins at the line, and the k - 1 after it keep their distance to it
        // (with one section, that section is the one that moves).
        const int32 moved = IndexFromFraction(count - chosen - 1, RandomDouble(random)) + 1;
        const int64 shift = int64(working[std::min(chosen + 1, count - 1)].start) - target;
        for (int32 i = chosen + 1; i <= chosen + moved; ++i) {
            PhraseNoteList::note_start& later = working[std::min(i, count - 1)];
            later.start = SaturateToInt32(later.start - shift);
        }
    } else {
        // The section begins at the line, and the k - 1 before it move with it.
        const int32 moved = IndexFromFraction(chosen + 1, RandomDouble(random)) + 1;
        const int64 shift = target - section.start;
        for (int32 i = chosen - moved + 1; i <= chosen; ++i)
            working[i].start = SaturateToInt32(working[i].start + shift);
    }
    measureLengths(working, length);
    return true;
}

} // namespace

void PhraseNoteList::GetRhythmSections(TArray<note_start>& sections, int32 tolerance, bool snap) const
{
    sections.FreeStorage();
    for (int32 i = 0; i < events.Count(); ++i) {
        const int32 start = events[i].start;
        if (!sections.IsEmpty()) {
            note_start& lastMade = sections[sections.Count() - 1];
            if (std::llabs(int64(start) - lastMade.start) < tolerance) {
                lastMade.eventIndices.Add(i);
                continue;
            }
        }
        note_start section;
        section.start = snap ? snappedStart(start, tolerance) : start;
        section.eventIndices.Add(i);
        sections.Add(std::move(section));
    }
    if (sections.IsEmpty())
        return;
    std::stable_sort(sections.begin(), sections.end(),
        [](const note_start& a, const note_start& b) { return a.start < b.start; });
    measureLengths(sections, len);
}

void PhraseNoteList::DisplaceRhythmSections(PhraseNoteList& destination, int32 steps, rnd_context* random) const
{
    if (&destination == this) {
        const PhraseNoteList source(*this);
        source.DisplaceRhythmSections(destination, steps, random);
        return;
    }
    TArray<note_start> initial;
    GetRhythmSections(initial, kDisplacementTolerance, false);
    TArray<note_start> working(initial);
    const int32 grid = displacementGrid(len, std::max(1, initial.Count()));
    for (int32 step = 0; step < steps; ++step) {
        if (!displaceOnce(working, grid, len, random))
            return;
    }
    measureLengths(working, len);

    destination.Clear();
    destination.len = len;
    for (int32 s = 0; s < working.Count(); ++s) {
        const note_start& moved = working[s];
        const note_start& original = initial[s];
        const int64 end = int64(moved.start) + moved.length;
        for (int32 index : moved.eventIndices) {
            PhraseNoteEvent copy(events[index]);
            // The note keeps its share of the section, exactly: a quotient taken first, in single
            // precision, put some notes a tick early in a section that had not moved (13 ticks
            // into 22 gave 12). Members lie within the tolerance of the section's start, so the
            // product stays small. A section that had no length (two at one start) puts its notes
            // at its start.
            int64 offset = 0;
            if (original.length > 0)
                offset = (int64(copy.start) - original.start) * moved.length / original.length;
            copy.start = SaturateToInt32(moved.start + offset);
            CutEventAt(copy, end);
            destination.events.Add(std::move(copy));
        }
    }
}

int32 PhraseNoteList::FindOnsetGroup(int32 n, int32 minimumGap)
{
    return FindOnsetGroup(n, minimumGap, nullptr, nullptr);
}
