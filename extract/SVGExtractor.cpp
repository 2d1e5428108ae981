// SVG thumbnails through the drawing library's SVG rasteriser, and SVG metadata read from the
// svg element's start tag.
#include "extract/SVGExtractors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/PFile.h"
#include "draw/PBitmap.h"
#include "draw/SVGRaster.h"
#include "extract/MetadataValueList.h"
#include "extract/SVGRootSize.h"
#include "extract/ThumbnailContent.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"

namespace {

constexpr int64 kMaxThumbnailHeight = INT16_MAX / 4;

struct FreeDeleter {
    void operator()(uint8* bytes) const { std::free(bytes); }
};

// The whole file, followed by two zero bytes; null when it cannot be read. Opened for
// reading only, so a read-only drawing is read like any other.
std::unique_ptr<uint8, FreeDeleter> readText(const char* path, int64* size)
{
    PFile file(path, PFile::kModeRead);
    uint8* bytes = nullptr;
    if (file.InitCheck() != P_OK || file.ReadAll(&bytes, size) != P_OK) {
        std::free(bytes);
        return nullptr;
    }
    return std::unique_ptr<uint8, FreeDeleter>(bytes);
}

} // namespace

int32 ExtractSVGContent(const char* path, void** content, uint32* size, const std::atomic<uint8>*)
{
    const int64 height = ExtractorOptionInteger(SVGExtractorOptions()[0]);
    if (height < 1 || height > kMaxThumbnailHeight)
        return -1;
    int64 length = 0;
    const auto text = readText(path, &length);
    if (text == nullptr)
        return -1;
    SVGRasterResult result = kSVGRasterOK;
    const std::unique_ptr<PBitmap> drawing = RasterizeSVGToFit(reinterpret_cast<const char*>(text.get()),
        size_t(length), int32(4 * height), int32(height), &result);
    if (drawing == nullptr) {
        if (result != kSVGRasterParseFailed)
            std::fputs(SVGRasterMessage(result), stdout);
        return -1;
    }
    return MakeRGBContentOverCheckerboard(*drawing, content, size);
}

int32 ExtractSVGMetadata(const char* path, MetadataValue** values, int32* count)
{
    int64 length = 0;
    const auto text = readText(path, &length);
    if (text == nullptr)
        return -1;
    MetadataValueList list;
    AddSVGMetadataValues(reinterpret_cast<const char*>(text.get()), list);
    return list.HandOut(values, count);
}

void AddSVGMetadataValues(const char* text, MetadataValueList& values)
{
    const SVGRootSize root = ReadSVGRootSize(text);
    values.AddInteger("Width", root.width, kMetadataPixels);
    values.AddInteger("Height", root.height, kMetadataPixels);
    values.AddText("Version", root.version.empty() ? "N/A" : root.version);
    values.AddText("Format", "SVG");
}
