// Solid fills in the four modes, frames, the diagonal stipple and the alpha fade.
#include "draw/PBitmap.h"

#include "draw/PixelKernels.h"

namespace {

void applyMode(uint32* pixels, int32 count, int32 mode, uint32 color)
{
    switch (mode) {
    case 0: FillPixelSpan(pixels, count, color); break;
    case 1: BlendColorSpan(pixels, count, color); break;
    case 2: SetAlphaSpan(pixels, count, color); break;
    case 3: MultiplyAlphaSpan(pixels, color, count); break;
    default: break;
    }
}

} // namespace

PRect PBitmap::FillRect(PBitmap& target, const PRect& rect, int32 mode, uint32 color)
{
    uint8* first = nullptr;
    PRect visible = target.VisibleRect(rect, &first);
    if (!visible.IsValid())
        return visible;
    int32 width = visible.IntegerWidth();
    for (int32 row = 0; row < visible.IntegerHeight(); ++row)
        applyMode(Pixels(first) + size_t(row) * size_t(target.width), width, mode, color);
    return visible;
}

PRect PBitmap::FrameRect(PBitmap& target, const PRect& rect, int32 mode, uint32 color)
{
    const PRect& r = rect;
    FillRect(target, PRect(r.left, r.top, r.right, r.top + 1), mode, color);
    FillRect(target, PRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), mode, color);
    FillRect(target, PRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), mode, color);
    FillRect(target, PRect(r.left, r.bottom - 1, r.right, r.bottom), mode, color);
    return target.VisibleRect(rect);
}

PRect PBitmap::FillStippled(PBitmap& target, const PRect& rect, int32 mode, uint32 color,
                            int32 density)
{
    uint8* first = nullptr;
    PRect visible = target.VisibleRect(rect, &first);
    if (!visible.IsValid() || (mode != 0 && mode != 1))
        return visible;
    uint32 k = uint32(density) & 0xFF;
    uint32 mask = 8 * k + 7;
    // The phase keeps the pattern fixed to the rectangle when part of it is clipped away.
    uint32 phase = uint32(int32((visible.left - rect.left) + (visible.top - rect.top)));
    for (int32 row = 0; row < visible.IntegerHeight(); ++row) {
        uint32* pixels = Pixels(first) + size_t(row) * size_t(target.width);
        for (int32 column = 0; column < visible.IntegerWidth(); ++column) {
            if (((phase + uint32(row) + uint32(column)) & mask) > 2 * k)
                continue;
            if (mode == 0)
                pixels[column] = color;
            else
                BlendColorSpan(pixels + column, 1, color);
        }
    }
    return visible;
}

PRect PBitmap::FadeAlphaVertical(PBitmap& target, const PRect& rect, int32 alphaTop,
                                 int32 alphaBottom)
{
    uint8* first = nullptr;
    PRect visible = target.VisibleRect(rect, &first);
    if (!visible.IsValid())
        return visible;
    int32 step = int32(float(alphaBottom - alphaTop) * 65536 / rect.Height());
    int32 factor = alphaTop * 65536;
    for (int32 row = 0; row < visible.IntegerHeight(); ++row, factor += step) {
        uint32* pixels = Pixels(first) + size_t(row) * size_t(target.width);
        uint32 scale = uint32(factor >> 16);
        for (int32 column = 0; column < visible.IntegerWidth(); ++column) {
            uint32 alpha = ((pixels[column] >> 24) * scale) >> 8;
            pixels[column] = (pixels[column] & 0x00FFFFFF) | (alpha << 24);
        }
    }
    return visible;
}
