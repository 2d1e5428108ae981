#include "draw/SDLPixelFormatRecords.h"

#include <SDL2/SDL_pixels.h>

#include <mutex>

namespace {

// The packed and byte-array RGB formats: SDL shares a record for each of these. Indexed
// formats get a record of their own per surface, and so are not shared.
constexpr Uint32 kSharedFormats[] = {
    SDL_PIXELFORMAT_RGB332, SDL_PIXELFORMAT_RGB444, SDL_PIXELFORMAT_BGR444,
    SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_BGR555, SDL_PIXELFORMAT_ARGB4444,
    SDL_PIXELFORMAT_RGBA4444, SDL_PIXELFORMAT_ABGR4444, SDL_PIXELFORMAT_BGRA4444,
    SDL_PIXELFORMAT_ARGB1555, SDL_PIXELFORMAT_RGBA5551, SDL_PIXELFORMAT_ABGR1555,
    SDL_PIXELFORMAT_BGRA5551, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_BGR565,
    SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB888,
    SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_BGRX8888,
    SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_ABGR8888,
    SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_ARGB2101010,
};

} // namespace

void KeepSDLPixelFormatRecords()
{
    static std::once_flag kept;
    std::call_once(kept, [] {
        // The references are never given back: SDL frees the records at no time before exit.
        for (Uint32 format : kSharedFormats)
            SDL_AllocFormat(format);
    });
}
