// Portable copies of the SSE2 blend arithmetic, lane for lane: 16-bit lanes, the signed
// high half of 2 x (T - D) times a weight, then saturation to a byte.
#include "draw/PixelKernels.h"

namespace {

// The signed high half of a 16 x 16-bit product, as the SSE2 multiply gives it.
inline int32 mulHigh16(int32 a, int32 b)
{
    return (int32(int16(a)) * int32(int16(b))) >> 16;
}

inline uint32 saturateByte(int32 value)
{
    return value < 0 ? 0 : value > 255 ? 255 : uint32(value);
}

// Moves every channel of d toward t by the 16-bit weight `weight` (w x 128, or the finer
// opacity weight): d + high16(2 (t - d) x weight).
inline uint32 blendChannels(uint32 d, uint32 t, int32 weight)
{
    uint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int32 dc = int32((d >> shift) & 0xFF);
        int32 tc = int32((t >> shift) & 0xFF);
        int32 moved = dc + mulHigh16(2 * (tc - dc), weight);
        result |= saturateByte(moved) << shift;
    }
    return result;
}

} // namespace

void BlendColorSpanPortable(uint32* pixels, int32 count, uint32 color)
{
    uint32 target = color | 0xFF000000;
    int32 weight = int32(color >> 24) << 7;
    for (int32 i = 0; i < count; ++i)
        pixels[i] = blendChannels(pixels[i], target, weight);
}

void BlendPixelSpanPortable(const uint32* source, uint32* destination, int32 count)
{
    for (int32 i = 0; i < count; ++i) {
        uint32 s = source[i];
        destination[i] = blendChannels(destination[i], s, int32(s >> 24) << 7);
    }
}

void BlendPixelSpanOpacityPortable(const uint32* source, uint32* destination, int32 count,
                                   int32 opacity)
{
    // The opacity is a signed 16-bit lane and the product a 16-bit lane shifted logically.
    uint16 opacityLane = uint16(int16(opacity));
    for (int32 i = 0; i < count; ++i) {
        uint32 s = source[i];
        uint16 product = uint16((s >> 24) * opacityLane);
        destination[i] = blendChannels(destination[i], s, product >> 1);
    }
}

void BlendColorMaskSpanPortable(const uint8* coverage, uint32* destination, int32 count,
                                uint32 color)
{
    uint32 alpha = color >> 24;
    for (int32 i = 0; i < count; ++i) {
        uint32 g = (coverage[i] * alpha) >> 8;
        uint32 target = color | (g << 24);
        destination[i] = blendChannels(destination[i], target, int32(g << 7));
    }
}
