// The kernels that need no vector arithmetic: fills, alpha stores, copies, and the
// plain-integer mask blend.
#include "draw/PixelKernels.h"

#include <algorithm>
#include <cstring>

#include "draw/PackedChannels.h"

void FillPixelSpan(uint32* pixels, int32 count, uint32 value)
{
    // The test also stops negative counts before they reach the library call.
    if (count > 0)
        std::fill_n(pixels, count, value);
}

void SetAlphaSpan(uint32* pixels, int32 count, uint32 color)
{
    // Only the top byte of the colour is used; the pixels keep their own red, green and blue.
    uint32 alpha = color & 0xFF000000;
    for (int32 i = 0; i < count; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFF) | alpha;
}

void MultiplyAlphaSpan(uint32* pixels, uint32 color, int32 count)
{
    if (!pixels)
        return;
    uint32 alpha = color >> 24;
    // Dividing by 256 rather than 255 rounds down, so 255 times 255 gives 254.
    for (int32 i = 0; i < count; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFF) | (((pixels[i] >> 24) * alpha >> 8) << 24);
}

void CopyPixelSpan(const uint32* source, uint32* destination, int32 count)
{
    // A negative count would turn into a huge size here. The two spans must not overlap, as memcpy
    // requires.
    if (count > 0)
        std::memcpy(destination, source, size_t(count) * 4);
}

void BlendColorMaskSpanScalar(const uint8* coverage, uint32* destination, int32 count,
                              uint32 color)
{
    // Coverage 0 leaves the pixel unchanged, and 255 moves it 255/256 of the way.
    for (int32 i = 0; i < count; ++i)
        destination[i] = MovePackedChannels(destination[i], color, coverage[i]);
}
