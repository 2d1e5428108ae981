// Picture files (PNG, JPEG and the other formats SDL2_image reads) as bitmaps, and
// nearest-neighbour copies of a bitmap at another size.
#pragma once

#include <memory>

#include "core/Types.h"

class PBitmap;

// The picture as 32-bit ARGB with straight alpha; null when the file cannot be read or
// decoded.
std::unique_ptr<PBitmap> ReadImageFileToBitmap(const char* path);
// A new width x height bitmap sampled by nearest neighbour; null for an empty source or size.
std::unique_ptr<PBitmap> ScaledNearest(const PBitmap& source, int32 width, int32 height);
