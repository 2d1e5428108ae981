// MelodyChordSpan: one chord of the melody editor's global chords, with its chord tones as
// packed scale pitches (the degree in the low byte, the alteration in the high byte, both
// signed), sorted by degree and then alteration.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"

struct MelodyChordSpan {
    int32 start = 0;
    // 0 for a chord whose length was unset: no tick falls into it.
    int32 length = 0;
    int8 rootDegree = 0;
    int8 rootAlteration = 0;
    TArray<int16> tones;
};

// A scale pitch packed into 16 bits.
constexpr int16 PackMelodyPitch(int8 degree, int8 alteration)
{
    return int16(uint16(uint8(alteration)) << 8 | uint8(degree));
}
constexpr int8 MelodyPitchDegree(int16 packed)
{
    return int8(uint8(uint16(packed)));
}
constexpr int8 MelodyPitchAlteration(int16 packed)
{
    return int8(uint8(uint16(packed) >> 8));
}
