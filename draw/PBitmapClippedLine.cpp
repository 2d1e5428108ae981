// The fixed-point 1-pixel line of the draw lists: clipped in floating point, then stepped
// in 1/1024 pixels with Bresenham's error term.
#include "draw/PBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "draw/ColorBlend.h"

namespace {

constexpr int32 kOne = 1024;

int32 toFixed(float value)
{
    return int32(value * kOne);
}

// ceil(length / 1024) for a non-negative length.
int32 stepCount(int32 length)
{
    return ((length - 1) >> 10) + 1;
}

class FixedLineWriter {
public:
    FixedLineWriter(PBitmap& bitmap, int32 mode, uint32 color, int32 column, int32 row)
        : fBitmap(bitmap), fMode(mode), fColor(color), fColumn(column), fRow(row)
    {
        // The limit is the clip rectangle grown by half a pixel, which lets the line start
        // in the column (or row) before it; pixels are written only inside it, and inside
        // the bitmap whatever rounding the steps do.
        const PRect& clip = bitmap.clip;
        fFirstColumn = std::max(0, int32(std::ceil(clip.left - bitmap.x)));
        fEndColumn = std::min(bitmap.width, int32(std::ceil(clip.right - bitmap.x)));
        fFirstRow = std::max(0, int32(std::ceil(clip.top - bitmap.y)));
        fEndRow = std::min(bitmap.height, int32(std::ceil(clip.bottom - bitmap.y)));
    }

    void Plot()
    {
        if (fColumn < fFirstColumn || fColumn >= fEndColumn || fRow < fFirstRow ||
            fRow >= fEndRow)
            return;
        uint32& pixel = PBitmap::Pixels(fBitmap.pixels)[size_t(fColumn) +
                                                        size_t(fRow) * size_t(fBitmap.width)];
        pixel = fMode == 0 ? fColor : BlendColors(pixel, fColor);
    }

    void Step(int32 dx, int32 dy)
    {
        fColumn += dx;
        fRow += dy;
        Plot();
    }

private:
    PBitmap& fBitmap; // not owned
    int32 fMode;
    uint32 fColor;
    int32 fColumn;
    int32 fRow;
    int32 fFirstColumn, fEndColumn, fFirstRow, fEndRow;
};

} // namespace

void PBitmap::DrawLineClipped(const PRect& limitRect, PPoint start, PPoint end, int32 mode,
                              uint32 color)
{
    if ((mode != 0 && mode != 1) || !pixels || bytesPerPixel != 4)
        return;
    if (std::isnan(start.x) || std::isnan(start.y) || std::isnan(end.x) || std::isnan(end.y))
        return;
    PRect limit(std::max({limitRect.left - 0.5f, x, clip.left - 0.5f}),
                std::max({limitRect.top - 0.5f, y, clip.top - 0.5f}),
                std::min({limitRect.right + 0.5f, x + float(width), clip.right + 0.5f}),
                std::min({limitRect.bottom + 0.5f, y + float(height), clip.bottom + 0.5f}));
    if (!limit.IsValid())
        return;
    limit.right -= 1;
    limit.bottom -= 1;
    if (!limit.ClipSegment(start, end))
        return;

    int32 sx = toFixed(start.x), sy = toFixed(start.y);
    int32 ex = toFixed(end.x), ey = toFixed(end.y);
    if (ex < sx) {
        std::swap(sx, ex);
        std::swap(sy, ey);
    }
    int32 dx = ex - sx;
    int32 dy = ey - sy;
    FixedLineWriter writer(*this, mode, color, (sx - toFixed(x)) >> 10, (sy - toFixed(y)) >> 10);
    writer.Plot();

    int32 down = dy > 0 ? 1 : -1;
    if (dx == 0 || dy == 0 || std::abs(dy) == dx) {
        int32 steps = stepCount(std::max(dx, std::abs(dy)));
        for (int32 i = 0; i < steps; ++i)
            writer.Step(dx != 0 ? 1 : 0, dy != 0 ? down : 0);
        return;
    }
    // One table row per octant pair: the major axis steps every time, the minor one when
    // the error says so. 64-bit error terms: the deltas are in 1/1024 pixels.
    int64 k, whenNegative, whenPositive;
    int32 steps, negativeDx, negativeDy, positiveDx, positiveDy;
    int64 ddx = dx, ddy = dy;
    if (dy > dx) {
        steps = stepCount(dy);
        k = ddy - 2 * ddx;
        negativeDx = 1, negativeDy = 1, whenNegative = 2 * ddy - 2 * ddx;
        positiveDx = 0, positiveDy = 1, whenPositive = -2 * ddx;
    } else if (dy > 0) {
        steps = stepCount(dx);
        k = 2 * ddy - ddx;
        negativeDx = 1, negativeDy = 0, whenNegative = 2 * ddy;
        positiveDx = 1, positiveDy = 1, whenPositive = 2 * ddy - 2 * ddx;
    } else if (dy > -dx) {
        steps = stepCount(dx);
        k = ddx + 2 * ddy;
        negativeDx = 1, negativeDy = -1, whenNegative = 2 * ddx + 2 * ddy;
        positiveDx = 1, positiveDy = 0, whenPositive = 2 * ddy;
    } else {
        steps = stepCount(-dy);
        k = ddy + 2 * ddx;
        negativeDx = 0, negativeDy = -1, whenNegative = 2 * ddx;
        positiveDx = 1, positiveDy = -1, whenPositive = 2 * ddx + 2 * ddy;
    }
    for (int32 i = 0; i < steps; ++i) {
        if (k < 0) {
            writer.Step(negativeDx, negativeDy);
            k += whenNegative;
        } else {
            writer.Step(positiveDx, positiveDy);
            k += whenPositive;
        }
    }
}
