// Span kernels: the innermost loops that fill, tint, copy and blend runs of 32-bit ARGB
// pixels (blue, green, red, alpha in memory). They know nothing of bitmaps or clipping:
// callers clip, walk the rows and pass each row's first pixel. A count of 0 or less does
// nothing in every kernel.
//
// Blends move each channel, alpha included, toward a target by a weight w in 1/256 steps:
// D' = D + floor((T - D) * w / 256). On x86 the blending kernels use SSE2; elsewhere they
// are the portable copies below, which give the same pixels.
#pragma once

#include "core/Types.h"

void FillPixelSpan(uint32* pixels, int32 count, uint32 value);
// Target: the colour with alpha 255; weight: the colour's alpha.
void BlendColorSpan(uint32* pixels, int32 count, uint32 color);
// Sets byte 3 of each pixel to the colour's alpha.
void SetAlphaSpan(uint32* pixels, int32 count, uint32 color);
// Each pixel's alpha becomes (colour alpha x alpha) >> 8; a null pointer does nothing.
void MultiplyAlphaSpan(uint32* pixels, uint32 color, int32 count);
void CopyPixelSpan(const uint32* source, uint32* destination, int32 count);
// Target: the source pixel; weight: the source pixel's alpha.
void BlendPixelSpan(const uint32* source, uint32* destination, int32 count);
// Target: the source pixel; finer weight floor(alpha x opacity / 2) / 32768.
void BlendPixelSpanOpacity(const uint32* source, uint32* destination, int32 count,
                           int32 opacity);
// Weight g = coverage x colour alpha / 256; target alpha is the colour's alpha OR g.
void BlendColorMaskSpan(const uint8* coverage, uint32* destination, int32 count,
                        uint32 color);
// A plain-integer variant weighted by the coverage alone, moving all four channels
// toward the colour's two channels per 32-bit operation. Its pixels differ from
// BlendColorMaskSpan's.
void BlendColorMaskSpanScalar(const uint8* coverage, uint32* destination, int32 count,
                              uint32 color);

// Portable copies of the SSE2 arithmetic: the kernels themselves where SSE2 is missing,
// and the reference the SSE2 kernels are tested against.
void BlendColorSpanPortable(uint32* pixels, int32 count, uint32 color);
void BlendPixelSpanPortable(const uint32* source, uint32* destination, int32 count);
void BlendPixelSpanOpacityPortable(const uint32* source, uint32* destination, int32 count,
                                   int32 opacity);
void BlendColorMaskSpanPortable(const uint8* coverage, uint32* destination, int32 count,
                                uint32 color);
