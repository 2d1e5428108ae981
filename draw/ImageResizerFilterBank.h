// ImageResizer::FilterBank: one filter's double taps with the four values it was designed
// from. Records compare by those values only, so a bank can be kept when a new design
// matches the one it was built from even after its taps were trimmed or released.
#pragma once

#include "draw/AlignedBuffer.h"
#include "draw/ImageResizer.h"

struct ImageResizer::FilterBank
{
    AlignedBuffer taps;         // owned; capacity may be lowered by trimming in place
    double halfLength = 0.0;    // samples, not rounded
    double frequency = 0.0;     // radians per sample
    double alpha = 0.0;         // window exponent
    double dcGain = 0.0;        // what the taps sum to

    FilterBank() = default;
    FilterBank(const FilterBank& other) { Assign(other); }
    FilterBank& operator=(const FilterBank& other) { return Assign(other); }
    ~FilterBank() { taps.Release(); }

    FilterBank& Assign(const FilterBank& other);
    // Exact comparison of the four design values (a NaN never matches).
    bool HasSameParams(const FilterBank& other) const;
    // Drops the taps and keeps the design values.
    void ReleaseTaps() { taps.Release(); }
    int32 Count() const { return taps.capacity; }
};
