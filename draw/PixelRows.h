// Row engines over raw pixel blocks: blending one 32-bit block onto another, nearest-
// neighbour rescaling and strided copies. Strides are in bytes, sizes in pixels.
#pragma once

#include "core/Types.h"

// Draws rows of the source onto the target: blended by source alpha when `blend` is set,
// copied otherwise; an opacity below full (low byte not 255) blends in both cases. Does
// nothing for an opacity of 0 or less, an empty size or a null address.
void BlendPixelRows(bool blend, int32 opacity, const uint8* source, int32 sourceStride,
                    int32 sourceWidth, int32 sourceHeight, uint8* target, int32 targetStride,
                    int32 targetWidth, int32 targetHeight);

// The same with the plain-integer kernels below.
void BlendPixelRowsScalar(bool blend, int32 opacity, const uint8* source, int32 sourceStride,
                          int32 sourceWidth, int32 sourceHeight, uint8* target,
                          int32 targetStride, int32 targetWidth, int32 targetHeight);
// d + ((s - d) x source alpha >> 8) per channel, alpha included.
void BlendPixelsScalar(const uint32* source, uint32* destination, int32 count);
// The same with weight (opacity x source alpha) >> 8.
void BlendPixelsOpacityScalar(const uint32* source, uint32* destination, int32 count,
                              int32 opacity);
// Every channel, alpha included, moves toward the source by the opacity alone.
void CopyPixelsOpacityScalar(const uint32* source, uint32* destination, int32 count,
                             int32 opacity);

// Rescales a 32-bit block to any size by nearest neighbour in 16.16 steps. An empty
// source or target does nothing.
void ScalePixelsNearest(const uint8* source, int32 sourceStride, int32 sourceWidth,
                        int32 sourceHeight, uint8* target, int32 targetStride,
                        int32 targetWidth, int32 targetHeight);
// Target pixel i takes source pixel (i x step) >> 16; step in 16.16.
void ScaleRowNearest(const uint32* source, uint32* target, int32 count, uint32 step);
// Copies count elements between strided arrays (steps in bytes); sizes 4, 2 and 1 as
// integers of that width, any other as a block of bytes.
void CopyStrided(const uint8* source, int32 sourceStep, uint8* target, int32 targetStep,
                 int32 count, int32 elementSize);
