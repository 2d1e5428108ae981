// Waveform shapes: the velocity generator's value of a function at a tick, the bend of a value
// by a linearity, and the single shapes of one float (values -1 to 1) the function choice
// offers.
#pragma once

#include "core/Types.h"

// The functions of the velocity generator's choice.
enum WaveformFunction : int32 {
    kWaveSine = 0,
    kWaveTriangle = 1,
    kWaveSawtooth = 2,
    kWaveSquare = 3,
    kWaveLinear = 4,
};

// The function at the tick (256 ticks a beat): frequency in cycles per beat, phase in cycles,
// amplitude, and an offset counted twice. Linear ramps from -1 at tick 0 to +1 at the length,
// and gives 0 for a length of 0 or less; an unknown function gives 0.
float WaveformValue(int32 tick, int32 function, float frequency, float amplitude, float phase, float offset,
    int32 length);
// Bends a value of 0..1: a positive linearity towards 1, a negative one towards 0; 0 leaves it.
float ShapeLinearity(float value, float linearity);

// The shapes over whole cycles of x (frac taken through a 32-bit integer, so magnitudes of
// 2^31 or more count as whole).
float TriangleWave(float x);
float SawtoothWave(float x);
float SquareWave(float x);
float RisingLine(float x);
float FallingLine(float x);
