// Pictures turned the way their EXIF Orientation tag says the camera was held: 1 upright,
// 2 mirrored, 3 turned half round, 4 flipped, 5 transposed, 6 to be turned a quarter
// clockwise, 7 transversed, 8 to be turned a quarter anticlockwise. Sizes stored in the file
// stay as they are; only what is drawn from its pixels is turned.
#pragma once

#include <memory>

#include "core/Types.h"

class PFile;

// The Orientation of a JPEG file's EXIF header read from the file's start; 1 when it has
// none or an invalid one. The file position is left anywhere.
int32 ReadExifOrientation(PFile& file);

// Whether the orientation shows the picture with width and height exchanged (5 to 8).
bool ExifOrientationSwapsSides(int32 orientation);

struct OrientedPixels {
    std::unique_ptr<uint8[]> pixels; // null when memory was refused
    int32 width = 0;
    int32 height = 0;
};

// The width x height pixels of channels bytes each (rows from the top, no padding) turned
// upright; the orientation 1 or an unknown one gives a plain copy.
OrientedPixels OrientPixels(const uint8* pixels, int32 width, int32 height, int32 channels, int32 orientation);
