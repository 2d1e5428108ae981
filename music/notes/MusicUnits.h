// Small musical unit conversions: pitch-bend values, frequencies and notes, ratios, decibels,
// beats and ticks (256 ticks a quarter note).
#pragma once

#include "core/Decibels.h"
#include "core/Types.h"

// -1 at 0, 0 at 8192, +1 at 16383.
float PitchBendToFloat(int16 value14);
// The MIDI note of a frequency (69 at 440 Hz); 0 for frequencies of 0 Hz or less.
float FrequencyToNote(float hz);
float NoteToFrequency(float note);
// log2(a / b).
float Log2Ratio(float a, float b);
// b * 2^a.
float ScaleByPowerOfTwo(float a, float b);
inline float AmplitudeToDecibels(float amplitude, float floorDb)
{
    return AmplitudeToDb(amplitude, floorDb);
}
inline float DecibelsToAmplitude(float db, float floorDb)
{
    return DbToAmplitude(db, floorDb);
}
float BeatsToMilliseconds(float beats, float bpm);
// 256/60 / a * b; the integer form truncates toward zero and saturates.
float TicksPerUnit(int32 a, float b);
int32 TicksPerUnit(float a, float b);
