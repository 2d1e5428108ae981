// The 'RGB ' content blocks of image and SVG thumbnails: int16 width, int16 height, then the
// pixels as red, green, blue bytes, rows from the top. Pictures with transparency are laid
// over the checkerboard first.
#pragma once

#include "core/Types.h"

class PBitmap;

// A block from malloc for width x height pixels with its header written; null when the
// memory is refused or a side is not 1..32767. The pixels start kContentHeaderSize bytes in.
uint8* NewRGBContent(int32 width, int32 height, uint32* size);

// The picture (32-bit ARGB words, straight alpha) blended over the checkerboard, as a new
// block: 0, or -1 when memory is refused.
int32 MakeRGBContentOverCheckerboard(const PBitmap& picture, void** content, uint32* size);

// Red and blue exchanged in every 4-byte pixel: stb's R, G, B, A bytes become the bitmap's
// B, G, R, A.
void SwapRedBlue32(uint8* pixels, size_t count);
