// Tick arithmetic of the MIDI import: note ends and file ticks in the engine's 256 a
// quarter, formed in 64 bits and saturated into 32. Ticks read from a cache record may be
// anything; beyond 2^54 every result saturates anyway, so they are clamped there first.
#pragma once

#include "core/Saturate.h"
#include "core/Signature.h"
#include "core/Types.h"
#include "music/song/midi/MIDIFileImport.h"

constexpr int64 kMIDIImportTickLimit = int64(1) << 54;

inline int64 ClampMIDIImportTick(int64 tick)
{
    return tick > kMIDIImportTickLimit ? kMIDIImportTickLimit : (tick < -kMIDIImportTickLimit ? -kMIDIImportTickLimit : tick);
}

// Start plus length.
inline int64 MIDIImportNoteEnd(const MIDIImportNote& note)
{
    return ClampMIDIImportTick(note.tick) + note.length;
}

// tick × 256 / division (toward zero); the division must be above 0.
inline int32 FileTicksToQuarterTicks(int64 tick, int32 division)
{
    return SaturateToInt32(ClampMIDIImportTick(tick) * 256 / division);
}

// The signature chords are recognised in: the file's, a numerator below 1 taken as 4 and a
// denominator that is no note value as 4.
inline Signature AnalysisSignature(uint8 numerator, uint8 denominator)
{
    Signature signature;
    signature.numerator = int8(numerator < 1 ? 4 : numerator);
    const bool known = denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16;
    signature.denominator = int8(known ? denominator : 4);
    return signature;
}
