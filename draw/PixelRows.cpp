// The row engines of the blits and the nearest-neighbour scaler.
#include "draw/PixelRows.h"

#include <algorithm>
#include <cstring>

#include "draw/PixelKernels.h"

namespace {

// The kernels one walk chooses from, each taking a count in pixels. An unblended copy at full
// opacity has no entry because walkPixelRows does it with memcpy.
struct RowKernels {
    void (*blend)(const uint32*, uint32*, int32);
    void (*blendOpacity)(const uint32*, uint32*, int32, int32);
    void (*copyOpacity)(const uint32*, uint32*, int32, int32);
};

// Shared by both public row functions, which differ only in the kernels they pass. Clipping,
// joining of rows and the choice by opacity happen here, so a kernel sees one plain run of pixels.
void walkPixelRows(const RowKernels& kernels, bool blend, int32 opacity, const uint8* source,
                   int32 sourceStride, int32 sourceWidth, int32 sourceHeight, uint8* target,
                   int32 targetStride, int32 targetWidth, int32 targetHeight)
{
    if (opacity <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 ||
        targetHeight <= 0 || !source || !target)
        return;
    // The blocks are lined up at their first pixel, and whatever one has beyond the other is left
    // out.
    int32 rows = std::min(sourceHeight, targetHeight);
    int32 perRow = std::min(sourceWidth, targetWidth);
    // Whole rows of both blocks lie back to back: one run for the whole block.
    bool contiguous = sourceStride == targetStride && sourceStride == sourceWidth * 4 &&
                      targetStride == targetWidth * 4;
    // Equal strides that both match their width times 4 also mean equal widths, so no padding is
    // crossed. A 100 x 50 block becomes one run of 5000 pixels.
    if (contiguous) {
        perRow = sourceWidth * rows;
        rows = 1;
    }
    // Only the low byte counts: 255 is full, while 256 has a low byte of 0 and goes to the opacity
    // kernels.
    bool full = (opacity & 0xFF) == 0xFF;
    for (int32 row = 0; row < rows; ++row) {
        const uint32* s = reinterpret_cast<const uint32*>(source);
        uint32* t = reinterpret_cast<uint32*>(target);
        if (full && blend)
            kernels.blend(s, t, perRow);
        else if (full)
            std::memcpy(t, s, size_t(perRow) * 4);
        else if (blend)
            kernels.blendOpacity(s, t, perRow, opacity);
        else
            kernels.copyOpacity(s, t, perRow, opacity);
        // Strides are bytes, so they are added to the byte pointers and the pixel pointers are
        // made anew for each row.
        source += sourceStride;
        target += targetStride;
    }
}

} // namespace

void BlendPixelRows(bool blend, int32 opacity, const uint8* source, int32 sourceStride,
                    int32 sourceWidth, int32 sourceHeight, uint8* target, int32 targetStride,
                    int32 targetWidth, int32 targetHeight)
{
    // A partly opaque copy blends by source alpha too.
    static const RowKernels kernels = {BlendPixelSpan, BlendPixelSpanOpacity,
                                       BlendPixelSpanOpacity};
    walkPixelRows(kernels, blend, opacity, source, sourceStride, sourceWidth, sourceHeight,
                  target, targetStride, targetWidth, targetHeight);
}

// Unlike in BlendPixelRows, the third kernel ignores source alpha. At partial opacity with blend
// off, a source pixel of alpha 0 still pulls the target toward it here, but leaves it unchanged
// there.
void BlendPixelRowsScalar(bool blend, int32 opacity, const uint8* source, int32 sourceStride,
                          int32 sourceWidth, int32 sourceHeight, uint8* target,
                          int32 targetStride, int32 targetWidth, int32 targetHeight)
{
    static const RowKernels kernels = {BlendPixelsScalar, BlendPixelsOpacityScalar,
                                       CopyPixelsOpacityScalar};
    walkPixelRows(kernels, blend, opacity, source, sourceStride, sourceWidth, sourceHeight,
                  target, targetStride, targetWidth, targetHeight);
}

// The product is 64 bits wide because index 70000 at step 65536 already exceeds 32 bits. A step of
// 0x8000 doubles the row: targets 0, 1, 2, 3 take sources 0, 0, 1, 1.
void ScaleRowNearest(const uint32* source, uint32* target, int32 count, uint32 step)
{
    for (int32 i = 0; i < count; ++i)
        target[i] = source[(uint64(uint32(i)) * step) >> 16];
}

void ScalePixelsNearest(const uint8* source, int32 sourceStride, int32 sourceWidth,
                        int32 sourceHeight, uint8* target, int32 targetStride,
                        int32 targetWidth, int32 targetHeight)
{
    // Keeping 16 bits of each size lets the shift by 16 below fit in 32 bits.
    uint32 width = uint16(sourceWidth);
    uint32 height = uint16(sourceHeight);
    if (width == 0 || height == 0 || targetWidth <= 0 || targetHeight <= 0 || !source ||
        !target)
        return;
    // Division rounds down, which keeps the last index inside the source. For 100 pixels spread to
    // 300 the step is 21845, and target 299 reads pixel 99.
    uint32 stepX = (width << 16) / uint32(targetWidth);
    uint32 stepY = (height << 16) / uint32(targetHeight);
    // The part of a source row not yet stepped over, in 1/65536 of a row.
    uint32 fraction = 0;
    for (int32 row = 0; row < targetHeight; ++row) {
        ScaleRowNearest(reinterpret_cast<const uint32*>(source),
                        reinterpret_cast<uint32*>(target), targetWidth, stepX);
        target += targetStride;
        uint32 sum = fraction + stepY;
        // Whole rows move the pointer and the remainder carries on. A stepY of 0x18000 reads
        // source rows 0, 1, 3, 4. The move after the last target row is not followed by a read.
        source += size_t(sum >> 16) * size_t(sourceStride);
        fraction = sum & 0xFFFF;
    }
}

// The steps are independent of elementSize, so elements can be gathered from or spread into wider
// records. A source step of 0 repeats one element.
void CopyStrided(const uint8* source, int32 sourceStep, uint8* target, int32 targetStep,
                 int32 count, int32 elementSize)
{
    // A negative size would turn into a huge size_t in the default case.
    if (elementSize <= 0)
        return;
    for (int32 i = 0; i < count; ++i) {
        // memcpy of a fixed 4, 2 or 1 bytes is a single integer move.
        switch (elementSize) {
        case 4: std::memcpy(target, source, 4); break;
        case 2: std::memcpy(target, source, 2); break;
        case 1: *target = *source; break;
        default: std::memcpy(target, source, size_t(elementSize)); break;
        }
        source += sourceStep;
        target += targetStep;
    }
}
