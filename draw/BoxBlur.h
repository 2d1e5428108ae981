// The two-pass running-sum box blur over raw 32-bit pixels. Strides are in pixels. A pass
// averages each pixel with the window leaning one pixel ahead (2c pixels for half-window
// c, clipped to the run); blue and green come out with their lowest bit clear.
#pragma once

#include <array>

#include "core/Types.h"

// 16.16 reciprocals of window sizes: entry 0 is 65536, entry n is 65536 / n.
extern const std::array<int32, 512> BoxBlurReciprocals;

// The horizontal pass: each of `rows` rows of `width` pixels.
void BoxBlurRows(uint32* destination, int32 destinationStride, const uint32* source,
                 int32 width, int32 rows, int32 sourceStride, int32 window);
// The vertical pass over `width` columns of `rows` pixels.
void BoxBlurColumns(uint32* destination, int32 destinationStride, const uint32* source,
                    int32 width, int32 rows, int32 sourceStride, int32 window);
// Both passes, source into destination. False when the scratch memory of the vertical
// pass is refused (the destination is then left as the horizontal pass wrote it).
bool BoxBlurPixels(uint32* destination, int32 destinationStride, const uint32* source,
                   int32 width, int32 rows, int32 sourceStride, int32 window);

// Grey of each pixel, (76 R + 152 G + 28 B) >> 8, made opaque.
void GreyPixelSpan(uint32* pixels, int32 count);
