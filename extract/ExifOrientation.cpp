// Reading a JPEG's EXIF Orientation and turning pixels upright by it.
#include "extract/ExifOrientation.h"

#include <cstring>
#include <new>

#include "core/PFile.h"
#include "extract/ExifMetadata.h"

int32 ReadExifOrientation(PFile& file)
{
    if (file.Rewind() < 0)
        return 1;
    const ExifMetadata exif(file);
    // A record without the tag keeps orientation 0, which falls outside 1 to 8 and so counts as
    // upright.
    if (!exif.HasExif() || exif.orientation < 1 || exif.orientation > 8)
        return 1;
    return exif.orientation;
}

bool ExifOrientationSwapsSides(int32 orientation)
{
    return orientation >= 5 && orientation <= 8;
}

OrientedPixels OrientPixels(const uint8* pixels, int32 width, int32 height, int32 channels, int32 orientation)
{
    OrientedPixels turned;
    // Bad arguments give the same empty result as refused memory: null pixels and both sides 0.
    if (pixels == nullptr || width <= 0 || height <= 0 || channels <= 0)
        return turned;
    // The sides are widened before multiplying, since a large picture's pixel count can exceed 32
    // bits.
    const size_t count = size_t(width) * size_t(height);
    turned.pixels.reset(new (std::nothrow) uint8[count * size_t(channels)]);
    if (turned.pixels == nullptr)
        return turned;
    const bool swaps = ExifOrientationSwapsSides(orientation);
    turned.width = swaps ? height : width;
    turned.height = swaps ? width : height;
    // For each shown pixel (x, y), the stored pixel it comes from.
    for (int32 y = 0; y < turned.height; ++y) {
        for (int32 x = 0; x < turned.width; ++x) {
            int32 sourceX = x, sourceY = y;
            // Take a stored picture of 4 x 3. With orientation 6 it is shown as 3 x 4, and shown
            // (0, 0) comes from stored (0, 2), the bottom left corner. With 8, shown (0, 0) comes
            // from stored (3, 0), the top right corner.
            switch (orientation) {
            case 2: sourceX = width - 1 - x; break;
            case 3: sourceX = width - 1 - x; sourceY = height - 1 - y; break;
            case 4: sourceY = height - 1 - y; break;
            case 5: sourceX = y; sourceY = x; break;
            case 6: sourceX = y; sourceY = height - 1 - x; break;
            case 7: sourceX = width - 1 - y; sourceY = height - 1 - x; break;
            case 8: sourceX = width - 1 - y; sourceY = x; break;
            default: break;
            }
            // The two rows differ in length when the sides are swapped, so the target index uses
            // turned.width and the source index width.
            std::memcpy(turned.pixels.get() + (size_t(y) * size_t(turned.width) + size_t(x)) * size_t(channels),
                pixels + (size_t(sourceY) * size_t(width) + size_t(sourceX)) * size_t(channels), size_t(channels));
        }
    }
    return turned;
}
