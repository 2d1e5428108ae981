// RhythmModifierSettings: breaking groups into shorter ones at the lines of a grid.
#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"
#include "music/notes/RhythmModifierFrame.h"
#include "music/notes/RhythmModifierSettings.h"

namespace {

int64 floorDivide(int64 value, int64 divisor)
{
    const int64 quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

// The grid lines strictly inside a group's sounding span [p, q). A power-of-two division is
// counted and indexed directly (a long note on a fine grid holds billions of lines); any
// other division is walked from line to line, stopping where a line does not move forward
// (the masks of a grid that is no power of two can round back).
class SplitLines {
public:
    explicit SplitLines(int32 division)
        : fDivision(division), fPowerOfTwo(division > 0 && (division & (division - 1)) == 0)
    {
    }

    int64 Count(int64 p, int64 q) const
    {
        if (fDivision <= 0 || q <= p)
            return 0;
        if (fPowerOfTwo) {
            const int64 count = floorDivide(q - 1, fDivision) - floorDivide(p, fDivision);
            return count > 0 ? count : 0;
        }
        int64 count = 0;
        walk(p, q, [&](int64) {
            ++count;
            return true;
        });
        return count;
    }

    // The line with the index among those Count counts.
    int64 LineAt(int64 p, int64 q, int64 index) const
    {
        if (fPowerOfTwo)
            return (floorDivide(p, fDivision) + 1 + index) * fDivision;
        int64 found = p;
        walk(p, q, [&](int64 line) {
            found = line;
            return index-- > 0;
        });
        return found;
    }

private:
    int64 next(int64 line) const { return RoundToGrid(line + fDivision, fDivision); }

    // visit(line) for each line in (p, q) until it answers false.
    template <typename Visit>
    void walk(int64 p, int64 q, Visit visit) const
    {
        int64 line = CeilTickToGrid(SaturateToInt32(p), fDivision);
        if (line == p)
            line = next(line);
        while (line < q) {
            if (line > p && !visit(line))
                return;
            const int64 following = next(line);
            if (following <= line)
                return;
            line = following;
        }
    }

    int32 fDivision;
    bool fPowerOfTwo;
};

// The right part of the group from the line on, with copies of the group's notes starting
// there; the group keeps the left part, and its list events stop sounding at the line.
void splitGroup(NoteGroupArray& groups, int32 index, int64 line, PhraseNoteList& list)
{
    NoteGroup& group = groups[index];
    const int32 x = SaturateToInt32(line);
    NoteGroup piece;
    piece.start = x;
    piece.sourceStart = x;
    piece.lastStart = x;
    piece.length = SaturateToInt32(int64(group.start) + group.length - x);
    piece.end = group.end;
    piece.previousLength = group.previousLength;
    piece.hasLocked = group.hasLocked;
    piece.isLast = group.isLast;
    piece.previousHasLocked = group.previousHasLocked;
    piece.averageVelocity = group.averageVelocity;
    group.CollectNotes(list, piece);
    for (PhraseNoteEvent& note : piece.notes) {
        const int64 formerEnd = EventEnd(note);
        note.start = x;
        note.length = SaturateToInt32(formerEnd - x);
    }
    for (int32 eventIndex : group.eventIndices) {
        if (eventIndex >= 0 && eventIndex < list.events.Count())
            CutEventAt(list.events[eventIndex], x);
    }
    group.end = x;
    group.length = SaturateToInt32(int64(x) - group.start);
    group.isLast = 0;
    groups.InsertAt(std::move(piece), index + 1);
}

} // namespace

void RhythmModifierSettings::ApplyBreakNotes(PhraseNoteList& list) const
{
    if (!(breakAmount > 0))
        return;
    NoteGroupArray groups;
    CollectPassGroups(list, groups);
    rnd_context state = breakRandom;
    const SplitLines lines(breakDivision);
    auto linesOf = [&](const NoteGroup& group) {
        return IsFreeGroup(group) ? lines.Count(group.start, int64(group.start) + SoundingLength(group)) : 0;
    };
    // Lines per group, kept beside the groups as they split.
    TArray<int64> lineCounts;
    int64 totalLines = 0;
    for (const NoteGroup& group : groups) {
        lineCounts.Add(linesOf(group));
        totalLines += lineCounts[lineCounts.Count() - 1];
    }
    const int64 splits = CountFromAmount(totalLines, breakAmount);
    for (int64 split = 0; split < splits; ++split) {
        // Order 0 splits only groups as long as the longest one, locked or not.
        int64 least = 0;
        if (breakOrder == 0) {
            for (const NoteGroup& group : groups)
                least = SoundingLength(group) > least ? SoundingLength(group) : least;
        }
        auto isCandidate = [&](int32 i) { return IsFreeGroup(groups[i]) && SoundingLength(groups[i]) >= least; };
        int64 candidates = 0;
        for (int32 i = 0; i < groups.Count(); ++i)
            candidates += isCandidate(i) ? lineCounts[i] : 0;
        if (candidates == 0)
            break;
        int64 pick = PickFromFraction(candidates, RandomDouble(&state));
        int32 index = 0;
        for (; index < groups.Count(); ++index) {
            const int64 count = isCandidate(index) ? lineCounts[index] : 0;
            if (pick < count)
                break;
            pick -= count;
        }
        const NoteGroup& group = groups[index];
        const int64 line = lines.LineAt(group.start, int64(group.start) + SoundingLength(group), pick);
        splitGroup(groups, index, line, list);
        lineCounts[index] = linesOf(groups[index]);
        lineCounts.Insert(linesOf(groups[index + 1]), index + 1);
    }
    groups.Rebuild(list);
}
