// The plain-integer blit kernels, two channels per 32-bit operation.
#include "draw/PixelRows.h"

#include "draw/PackedChannels.h"

void BlendPixelsScalar(const uint32* source, uint32* destination, int32 count)
{
    for (int32 i = 0; i < count; ++i)
        destination[i] = MovePackedChannels(destination[i], source[i], source[i] >> 24);
}

void BlendPixelsOpacityScalar(const uint32* source, uint32* destination, int32 count,
                              int32 opacity)
{
    for (int32 i = 0; i < count; ++i) {
        uint32 weight = (uint32(opacity) * (source[i] >> 24)) >> 8;
        destination[i] = MovePackedChannels(destination[i], source[i], weight);
    }
}

void CopyPixelsOpacityScalar(const uint32* source, uint32* destination, int32 count,
                             int32 opacity)
{
    // Alpha moves with the colour, so a partly opaque copy is a plain mix of two pixels.
    for (int32 i = 0; i < count; ++i)
        destination[i] = MovePackedChannels(destination[i], source[i], uint32(opacity));
}
