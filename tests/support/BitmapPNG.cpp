// WriteBitmapPNG through stb's PNG writer.
#include "tests/support/BitmapPNG.h"

#include <vector>

#include <stb/stb_image_write.h>

#include "draw/PBitmap.h"

bool WriteBitmapPNG(const PBitmap& bitmap, const char* path)
{
    // stb writes red, green, blue, alpha; a pixel word holds alpha, red, green, blue.
    std::vector<uint8> rgba;
    rgba.reserve(size_t(bitmap.Width()) * size_t(bitmap.Height()) * 4);
    for (int32 row = 0; row < bitmap.Height(); ++row) {
        for (int32 column = 0; column < bitmap.Width(); ++column) {
            const uint32 pixel = bitmap.GetPixel(column, row);
            rgba.push_back(uint8(pixel >> 16));
            rgba.push_back(uint8(pixel >> 8));
            rgba.push_back(uint8(pixel));
            rgba.push_back(uint8(pixel >> 24));
        }
    }
    return stbi_write_png(path, bitmap.Width(), bitmap.Height(), 4, rgba.data(), bitmap.Width() * 4) != 0;
}
