// Copying and comparing filter records.
#include "draw/ImageResizerFilterBank.h"

#include <cstring>

ImageResizer::FilterBank& ImageResizer::FilterBank::Assign(const FilterBank& other)
{
    // Self-assignment must stop here: releasing the taps below would destroy the very source that
    // memcpy reads.
    if (&other == this)
        return *this;
    taps.Release();
    taps.Allocate(other.taps.capacity, other.taps.alignment);
    // An empty or released source still passes on its four design values, so the copy can match it
    // in HasSameParams.
    if (taps.capacity > 0)
        std::memcpy(taps.data, other.taps.data, size_t(taps.capacity) * sizeof(double));
    halfLength = other.halfLength;
    frequency = other.frequency;
    alpha = other.alpha;
    dcGain = other.dcGain;
    return *this;
}

bool ImageResizer::FilterBank::HasSameParams(const FilterBank& other) const
{
    return halfLength == other.halfLength && frequency == other.frequency
        && alpha == other.alpha && dcGain == other.dcGain;
}
