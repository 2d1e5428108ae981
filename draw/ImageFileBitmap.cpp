// Picture files through SDL2_image, converted to the bitmap's ARGB words.
#include "draw/ImageFileBitmap.h"

#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>

#include "draw/PBitmap.h"
#include "draw/PixelRows.h"
#include "draw/SDLPixelFormatRecords.h"
#include "platform/FileSystem.h"

// Decodes a picture file into a PBitmap and makes resized copies of a PBitmap. A load passes
// through the FILE, the SDL_RWops around it, the decoded surface and the ARGB surface, each
// released before the function returns, whichever step fails. Both functions check the size after
// Allocate and give null rather than a bitmap of another size.
std::unique_ptr<PBitmap> ReadImageFileToBitmap(const char* path)
{
    // Opened here, so that only a regular file is read (a FIFO would block SDL's own open).
    FILE* file = path != nullptr ? platform::OpenRegularFileStream(path) : nullptr;
    // SDL_TRUE hands the FILE to the stream, so it is closed by hand only when no stream was made.
    SDL_RWops* source = file != nullptr ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (source == nullptr) {
        if (file != nullptr)
            std::fclose(file);
        return nullptr;
    }
    KeepSDLPixelFormatRecords();
    // The 1 makes SDL_image close the stream, and the FILE with it, on failure too.
    SDL_Surface* loaded = IMG_Load_RW(source, 1);
    if (loaded == nullptr)
        return nullptr;
    // ARGB8888 is the bitmap's own word: alpha in the top byte, blue in the lowest.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr)
        return nullptr;
    std::unique_ptr<PBitmap> bitmap;
    if (surface->w > 0 && surface->h > 0) {
        bitmap = std::make_unique<PBitmap>();
        bitmap->Allocate(PRect(0, 0, float(surface->w), float(surface->h)), 4);
        if (bitmap->width == surface->w && bitmap->height == surface->h) {
            const auto* source = static_cast<const uint8*>(surface->pixels);
            // Copied row by row, since SDL may pad its rows: the pitch can exceed width * 4, while
            // the bitmap's rows are packed.
            for (int32 row = 0; row < surface->h; ++row) {
                std::memcpy(bitmap->pixels + size_t(row) * size_t(surface->w) * 4,
                    source + size_t(row) * size_t(surface->pitch), size_t(surface->w) * 4);
            }
        } else {
            bitmap.reset();
        }
    }
    SDL_FreeSurface(surface);
    return bitmap;
}

std::unique_ptr<PBitmap> ScaledNearest(const PBitmap& source, int32 width, int32 height)
{
    if (source.pixels == nullptr || source.bytesPerPixel != 4 || source.width <= 0 || source.height <= 0
        || width <= 0 || height <= 0)
        return nullptr;
    auto bitmap = std::make_unique<PBitmap>();
    bitmap->Allocate(PRect(0, 0, float(width), float(height)), 4);
    if (bitmap->width != width || bitmap->height != height)
        return nullptr;
    ScalePixelsNearest(source.pixels, source.width * 4, source.width, source.height, bitmap->pixels, width * 4,
        width, height);
    return bitmap;
}
