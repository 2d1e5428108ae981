// SVG rasterising over SDL2_image: its loader parses and rasterises in one call and hands
// back an RGBA surface, which is converted to the bitmap's ARGB words here.
#include "draw/SVGRaster.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "draw/PBitmap.h"
#include "draw/SDLPixelFormatRecords.h"
#include "draw/SVGGradientStops.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLIMO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLIMO_LEAK_CHECKER 1
#endif
#endif
#ifdef PLIMO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// SDL_image 2.6 returns without freeing the parsed drawing when it has no positive size
// (text that is not SVG, a negative width): a few hundred bytes per such file, rendered
// once per cache key. The leak checker is told to look away from that library call only.
class LibraryLeakScope {
public:
#ifdef PLIMO_LEAK_CHECKER
    LibraryLeakScope() { __lsan_disable(); }
    ~LibraryLeakScope() { __lsan_enable(); }
#endif
};

// SDL reports its failures only as text; the loader's own messages tell the cases apart.
SVGRasterResult resultFromError()
{
    const char* error = SDL_GetError();
    if (error != nullptr && std::strstr(error, "rasterizer") != nullptr)
        return kSVGRasterNoRasterizer;
    if (error != nullptr && std::strstr(error, "parse") != nullptr)
        return kSVGRasterParseFailed;
    return kSVGRasterNoMemory;
}

SDL_Surface* loadSurface(const char* text, size_t length, int32 width, int32 height)
{
    const std::string doubledStops = DoubleLoneGradientStops(std::string_view(text, length));
    if (!doubledStops.empty()) {
        text = doubledStops.data();
        length = doubledStops.size();
    }
    if (length > size_t(INT32_MAX))
        return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(text, int(length));
    if (source == nullptr)
        return nullptr;
    KeepSDLPixelFormatRecords();
    SDL_Surface* surface = nullptr;
    {
        [[maybe_unused]] LibraryLeakScope ignoreLibraryLeak;
        surface = IMG_LoadSizedSVG_RW(source, width, height);
    }
    SDL_RWclose(source);
    return surface;
}

void copyInto(PBitmap& target, const SDL_Surface* surface)
{
    const int32 rows = std::min(target.height, surface->h);
    const int32 columns = std::min(target.width, surface->w);
    const auto* sourceBytes = static_cast<const uint8*>(surface->pixels);
    auto* targetWords = reinterpret_cast<uint32*>(target.pixels);
    for (int32 row = 0; row < rows; ++row) {
        // Bytes red, green, blue, alpha; straight alpha, as the bitmap keeps it.
        const uint8* in = sourceBytes + size_t(row) * size_t(surface->pitch);
        uint32* out = targetWords + size_t(row) * size_t(target.width);
        for (int32 column = 0; column < columns; ++column, in += 4) {
            // The rasteriser bleeds neighbouring colours into uncovered pixels.
            out[column] = in[3] == 0 ? 0
                                     : uint32(in[3]) << 24 | uint32(in[0]) << 16 |
                                           uint32(in[1]) << 8 | uint32(in[2]);
        }
    }
}

// Copies the surface into the target in ARGB words and frees it.
SVGRasterResult copyAndFree(PBitmap& target, SDL_Surface* surface)
{
    SVGRasterResult result = kSVGRasterOK;
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888) {
        copyInto(target, surface);
    } else if (SDL_Surface* converted =
                   SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0)) {
        copyInto(target, converted);
        SDL_FreeSurface(converted);
    } else {
        result = kSVGRasterNoMemory;
    }
    SDL_FreeSurface(surface);
    return result;
}

} // namespace

SVGRasterResult RasterizeSVGInto(PBitmap& target, const char* text, size_t length,
                                 int32 scaleWidth, int32 tallestHeight)
{
    if (target.pixels == nullptr || target.bytesPerPixel != 4)
        return kSVGRasterNoMemory;
    if (text == nullptr || length == 0)
        return kSVGRasterParseFailed;
    // With both sizes the loader takes the smaller of the two scales, so the height bound
    // only wins for drawings taller than it at the asked width.
    SDL_Surface* surface = loadSurface(text, length, scaleWidth > 0 ? scaleWidth : 0,
                                       scaleWidth > 0 ? std::max(tallestHeight, 1) : 0);
    if (surface == nullptr)
        return resultFromError();
    return copyAndFree(target, surface);
}

std::unique_ptr<PBitmap> RasterizeSVGToFit(const char* text, size_t length, int32 maxWidth,
                                           int32 maxHeight, SVGRasterResult* result)
{
    *result = kSVGRasterParseFailed;
    if (text == nullptr || length == 0 || maxWidth < 1 || maxHeight < 1)
        return nullptr;
    SDL_Surface* surface = loadSurface(text, length, maxWidth, maxHeight);
    if (surface == nullptr) {
        *result = resultFromError();
        return nullptr;
    }
    // Each side is rounded up from a single-precision product: cut what passes the limit.
    const int32 width = std::min(surface->w, maxWidth);
    const int32 height = std::min(surface->h, maxHeight);
    auto bitmap = std::make_unique<PBitmap>();
    bitmap->Allocate(PRect(0, 0, float(width), float(height)), 4);
    if (bitmap->width != width || bitmap->height != height) {
        SDL_FreeSurface(surface);
        *result = kSVGRasterNoMemory;
        return nullptr;
    }
    *result = copyAndFree(*bitmap, surface);
    if (*result != kSVGRasterOK)
        return nullptr;
    return bitmap;
}

const char* SVGRasterMessage(SVGRasterResult result)
{
    switch (result) {
        case kSVGRasterParseFailed:
            return "Could not open SVG image.\n";
        case kSVGRasterNoRasterizer:
            return "Could not init rasterizer.\n";
        case kSVGRasterNoMemory:
            return "Could not alloc image buffer.\n";
        default:
            return "";
    }
}

void RecolorSVGPixels(PBitmap& bitmap, uint32 color)
{
    if (bitmap.pixels == nullptr || bitmap.bytesPerPixel != 4)
        return;
    auto* words = reinterpret_cast<uint32*>(bitmap.pixels);
    const size_t count = size_t(bitmap.width) * size_t(bitmap.height);
    const uint32 rgb = color & 0x00FFFFFF;
    for (size_t i = 0; i < count; ++i) {
        if ((words[i] & 0xFF000000) != 0)
            words[i] = (words[i] & 0xFF000000) | rgb;
    }
}
