// PNGUnfilter: the left-hand predictions run one pixel at a time, all of a pixel's bytes in
// the lanes of one vector, since each pixel needs the one before it restored; a byte at a
// time, the Paeth predictor of 16-bit RGB costs about ten times as much.
#include "extract/PNGUnfilter.h"

#include <cstring>
#include <type_traits>

namespace {

// Eight 16-bit lanes hold a pixel's bytes with room for the predictors' sums.
using Lanes = int16 __attribute__((vector_size(16)));
using ByteLanes = uint8 __attribute__((vector_size(8)));

// A pixel's bytes in lanes, read kReadBytes at a time: reads of eight bytes (into lanes the
// pixel does not use) cost one load, where a pixel's six bytes gathered would stall the next
// load of them.
template <int32 kReadBytes>
Lanes loadPixel(const uint8* bytes)
{
    ByteLanes lanes = {};
    std::memcpy(&lanes, bytes, kReadBytes);
    return __builtin_convertvector(lanes, Lanes);
}

// The lanes kept to their low byte, as PNG's arithmetic is modulo 256.
template <int32 kPixelBytes>
void storePixel(uint8* bytes, Lanes value)
{
    const ByteLanes lanes = __builtin_convertvector(value, ByteLanes);
    std::memcpy(bytes, &lanes, kPixelBytes);
}

Lanes absolute(Lanes value)
{
    return value < 0 ? -value : value;
}

// Calls step(offset, read size) for each pixel from the left: reads of eight bytes where
// they stay inside the row, of the pixel's own size at its end.
template <int32 kPixelBytes, typename PixelStep>
void eachPixel(size_t length, PixelStep step)
{
    const size_t wideEnd = length < 8 ? 0 : ((length - 8) / kPixelBytes + 1) * kPixelBytes;
    size_t i = 0;
    for (; i < wideEnd; i += kPixelBytes)
        step(i, std::integral_constant<int32, 8>());
    for (; i < length; i += kPixelBytes)
        step(i, std::integral_constant<int32, kPixelBytes>());
}

template <int32 kPixelBytes>
void unfilterSub(uint8* row, size_t length)
{
    Lanes left = {};
    eachPixel<kPixelBytes>(length, [&](size_t i, auto readBytes) {
        left = (loadPixel<readBytes()>(row + i) + left) & 0xFF;
        storePixel<kPixelBytes>(row + i, left);
    });
}

template <int32 kPixelBytes>
void unfilterAverage(uint8* row, const uint8* previous, size_t length)
{
    Lanes left = {};
    eachPixel<kPixelBytes>(length, [&](size_t i, auto readBytes) {
        const Lanes above = loadPixel<readBytes()>(previous + i);
        left = (loadPixel<readBytes()>(row + i) + ((left + above) >> 1)) & 0xFF;
        storePixel<kPixelBytes>(row + i, left);
    });
}

// The predictor is whichever of left, above and above-left lies nearest to left + above -
// above-left, ties in that order.
template <int32 kPixelBytes>
void unfilterPaeth(uint8* row, const uint8* previous, size_t length)
{
    Lanes left = {};
    Lanes aboveLeft = {};
    eachPixel<kPixelBytes>(length, [&](size_t i, auto readBytes) {
        const Lanes above = loadPixel<readBytes()>(previous + i);
        const Lanes distanceLeft = absolute(above - aboveLeft);
        const Lanes distanceAbove = absolute(left - aboveLeft);
        const Lanes distanceAboveLeft = absolute(left + above - aboveLeft - aboveLeft);
        const Lanes nearest = ((distanceLeft <= distanceAbove) & (distanceLeft <= distanceAboveLeft)) ? left
            : distanceAbove <= distanceAboveLeft                                                      ? above
                                                                                                      : aboveLeft;
        left = (loadPixel<readBytes()>(row + i) + nearest) & 0xFF;
        storePixel<kPixelBytes>(row + i, left);
        aboveLeft = above;
    });
}

template <int32 kPixelBytes>
bool unfilter(uint8 filter, uint8* row, const uint8* previous, size_t length)
{
    switch (filter) {
    case kPNGFilterNone:
        return true;
    case kPNGFilterSub:
        unfilterSub<kPixelBytes>(row, length);
        return true;
    case kPNGFilterUp:
        for (size_t i = 0; i < length; ++i)
            row[i] = uint8(row[i] + previous[i]);
        return true;
    case kPNGFilterAverage:
        unfilterAverage<kPixelBytes>(row, previous, length);
        return true;
    case kPNGFilterPaeth:
        unfilterPaeth<kPixelBytes>(row, previous, length);
        return true;
    default:
        return false;
    }
}

} // namespace

bool UnfilterPNGRow(uint8 filter, int32 pixelBytes, uint8* row, const uint8* previous, size_t length)
{
    switch (pixelBytes) {
    case 1: return unfilter<1>(filter, row, previous, length);
    case 2: return unfilter<2>(filter, row, previous, length);
    case 3: return unfilter<3>(filter, row, previous, length);
    case 4: return unfilter<4>(filter, row, previous, length);
    case 6: return unfilter<6>(filter, row, previous, length);
    case 8: return unfilter<8>(filter, row, previous, length);
    default: return false;
    }
}
