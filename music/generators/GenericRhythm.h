// The weighted note placement of the "Generic Rhythm" generator: candidate note positions
// (RhythmCell) chosen on a beat grid by musical weight mixed with chance, and their accents.
// Plain functions over tables the caller allocates; no state of their own.
#pragma once

#include "core/RandomNumbers.h"
#include "core/Signature.h"
#include "core/Types.h"

// One candidate note position of the generic rhythm routines.
struct RhythmCell {
    // Ticks.
    int32 position = 0;
    // 0 while the cell is free.
    int32 taken = 0;
    int32 velocity = 0;
    // -1 strong, -2 medium, -3 weak.
    int32 accent = 0;
    int32 length = 0;
    float weight = 0.0f;
    // At the disposal of the generator that owns the table.
    int32 reserved[4] = {0, 0, 0, 0};
};

// Bits of PlaceGenericRhythmNotes' placement flags.
struct GenericPlacement {
    static constexpr uint32 Eighths = 0x1;
    static constexpr uint32 Sixteenths = 0x2;
    static constexpr uint32 ThirtySeconds = 0x4;
    // The first slot of the grid is always taken first.
    static constexpr uint32 StartOnFirst = 0x100;
};

// Places up to `count` notes on the finest grid the flags allow for the density (notes per
// beat over `length`), each at the free slot of largest random weight (beat weights by the
// signature's numerator mixed with draws from `random`, which advances); fills the first
// cells (position, taken 0, velocity 0, accent -1), sorts them by position and returns how
// many it placed. The table holds at least that many cells (the caller gives count + 16).
// Under one whole beat nothing is placed (0). An invalid signature counts as 4/4; bars of
// more than ten beats weigh every beat after the first 0.5.
int32 PlaceGenericRhythmNotes(rnd_context* random, int32 count, RhythmCell* cells, int32 length, uint32 flags,
    Signature signature);

// The accent of each of the first `count` cells by mode: 1 every cell strong; 2 strong on a
// quarter line, medium elsewhere; 3 strong on a quarter line, medium on an eighth line, weak
// elsewhere; other modes change nothing. `length` is not read.
void AssignGenericRhythmAccents(int32 count, RhythmCell* cells, int32 length, int32 mode);
