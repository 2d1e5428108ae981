// Shrinking an image by a whole factor: each output pixel is the rounded mean of a factor x
// factor box of source pixels, every channel alike. The cheap first step of a large
// reduction; a filter finishes it.
#pragma once

#include "core/Types.h"

// The source (width x height pixels of channels bytes, rows packed) shrunk into out,
// (width / factor) x (height / factor) pixels; the last width % factor columns and height %
// factor rows are left out. False (nothing written) when the factor is below 1 or larger
// than a side.
bool BoxShrink(const uint8* pixels, int32 width, int32 height, int32 channels, int32 factor, uint8* out);
