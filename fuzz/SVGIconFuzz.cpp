// Fuzzes SVG files through the icon path: whatever the bytes, the bitmap has the asked
// size, uncovered pixels are fully transparent, and a recoloured drawing shows only the
// asked colour.
#include <cstdint>

#include "FuzzFile.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"

namespace {

void render(const char* path, uint32 color, int height, int width)
{
    std::unique_ptr<PBitmap> bitmap = RenderSVGFileToBitmap(path, color, height, width);
    const int32 expectedWidth = width == 0 ? height : width;
    if (bitmap == nullptr || bitmap->width != expectedWidth || bitmap->height != height ||
        bitmap->pixels == nullptr)
        __builtin_trap();
    for (int32 row = 0; row < height; ++row) {
        for (int32 column = 0; column < expectedWidth; ++column) {
            const uint32 pixel = bitmap->GetPixel(column, row);
            if ((pixel >> 24) == 0 && pixel != 0)
                __builtin_trap();
            if (color > 1 && (pixel >> 24) != 0 && (pixel & 0xFFFFFF) != (color & 0xFFFFFF))
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const std::string& path = FuzzInputFile(data, size, ".svg");
    render(path.c_str(), 0xFF336699, 16, 0);
    render(path.c_str(), 0, 16, 24);
    return 0;
}
