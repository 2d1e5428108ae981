// Whole-bitmap operations on the alpha of 4-byte pixels, used on icons and drag images.
#include "draw/PBitmap.h"

namespace {

template <typename Change>
void forEachPixel(PBitmap& bitmap, Change change)
{
    if (bitmap.pixels == nullptr || bitmap.bytesPerPixel != 4)
        return;
    uint32* words = PBitmap::Pixels(bitmap.pixels);
    const size_t count = size_t(bitmap.width) * size_t(bitmap.height);
    for (size_t i = 0; i < count; ++i)
        words[i] = change(words[i]);
}

} // namespace

void PBitmap::TintPixels()
{
    forEachPixel(*this, [](uint32 pixel) { return (pixel & 0xFF000000) | 0x1E96FF; });
}

void PBitmap::HalveAlpha()
{
    forEachPixel(*this, [](uint32 pixel) {
        return (pixel & 0x00FFFFFF) | ((pixel >> 25) << 24);
    });
}
