// Decoding an image for a thumbnail of a known size: a JPEG through libjpeg-turbo at the
// largest DCT scale (1/8, 1/4, 1/2) that still covers the thumbnail, a PNG row by row
// (PNGRowReader, or libspng for palettes and small samples), shrunk in boxes as the rows
// come, anything else (or a file those refuse) through stb_image at full size.
#pragma once

#include <cstdlib>
#include <memory>

#include "core/Types.h"

class ImageFile;
struct ImageProbe;

struct MallocDeleter {
    void operator()(uint8* bytes) const { std::free(bytes); }
};
// Pixels from the C allocator.
using PixelBuffer = std::unique_ptr<uint8, MallocDeleter>;

struct DecodedImage {
    PixelBuffer pixels;
    int32 width = 0;
    int32 height = 0;
};

// Pixels of channels bytes each (3: red, green, blue; 4: with straight alpha), rows from the
// top, at least minWidth x minHeight unless the image is smaller. Null pixels when the
// file does not decode or is larger than ImageFile::kMaxPixels.
DecodedImage DecodeForThumbnail(ImageFile& file, const ImageProbe& probe, int32 channels, int32 minWidth, int32 minHeight);

// The DCT scale denominator (8, 4, 2 or 1) for a JPEG of that size: the largest whose
// decoded size (rounded up, as libjpeg rounds) still covers minWidth x minHeight.
int32 JPEGScaleDenominator(int32 width, int32 height, int32 minWidth, int32 minHeight);
