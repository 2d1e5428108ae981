// Scattering two values over a byte array at random: the pattern behind random picks of "k of
// these n places" (which chords of a progression to vary, which steps of a rhythm to fill).
#pragma once

#include "core/TArray.h"
#include "core/Types.h"

struct rnd_context;

// Leaves exactly n bytes equal to a and the others equal to b (for n from 0 to the count; a
// negative n gives all b, an n above the count all a), the places of the a bytes drawn from
// the state (null: the process-wide generator). The rarer value is drawn onto the other;
// after 64 draws per byte in a row that change nothing (a state that keeps answering the
// same place) the rest go to the first free places in index order, so it always ends.
void ScatterValues(TArray<uint8>& bytes, int32 n, uint8 a, uint8 b, rnd_context* rnd);
