// Where a note or a chord can sound on the current guitar, and placing them on free strings.
#include "music/guitar/GuitarPositions.h"

namespace {

// The fingerings of the notes on the current guitar with its search settings, lowest fret first.
GuitarFingeringList fingeringsOnCurrentGuitar(const TArray<int32>& notes)
{
    const CurrentGuitarState& guitar = CurrentGuitar();
    GuitarFingeringList fingerings;
    const guitar_tuning& tuning = guitar.tuning;
    FindPossibleFingeringsForAbsoluteNotes(notes, fingerings, tuning, tuning.fromFret, tuning.toFret,
        tuning.maxStretch, tuning.maxFingers, kFingeringsLowestFretFirst);
    return fingerings;
}

// Silent entries do not matter: a fingering may leave a taken string unplayed and still fit.
bool soundsOnTakenString(const guitar_fingering& fingering)
{
    for (int32 i = 0; i < fingering.count; ++i) {
        if (fingering.positions[i].fret >= 0 && CurrentGuitar().IsStringSounding(fingering.positions[i].string))
            return true;
    }
    return false;
}

const guitar_position* firstSounding(const guitar_fingering& fingering)
{
    for (int32 i = 0; i < fingering.count; ++i) {
        if (fingering.positions[i].fret >= 0)
            return &fingering.positions[i];
    }
    return nullptr;
}

// The first sounding string of each fingering of the note, those on taken strings left out when
// asked.
void positionsForNote(int32 note, bool freeStringsOnly, GuitarPositionList& out)
{
    // The result replaces what the list held, whereas PlaceChord appends.
    out.SetCount(0);
    out.SetGrowthStep(128);
    for (const guitar_fingering& fingering : fingeringsOnCurrentGuitar(TArray<int32>{note})) {
        if (freeStringsOnly && soundsOnTakenString(fingering))
            continue;
        // A fingering may sound the note on two strings, so one position can come up more than
        // once. For note 64 on strings open at 55 and 59 with a stretch of 4, frets 9 and 5
        // together give the 55 string, and so does fret 9 alone.
        if (const guitar_position* position = firstSounding(fingering))
            out.Add(*position);
    }
}

int32 fretDistance(int32 a, int32 b)
{
    return a > b ? a - b : b - a;
}

} // namespace

void FindPositionsForNote(int32 note, GuitarPositionList& out)
{
    positionsForNote(note, false, out);
}

void FindFreePositionsForNote(int32 note, GuitarPositionList& out)
{
    positionsForNote(note, true, out);
    const CurrentGuitarState& guitar = CurrentGuitar();
    // With no last fret there is nothing to measure from, so every free position stays.
    if (guitar.lastFret < 0)
        return;
    GuitarPositionList near;
    for (const guitar_position& position : out) {
        // The limit is inclusive: last fret 5 and max jump 4 keep frets 1 to 9.
        if (fretDistance(position.fret, guitar.lastFret) <= guitar.maxJump)
            near.Add(position);
    }
    out = std::move(near);
}

void PlaceNoteNearLastFret(int32 note, guitar_position& out)
{
    GuitarPositionList candidates;
    // Max jump does not apply here, so a far position is still taken when it is the nearest.
    positionsForNote(note, true, candidates);
    out = guitar_position{};
    if (candidates.IsEmpty())
        return;
    const int32 lastFret = CurrentGuitar().lastFret;
    out = candidates[0];
    if (lastFret >= 0) {
        for (const guitar_position& candidate : candidates) {
            // Strictly less, so a tie keeps the earlier candidate: with last fret 5 and frets 3
            // then 7 listed, 3 stays.
            if (fretDistance(candidate.fret, lastFret) < fretDistance(out.fret, lastFret))
                out = candidate;
        }
    }
    // Marks the string as taken, so later searches for free positions see it.
    OccupyGuitarString(out);
}

void PlaceChord(const TArray<int32>& notes, GuitarPositionList& out)
{
    for (const guitar_fingering& fingering : fingeringsOnCurrentGuitar(notes)) {
        // One taken string rules out the whole fingering; if none fits, the list and the guitar
        // stay unchanged.
        if (soundsOnTakenString(fingering))
            continue;
        CurrentGuitarState& guitar = CurrentGuitar();
        for (int32 i = 0; i < fingering.count; ++i) {
            const guitar_position& position = fingering.positions[i];
            if (position.fret < 0 || position.string < 0 || position.string >= kGuitarMaxStrings)
                continue;
            out.Add(position);
            // Only the string table is written here; the last fret keeps its value.
            guitar.strings[position.string] = position;
        }
        return;
    }
}
