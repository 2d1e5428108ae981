// Musical time: every position and duration of the engine is a signed 32-bit tick count, 256
// ticks a quarter note. Conversions from note values; results that pass the 32-bit range
// saturate, NaN gives 0.
#pragma once

#include "core/Types.h"

constexpr int32 kTicksPerWholeNote = 1024;
constexpr int32 kTicksPerHalfNote = 512;
constexpr int32 kTicksPerQuarterNote = 256;
constexpr int32 kTicksPerEighthNote = 128;
constexpr int32 kTicksPerSixteenthNote = 64;
constexpr int32 kTicksPerThirtySecondNote = 32;

// Fractional counts are truncated toward zero.
int32 QuartersToTicks(double quarters);
int32 QuartersToTicks(int32 quarters);
int32 EighthsToTicks(double eighths);
int32 EighthsToTicks(int32 eighths);
int32 SixteenthsToTicks(double sixteenths);
int32 SixteenthsToTicks(int32 sixteenths);
