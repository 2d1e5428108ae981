// Signature: a time signature of two bytes (beats per bar and the beat's note value), held
// by value in songs, note lists and rulers, with its stored 32-bit form and its texts.
#pragma once

#include "core/Types.h"

class PBuffer;
class PString;

struct Signature {
    // Beats per bar; valid 1..16.
    int8 numerator = 4;
    // The beat unit as a note value; valid 1, 2, 4, 8, 16.
    int8 denominator = 4;

    // The top byte of the stored word; a word without it is no signature.
    static constexpr uint8 kStoredMarker = 0x01;

    bool operator==(const Signature& other) const = default;

    bool IsValid() const;
    // One little-endian word: numerator, denominator (a negative one as 0xFF), 0, the marker.
    void Write(PBuffer& buffer) const;
    // Reads one word (0 past the end). -1 leaves the signature unchanged when the word does
    // not carry the marker.
    status_t Read(PBuffer& buffer);
    // "4/4", or "-/-" for an invalid signature; the numerator and denominator alone read "-"
    // then.
    void ToText(PString& text) const;
    void NumeratorText(PString& text) const;
    void DenominatorText(PString& text) const;
    // The denominator as 0..5 for 1, 2, 4, 8, 16, 32; any other value counts as a quarter (2).
    int32 GetDenominatorCode() const;
    // Ticks of one beat unit (1024 for a whole note down to 64 for a sixteenth); 256 for an
    // invalid signature.
    int32 GetDenominatorTicks() const;
    // Ticks of one bar: numerator times the beat unit; 256 (one quarter note, not a 4/4 bar)
    // for an invalid signature.
    int32 GetTicksPerBar() const;
    // The bar line at or before the position, counting whole bars from the origin (toward the
    // origin for a position before it); the origin itself for an invalid signature. Saturates
    // into 32 bits.
    static int32 RoundToBar(Signature signature, int32 position, int32 origin);
};

// The index (0..3) of the lowest set bit among bits 0 to 3 of a flag word; -1 when none of
// them is set.
int32 LowestFlagIndex(uint32 flags);
