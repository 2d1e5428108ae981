// Image thumbnails and image metadata: thumbnails decoded at a reduced size where the format
// allows it, shrunk by boxes and finished by stb_image_resize; the EXIF reader reads a
// JPEG's header into a record of the call's own.
#include "extract/ImageExtractors.h"

#include <stb/stb_image_resize.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "draw/BoxShrink.h"
#include "draw/PBitmap.h"
#include "extract/ExifMetadata.h"
#include "extract/ExifOrientation.h"
#include "extract/ImageFile.h"
#include "extract/MetadataValueList.h"
#include "extract/ThumbnailContent.h"
#include "extract/ThumbnailDecode.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"

namespace {

// Four times the height must still fit the block's 16-bit width.
constexpr int64 kMaxThumbnailHeight = INT16_MAX / 4;

bool cancelled(const std::atomic<uint8>* cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0;
}

struct Size {
    int32 width;
    int32 height;
};

// Taller images come down to the height with the width in proportion, rounded up to a
// multiple of 4; images wider than four times the height (also after that) come down to
// that width with the height in proportion.
Size thumbnailSize(int32 width, int32 height, int32 maxHeight)
{
    const int64 maxWidth = 4 * int64(maxHeight);
    if (height <= maxHeight && width <= maxWidth)
        return {width, height};
    if (height > maxHeight) {
        const int64 scaledWidth = (int64(maxHeight) * width / height + 3) / 4 * 4;
        if (scaledWidth <= maxWidth)
            return {int32(scaledWidth), maxHeight};
    }
    const int64 scaledHeight = int64(height) * maxWidth / width;
    return {int32(maxWidth), int32(scaledHeight > 0 ? scaledHeight : 1)};
}

stbir_filter filterFor(int32 from, int32 to)
{
    return to > from ? STBIR_FILTER_CATMULLROM : STBIR_FILTER_MITCHELL;
}

PixelBuffer resized(const uint8* pixels, Size from, Size to, int32 channels)
{
    PixelBuffer scaled(static_cast<uint8*>(std::malloc(size_t(to.width) * size_t(to.height) * size_t(channels))));
    if (scaled == nullptr
        || stbir_resize(pixels, from.width, from.height, 0, scaled.get(), to.width, to.height, 0, STBIR_TYPE_UINT8,
               channels, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
               filterFor(from.width, to.width), filterFor(from.height, to.height), STBIR_COLORSPACE_LINEAR,
               nullptr) == 0)
        return nullptr;
    return scaled;
}

int32 makeContent(uint8* pixels, Size size, int32 channels, void** content, uint32* contentSize)
{
    if (channels == 4) {
        SwapRedBlue32(pixels, size_t(size.width) * size_t(size.height));
        const PBitmap picture(PRect(0, 0, float(size.width), float(size.height)), 4, pixels);
        return MakeRGBContentOverCheckerboard(picture, content, contentSize);
    }
    uint8* block = NewRGBContent(size.width, size.height, contentSize);
    if (block == nullptr)
        return -1;
    std::memcpy(block + kContentHeaderSize, pixels, size_t(size.width) * size_t(size.height) * 3);
    *content = block;
    return 0;
}

} // namespace

int32 ExtractImageContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel)
{
    const int64 maxHeight = ExtractorOptionInteger(ImageExtractorOptions()[0]);
    if (maxHeight < 1 || maxHeight > kMaxThumbnailHeight)
        return -1;
    ImageFile file(path);
    ImageProbe probe;
    if (!file.IsOpen() || !file.Probe(&probe))
        return -1;
    const int32 channels = probe.channels == 4 ? 4 : 3;
    const int32 orientation = probe.format == kImageJPEG ? ReadExifOrientation(file.File()) : 1;
    // The thumbnail's size is that of the picture as shown; it is made unturned (on fewer
    // pixels) and turned afterwards.
    const bool swaps = ExifOrientationSwapsSides(orientation);
    const Size shown =
        thumbnailSize(swaps ? probe.height : probe.width, swaps ? probe.width : probe.height, int32(maxHeight));
    const Size thumbnail = swaps ? Size{shown.height, shown.width} : shown;
    DecodedImage decoded = DecodeForThumbnail(file, probe, channels, thumbnail.width, thumbnail.height);
    if (decoded.pixels == nullptr || cancelled(cancel))
        return -1;
    // The decoder may have scaled already; boxes take off what leaves the filter two to four
    // times the thumbnail's size.
    Size pictureSize{decoded.width, decoded.height};
    const int32 factor = BoxShrinkFactor(pictureSize.width, pictureSize.height, thumbnail.width, thumbnail.height);
    if (factor >= 2) {
        const Size shrunk{pictureSize.width / factor, pictureSize.height / factor};
        PixelBuffer boxes(static_cast<uint8*>(std::malloc(size_t(shrunk.width) * size_t(shrunk.height) * size_t(channels))));
        if (boxes == nullptr
            || !BoxShrink(decoded.pixels.get(), pictureSize.width, pictureSize.height, channels, factor, boxes.get()))
            return -1;
        decoded.pixels = std::move(boxes);
        pictureSize = shrunk;
    }
    PixelBuffer thumbnailPixels = std::move(decoded.pixels);
    if (thumbnail.width != pictureSize.width || thumbnail.height != pictureSize.height) {
        thumbnailPixels = resized(thumbnailPixels.get(), pictureSize, thumbnail, channels);
        if (thumbnailPixels == nullptr)
            return -1;
    }
    if (cancelled(cancel))
        return -1;
    uint8* shownPixels = thumbnailPixels.get();
    OrientedPixels turned;
    if (orientation != 1) {
        turned = OrientPixels(shownPixels, thumbnail.width, thumbnail.height, channels, orientation);
        if (turned.pixels == nullptr)
            return -1;
        shownPixels = turned.pixels.get();
    }
    void* block = nullptr;
    uint32 blockSize = 0;
    if (makeContent(shownPixels, shown, channels, &block, &blockSize) != 0)
        return -1;
    if (cancelled(cancel)) {
        std::free(block);
        return -1;
    }
    *content = block;
    *size = blockSize;
    return 0;
}

int32 ExtractImageMetadata(const char* path, MetadataValue** values, int32* count)
{
    ImageFile file(path);
    ImageProbe probe;
    if (!file.IsOpen() || !file.Probe(&probe))
        return -1;
    MetadataValueList list;
    list.AddInteger("Width", probe.width, kMetadataPixels);
    list.AddInteger("Height", probe.height, kMetadataPixels);
    list.AddInteger("Channels", probe.channels);
    list.AddInteger("Resolution", int64(uint64(uint32(probe.width)) << 32 | uint32(probe.height)), kMetadataResolution);
    list.AddText("Format", ImageFormatName(probe.format));
    if (probe.format == kImageJPEG && file.File().Rewind() == 0) {
        const ExifMetadata exif(file.File());
        if (exif.HasExif())
            exif.AppendValues(list);
    }
    return list.HandOut(values, count);
}
