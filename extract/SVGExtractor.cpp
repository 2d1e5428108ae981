// SVG thumbnails through the drawing library's SVG rasteriser, and SVG metadata found by a
// plain text search.
#include "extract/SVGExtractors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/PFile.h"
#include "draw/PBitmap.h"
#include "draw/SVGRaster.h"
#include "extract/MetadataValueList.h"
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

// The integer after the text (and one double quote after it), as C's atol reads it.
int64 integerAfter(const char* from)
{
    if (*from == '"')
        ++from;
    return std::strtol(from, nullptr, 10);
}

int64 attributeInteger(const char* text, const char* attribute)
{
    const char* found = std::strstr(text, attribute);
    return found != nullptr ? integerAfter(found + std::strlen(attribute)) : 0;
}

// The view box's width and height: the integers after its second and third blanks.
void viewBoxSize(const char* text, int64* width, int64* height)
{
    *width = *height = 0;
    const char* box = std::strstr(text, "viewBox=");
    const char* first = box != nullptr ? std::strchr(box, ' ') : nullptr;
    const char* second = first != nullptr ? std::strchr(first + 1, ' ') : nullptr;
    if (second == nullptr)
        return;
    *width = std::strtol(second + 1, nullptr, 10);
    if (const char* third = std::strchr(second + 1, ' '))
        *height = std::strtol(third + 1, nullptr, 10);
}

std::string versionOf(const char* text)
{
    const char* start = std::strstr(text, "version=\"");
    const char* end = start != nullptr ? std::strchr(start + 9, '"') : nullptr;
    if (end == nullptr || end == start + 9)
        return "N/A";
    return std::string(start + 9, end);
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
    int64 boxWidth = 0, boxHeight = 0;
    viewBoxSize(text, &boxWidth, &boxHeight);
    const int64 width = attributeInteger(text, "width=");
    const int64 height = attributeInteger(text, "height=");
    values.AddInteger("Width", width != 0 ? width : boxWidth, kMetadataPixels);
    values.AddInteger("Height", height != 0 ? height : boxHeight, kMetadataPixels);
    values.AddText("Version", versionOf(text));
    values.AddText("Format", "SVG");
}
