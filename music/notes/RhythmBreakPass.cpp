// RhythmModifierSettings: breaking groups into shorter ones at the lines of a grid.
#include <algorithm>
#include <map>
#include <vector>

#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"
#include "music/notes/RhythmModifierFrame.h"
#include "music/notes/RhythmModifierSettings.h"
#include "music/notes/WeightedSequence.h"

namespace {

// The lines the pass walks on a grid that is no power of two: a few million ticks of such a
// grid, far more than the notes the pass may make need.
constexpr int64 kMostWalkedLines = 1 << 20;

int64 floorDivide(int64 value, int64 divisor)
{
    const int64 quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

// The grid lines strictly inside a group's sounding span [p, q). A power-of-two division is
// counted and indexed directly (a long note on a fine grid holds billions of lines); any
// other division is walked from line to line, stopping where a line does not move forward
// (the masks of a grid that is no power of two can round back), at most kMostWalkedLines
// lines in all: past them the counts and lines are cut short, which Exhausted tells.
class SplitLines {
public:
    explicit SplitLines(int32 division)
        : fDivision(division), fPowerOfTwo(division > 0 && (division & (division - 1)) == 0)
    {
    }

    bool Exhausted() const { return fStepsLeft < 0; }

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
            if (--fStepsLeft < 0)
                return;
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
    mutable int64 fStepsLeft = kMostWalkedLines;
};

int64 notesOf(const NoteGroup& group)
{
    return group.notes.Count() > 0 ? group.notes.Count() : group.eventIndices.Count();
}

// The right part of the group from the line on, with copies of the group's notes starting
// there; the group keeps the left part, and its list events stop sounding at the line.
NoteGroup splitGroup(NoteGroup& group, int64 line, PhraseNoteList& list)
{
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
    return piece;
}

// The groups a split may pick, in their order, each weighted by its lines: every group, or with
// longestFirst the groups as long as the longest group, locked or not (the least length a
// candidate needs). A group starts at its onset, so both parts of a split are shorter than it:
// the longest length only falls, and when no group of it is left the groups of the next length
// down become the candidates.
class SplitCandidates {
public:
    SplitCandidates(const NoteGroupArray& groups, std::vector<int64> lines, bool longestFirst)
        : fLines(std::move(lines)), fLongestFirst(longestFirst)
    {
        if (fLongestFirst) {
            for (int32 i = 0; i < groups.Count(); ++i)
                fByLength[SoundingLength(groups[i])].push_back(i);
            if (!fByLength.empty())
                fLeast = std::max<int64>(0, fByLength.rbegin()->first);
            const auto longest = fByLength.find(fLeast);
            fLongestLeft = longest == fByLength.end() ? 0 : int64(longest->second.size());
        }
        for (int32 i = 0; i < groups.Count(); ++i)
            fSequence.Append(weightFor(i, SoundingLength(groups[i])));
    }

    int64 Total() const { return fSequence.Total(); }
    int32 Find(int64& pick) const { return fSequence.Find(pick); }
    std::vector<int32> Order() const { return fSequence.Order(); }

    // The group, of the least length, has been split: it keeps the left part, and the right part
    // (numbered as the next group) comes after it.
    void Split(int32 group, const NoteGroup& left, const NoteGroup& right, const SplitLines& splitLines)
    {
        const int32 piece = int32(fLines.size());
        fLines[size_t(group)] = linesOf(left, splitLines);
        fLines.push_back(linesOf(right, splitLines));
        fSequence.SetWeight(group, weightFor(group, SoundingLength(left)));
        fSequence.InsertAfter(group, weightFor(piece, SoundingLength(right)));
        if (!fLongestFirst)
            return;
        fByLength[SoundingLength(left)].push_back(group);
        fByLength[SoundingLength(right)].push_back(piece);
        if (--fLongestLeft > 0)
            return;
        fByLength.erase(fLeast);
        fLeast = std::max<int64>(0, fByLength.rbegin()->first);
        const auto longest = fByLength.find(fLeast);
        if (longest == fByLength.end())
            return;
        fLongestLeft = int64(longest->second.size());
        for (int32 item : longest->second)
            fSequence.SetWeight(item, fLines[size_t(item)]);
    }

    static int64 linesOf(const NoteGroup& group, const SplitLines& splitLines)
    {
        return IsFreeGroup(group) ? splitLines.Count(group.start, int64(group.start) + SoundingLength(group)) : 0;
    }

private:
    int64 weightFor(int32 group, int64 length) const { return length >= fLeast ? fLines[size_t(group)] : 0; }

    std::vector<int64> fLines;
    bool fLongestFirst;
    int64 fLeast = 0;
    // With longestFirst, the groups by length; a group is listed again after each split of it.
    std::map<int64, std::vector<int32>> fByLength;
    // How many groups of the least length are not yet split.
    int64 fLongestLeft = 0;
    WeightedSequence fSequence;
};

} // namespace

bool RhythmModifierSettings::ApplyBreakNotes(PhraseNoteList& list) const
{
    if (!(breakAmount > 0))
        return true;
    if (!WithinPassBound(list))
        return false;
    NoteGroupArray groups;
    CollectPassGroups(list, groups);
    rnd_context state = breakRandom;
    const SplitLines lines(breakDivision);
    std::vector<int64> lineCounts;
    int64 totalLines = 0;
    for (const NoteGroup& group : groups) {
        lineCounts.push_back(SplitCandidates::linesOf(group, lines));
        totalLines += lineCounts.back();
    }
    // Lines that cannot all be counted leave the list as it is.
    if (lines.Exhausted())
        return false;
    const int64 splits = CountFromAmount(totalLines, breakAmount);
    // The parts are added at the end of the array; the candidates keep their order.
    SplitCandidates candidates(groups, std::move(lineCounts), breakOrder == 0);
    int64 notes = 0;
    for (const NoteGroup& group : groups)
        notes += notesOf(group);
    bool finished = true;
    for (int64 split = 0; split < splits && candidates.Total() > 0; ++split) {
        int64 pick = PickFromFraction(candidates.Total(), RandomDouble(&state));
        const int32 index = candidates.Find(pick);
        const NoteGroup& group = groups[index];
        // A split copies the group's notes into its right part.
        notes += notesOf(group);
        if (notes > kMostPassNotes) {
            finished = false;
            break;
        }
        const int64 line = lines.LineAt(group.start, int64(group.start) + SoundingLength(group), pick);
        if (lines.Exhausted()) {
            finished = false;
            break;
        }
        NoteGroup piece = splitGroup(groups[index], line, list);
        groups.Add(std::move(piece));
        candidates.Split(index, groups[index], groups[groups.Count() - 1], lines);
        // The parts' lines could not all be counted: the splits made so far stay.
        if (lines.Exhausted()) {
            finished = false;
            break;
        }
    }
    NoteGroupArray ordered;
    ordered.Reserve(groups.Count());
    for (int32 index : candidates.Order())
        ordered.Add(std::move(groups[index]));
    ordered.Rebuild(list);
    return finished;
}
