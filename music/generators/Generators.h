// The routines the phrase generators share, on core alone: the candidate note cells of the
// weighted rhythms, the Euclidean pattern, a few draws and roundings, and the note value a
// position stands for. The generators' definitions and bodies (music/generators/bodies) and
// the melody settings build on them.
#pragma once

#include "core/RandomNumbers.h"
#include "core/Types.h"
#include "music/generators/GenericRhythm.h"

// ---- Candidate note cells ------------------------------------------------------------------

// Sets each of the first `count` cells' length by mode: 0 the gap to the next cell (the last
// one's to `end`); 1 the smallest of those gaps, never more than 1024; 2 a beat (256); above
// that 256 shifted right by mode - 2 (3 an eighth, 4 a sixteenth, ..., 0 from a shift of 32 on).
// Negative modes change nothing.
void SetRhythmCellLengths(int32 count, RhythmCell* cells, int32 end, int32 mode);
// The cells whose taken flag is 0.
int32 CountFreeRhythmCells(int32 count, const RhythmCell* cells);
// The first cell at the position, walking from the first; -1 at the first cell beyond it or
// when none is.
int32 FindRhythmCellAt(int32 count, const RhythmCell* cells, int32 position);
// Of cells sorted by position, those on a multiple (0, step, 2 step, ...) of the step; 0 for a
// step below 1.
int32 CountRhythmCellsOnGrid(int32 count, const RhythmCell* cells, int32 step);
// Negative, 0 or positive as a lies before, on or after b.
int32 CompareRhythmCellPositions(const RhythmCell& a, const RhythmCell& b);
// By position ascending; cells at one position keep their order.
void SortRhythmCells(int32 count, RhythmCell* cells);
// Each cell's weight becomes a draw from `random` (which advances), cell by cell.
void RandomizeRhythmCellWeights(rnd_context* random, int32 count, RhythmCell* cells);
// The n-th largest distinct weight (equal weights count once); 1000 for n below 1, -1 once the
// distinct weights run out.
float NthLargestRhythmCellWeight(int32 count, const RhythmCell* cells, int32 n);
// The first cell of the largest weight above -1 (generators mark a used cell with -1); -1 when
// there is none.
int32 IndexOfLargestRhythmCellWeight(int32 count, const RhythmCell* cells);

// ---- The Euclidean pattern -----------------------------------------------------------------

// The working record of one Euclidean pattern (Bjorklund's construction): the remainders and
// counts per level and the steps as they are appended, 1 a rest and 2 a pulse (0 unset). The
// caller owns it, so patterns built at once on several threads never meet.
struct EuclideanPattern {
    static constexpr int32 kMaxSteps = 128;
    static constexpr uint8 kUnset = 0;
    static constexpr uint8 kRest = 1;
    static constexpr uint8 kPulse = 2;

    int32 remainder[kMaxSteps] = {};
    int32 counts[kMaxSteps] = {};
    int32 steps[kMaxSteps] = {};
    // Entries of steps filled.
    int32 count = 0;
};

// Fills the pattern with `pulses` pulses spread as evenly as they go over `steps` steps. Steps
// below 1 count as 1 and above 128 as 128; pulses below 1 as 1 and above the steps as the steps.
void BuildEuclideanPattern(EuclideanPattern& pattern, int32 steps, int32 pulses);
// Appends the steps of one level: -1 a rest, -2 a pulse, else counts[level] times the level
// below and then, when its remainder is not 0, the level two below. Nothing past 128 entries.
void AppendEuclideanLevel(EuclideanPattern& pattern, int32 level);
// Both hold the same count and, below it, the same remainders, counts and steps.
bool EventTableEquals(const EuclideanPattern& a, const EuclideanPattern& b);

// ---- Draws and roundings -------------------------------------------------------------------

// values[i] = base + span * a draw from `random` (the process-wide state when null), for i
// below count; the state advances by count draws.
void FillRandomRange(int32 count, float* values, float base, float span, rnd_context* random);
// a * x + 0.5, truncated toward zero (saturating at the 32-bit ends; not a number gives 0).
int32 RoundProduct(int32 a, float x);
// The note value a position of a 4/4 bar stands for: on a beat 1024 (the bar's first), 512 or
// 1024 when strong (its third), 256 or 512 when strong (its second), 256 (its fourth); off the
// beats the finest grid of 128, 64, 32, 16 and 8 it lies on, doubled when strong and it is the
// grid's second step of four; 0 off every grid.
int32 GridLengthAtPosition(int32 position, bool strong);
