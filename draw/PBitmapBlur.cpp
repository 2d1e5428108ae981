// Rectangle blurs and grey conversion of a bitmap.
#include "draw/PBitmap.h"

#include <memory>
#include <new>

#include "draw/BoxBlur.h"
#include "draw/PixelKernels.h"

namespace {

// Blurs a region of `width` x `rows` pixels from source rows into destination rows (both
// strides in pixels) through a scratch block, so the source may be the destination.
void blurRegion(uint32* destination, int32 destinationStride, const uint32* source,
                int32 sourceStride, int32 width, int32 rows, int32 radius)
{
    // Without scratch memory nothing is written rather than half a blur.
    std::unique_ptr<uint32[]> scratch(new (std::nothrow) uint32[size_t(width) * size_t(rows)]);
    if (!scratch)
        return;
    int32 window = radius + 2;
    BoxBlurRows(scratch.get(), width, source, width, rows, sourceStride, window);
    BoxBlurColumns(destination, destinationStride, scratch.get(), width, rows, width, window);
}

} // namespace

void PBitmap::BoxBlur(const PRect& rect, int32 radius)
{
    uint8* first = nullptr;
    PRect region = VisibleRect(rect, &first);
    if (radius <= 0 || !region.IsNonEmpty() || bytesPerPixel != 4)
        return;
    blurRegion(Pixels(first), width, Pixels(first), width, region.IntegerWidth(),
               region.IntegerHeight(), radius);
}

void PBitmap::BoxBlurFrom(const PBitmap& source, const PRect& rect, int32 radius)
{
    // The source's pixels that exist and that its clip rectangle allows.
    PBitmap readable(source);
    readable.clip = source.clip.Intersection(source.Bounds());
    PRect wanted = rect.Intersection(readable.clip);
    if (!wanted.IsValid() || bytesPerPixel != 4 || source.bytesPerPixel != 4)
        return;
    if (radius <= 0) {
        readable.clip = wanted;
        BlitAlpha(*this, readable, wanted, 1);
        return;
    }
    uint8* first = nullptr;
    PRect region = VisibleRect(wanted, &first);
    if (!region.IsNonEmpty())
        return;
    uint8* sourceFirst = nullptr;
    PRect sourceRegion = readable.VisibleRect(region, &sourceFirst);
    if (sourceRegion != region)
        return; // the two origins are not on the same pixel grid
    blurRegion(Pixels(first), width, Pixels(sourceFirst), source.width, region.IntegerWidth(),
               region.IntegerHeight(), radius);
}

PRect PBitmap::ConvertToGrey(const PRect& rect)
{
    PRect part = rect.Intersection(clip);
    if (!part.IsNonEmpty() || bytesPerPixel != 4 || !pixels)
        return part;
    uint8* first = pixels + (size_t(int32(part.left - x)) +
                             size_t(int32(part.top - y)) * size_t(width)) * 4;
    for (int32 row = 0; row < part.IntegerHeight(); ++row)
        GreyPixelSpan(Pixels(first) + size_t(row) * size_t(width), part.IntegerWidth());
    return part;
}
