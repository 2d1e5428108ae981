// GetIcon and the icon cache, and the template renderer shared with RenderIconBitmap.
#include "draw/IconProvider.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/PString.h"
#include "draw/FontManager.h"
#include "draw/IconCache.h"
#include "draw/IconTemplates.h"
#include "draw/PBitmap.h"
#include "draw/SVGRaster.h"
#include "draw/UIColorManager.h"

namespace {

constexpr uint32 kDefaultIconCode = 'dbas';

// A request with its defaults filled in; GetIcon builds its cache key from it, so different
// spellings of one request share a bitmap.
struct IconRequest {
    uint32 code;
    int32 width;
    int32 height;
    uint32 color;
};

// Steps shared by GetIcon and RenderIconBitmap: the default code, relative heights, the
// default width and the resolved colour.
IconRequest normaliseRequest(uint32 code, uint32 colour, int height, int width)
{
    IconRequest request;
    request.code = code == 'xxxx' ? kDefaultIconCode : code;
    // With a line height of 17, a height of -2 gives 15 and 0 gives 17. This comes before the
    // width default, which copies the final height.
    if (height < 8)
        height = int(float(height) + FontManager::Get()->LineHeight(nullptr, nullptr));
    request.height = height;
    request.width = width == 0 ? height : width;
    // Resolving before the cache lookup means a token that later resolves to another colour gets
    // its own rendering.
    request.color = UIColorManager::Get()->GetColor(colour);
    return request;
}

// The order must match the template's placeholders in number and sequence, since printf formatting
// cannot check them. For 0xFF336699 the colour arguments are 51, 102 and 153.
PString formatTemplate(const char* svgTemplate, int32 order, int height, int width,
                       uint32 color)
{
    const int red = int(color >> 16 & 0xFF);
    const int green = int(color >> 8 & 0xFF);
    const int blue = int(color & 0xFF);
    // The templates are the program's own constant text, so the format is trusted.
    switch (order) {
        case kIconOrderColorHeightWidth:
            return PString::Format(svgTemplate, red, green, blue, height, width);
        case kIconOrderHeightWidth:
            return PString::Format(svgTemplate, height, width);
        case kIconOrderWidthHeight:
            return PString::Format(svgTemplate, width, height);
        case kIconOrderWidthHeightColor:
            return PString::Format(svgTemplate, width, height, red, green, blue);
        case kIconOrderWidthHeightColorTwice:
            return PString::Format(svgTemplate, width, height, red, green, blue, red, green,
                                   blue);
        default:
            return PString();
    }
}

// The local static is built on first use, and C++ makes that initialisation thread-safe.
IconCache& iconCache()
{
    static IconCache cache;
    return cache;
}

} // namespace

std::unique_ptr<PBitmap> RenderSVGTemplate(const char* svgTemplate, int32 order, int height,
                                           int width, uint32 color)
{
    // Negative sizes become 0 before the multiplication below, where a cast to size_t would turn
    // them into huge values.
    width = std::max(width, 0);
    height = std::max(height, 0);
    auto bitmap = std::make_unique<PBitmap>();
    const PRect bounds(0, 0, float(width), float(height));
    bitmap->SetTo(bounds, bounds, 4, nullptr);
    // Sized for what the bitmap claims, whatever size the drawing itself comes out at.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // calloc leaves the bitmap transparent where nothing is drawn. At least one byte is requested
    // because calloc(0) may return null, which would be taken for a failed allocation.
    bitmap->pixels = static_cast<uint8*>(std::calloc(std::max<size_t>(bytes, 1), 1));
    bitmap->ownsPixels = bitmap->pixels != nullptr;
    // Starting from the no-memory result sends a failed allocation through the same error path as
    // a failed drawing.
    SVGRasterResult result = kSVGRasterNoMemory;
    if (bitmap->pixels != nullptr) {
        const PString text = formatTemplate(svgTemplate, order, height, width, color);
        result = RasterizeSVGInto(*bitmap, text.String(), size_t(text.Length()), 0, 0);
    }
    if (result != kSVGRasterOK) {
        std::fputs(SVGRasterMessage(result), stdout);
        // Without pixels the bitmap still claims the asked size; drawing treats it as empty.
        std::free(bitmap->pixels);
        bitmap->pixels = nullptr;
        // Cleared together with the pointer, so the bitmap no longer claims a buffer that has been
        // freed.
        bitmap->ownsPixels = false;
    }
    return bitmap;
}

// Does not touch the cache: each call renders anew and the caller owns the result.
std::unique_ptr<PBitmap> RenderIconBitmap(uint32 code, uint32 colour, int height, int width)
{
    const IconRequest request = normaliseRequest(code, colour, height, width);
    const IconTemplate* row = FindIconTemplate(request.code);
    if (row == nullptr)
        row = &IconTemplateAt(0);
    return RenderSVGTemplate(row->svg, row->parameterOrder, request.height, request.width,
                             request.color);
}

PBitmap* GetIcon(uint32 code, uint32 colour, int height, int width)
{
    const IconRequest request = normaliseRequest(code, colour, height, width);
    const IconKey key{request.code, request.width, request.height, request.color};
    // The callback runs before FindOrAdd returns, so capturing the local request by reference is
    // sound. It runs under the cache's non-recursive mutex, so nothing it calls may come back to
    // GetIcon or CountCachedIcons.
    return iconCache().FindOrAdd(key, [&request]() -> std::unique_ptr<PBitmap> {
        if (const IconTemplate* row = FindIconTemplate(request.code)) {
            return RenderSVGTemplate(row->svg, row->parameterOrder, request.height,
                                     request.width, request.color);
        }
        // The top byte is the code's first character, so '!sin' passes. The template table is
        // asked first and wins if it has the code.
        if ((request.code >> 24) == '!')
            return DrawWaveformIcon(request.code, request.width, request.height, request.color);
        // Null is not cached, so an unknown code repeats the table search on each call.
        return nullptr;
    });
}

int32 CountCachedIcons()
{
    // Takes the cache's lock, so it waits while an icon is being rendered.
    return iconCache().Count();
}
