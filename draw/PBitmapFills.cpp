// Solid fills in the four modes, frames, the diagonal stipple and the alpha fade.
#include "draw/PBitmap.h"

#include <algorithm>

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

namespace {

bool isWhole(float value)
{
    return value >= -1e9f && value <= 1e9f && float(int32(value)) == value;
}

} // namespace

PBitmapSolidFills::PBitmapSolidFills(PBitmap& target) : fTarget(target)
{
    const PRect& clip = target.clip;
    if (target.pixels == nullptr || target.bytesPerPixel != 4 || !clip.IsNonEmpty() || !isWhole(target.x)
        || !isWhole(target.y) || !isWhole(clip.left) || !isWhole(clip.top) || !isWhole(clip.right)
        || !isWhole(clip.bottom))
        return;
    fOriginX = int32(target.x);
    fOriginY = int32(target.y);
    fLeft = std::max(int32(clip.left), fOriginX);
    fTop = std::max(int32(clip.top), fOriginY);
    fRight = std::min(int32(clip.right), fOriginX + target.width);
    fBottom = std::min(int32(clip.bottom), fOriginY + target.height);
    fWhole = true;
}

void PBitmapSolidFills::Fill(const PRect& rect, uint32 color)
{
    if (!fWhole || !isWhole(rect.left) || !isWhole(rect.top) || !isWhole(rect.right) || !isWhole(rect.bottom)) {
        PBitmap::FillRect(fTarget, rect, 0, color);
        return;
    }
    const int32 left = std::max(int32(rect.left), fLeft);
    const int32 top = std::max(int32(rect.top), fTop);
    const int32 right = std::min(int32(rect.right), fRight);
    const int32 bottom = std::min(int32(rect.bottom), fBottom);
    if (left >= right || top >= bottom)
        return;
    uint32* row = PBitmap::Pixels(fTarget.pixels)
        + (size_t(top - fOriginY) * size_t(fTarget.width) + size_t(left - fOriginX));
    for (int32 y = top; y < bottom; ++y, row += fTarget.width)
        FillPixelSpan(row, right - left, color);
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
