// Blits between bitmaps: placement of the source, clipping on both sides, and the rows
// handed to the span kernels.
#include "draw/PBitmap.h"

#include <algorithm>
#include <cstring>

#include "draw/PixelKernels.h"
#include "draw/PixelRows.h"

namespace {

// The block of pixels visible in both bitmaps when the target rectangle shows the source
// from its clip rectangle's top-left corner.
struct Placement {
    PRect covered;       // in target coordinates, rounded to whole pixels
    PRect sourceRect;    // the same pixels in source coordinates
    uint8* target = nullptr;
    uint8* source = nullptr;
    int32 width = 0;
    int32 height = 0;
};

bool place(const PBitmap& target, const PBitmap& source, const PRect& targetRect,
           Placement& placement)
{
    placement.covered = target.VisibleRect(targetRect, &placement.target);
    if (!placement.covered.IsNonEmpty())
        return false;
    placement.sourceRect = placement.covered;
    placement.sourceRect.OffsetBy(source.clip.left - targetRect.left,
                                  source.clip.top - targetRect.top);
    PRect visible = source.VisibleRect(placement.sourceRect, &placement.source);
    if (!visible.IsNonEmpty())
        return false;
    placement.width = std::min(placement.covered.IntegerWidth(), visible.IntegerWidth());
    placement.height = std::min(placement.covered.IntegerHeight(), visible.IntegerHeight());
    return true;
}

PRect coveredBlock(const Placement& placement)
{
    const PRect& c = placement.covered;
    return PRect(c.left, c.top, c.left + float(placement.width),
                 c.top + float(placement.height));
}

// Copies byte `first` to byte `last` (inclusive) of every pixel of the block.
PRect copyBytes(PBitmap& target, const PBitmap& source, const PRect& targetRect, int first,
                int last)
{
    Placement placement;
    if (!place(target, source, targetRect, placement))
        return PRect();
    for (int32 row = 0; row < placement.height; ++row) {
        uint8* t = placement.target + size_t(row) * size_t(target.width) * 4;
        const uint8* s = placement.source + size_t(row) * size_t(source.width) * 4;
        for (int32 i = 0; i < placement.width; ++i, t += 4, s += 4)
            std::memcpy(t + first, s + first, size_t(last - first + 1));
    }
    return coveredBlock(placement);
}

} // namespace

PRect PBitmap::BlitAlpha(PBitmap& target, const PBitmap& source, const PRect& targetRect,
                         int32 mode)
{
    return BlitWithOpacity(target, source, targetRect, mode, 255);
}

PRect PBitmap::BlitWithOpacity(PBitmap& target, const PBitmap& source,
                               const PRect& targetRect, int32 mode, int32 opacity)
{
    Placement placement;
    if (!place(target, source, targetRect, placement))
        return PRect();
    BlendPixelRows(mode == 1, opacity, placement.source, source.width * 4, placement.width,
                   placement.height, placement.target, target.width * 4, target.width,
                   placement.height);
    return placement.sourceRect;
}

PRect PBitmap::DrawAlphaMask(PBitmap& target, const PBitmap& mask, const PRect& targetRect,
                             uint32 color)
{
    Placement placement;
    if (!place(target, mask, targetRect, placement))
        return PRect();
    for (int32 row = 0; row < placement.height; ++row) {
        const uint8* coverage = placement.source + size_t(row) * size_t(mask.width);
        uint32* pixelRow =
            Pixels(placement.target + size_t(row) * size_t(target.width) * 4);
        BlendColorMaskSpan(coverage, pixelRow, placement.width, color);
    }
    return coveredBlock(placement);
}

PRect PBitmap::CopyColorFrom(PBitmap& target, const PBitmap& source, const PRect& targetRect)
{
    return copyBytes(target, source, targetRect, 0, 2);
}

PRect PBitmap::CopyAlphaFrom(PBitmap& target, const PBitmap& source, const PRect& targetRect)
{
    return copyBytes(target, source, targetRect, 3, 3);
}
