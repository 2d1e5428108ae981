// Thick lines by distance: one pass over the pixels, each written once.
#include "draw/ThickLines.h"

#include <algorithm>

#include "draw/PBitmap.h"
#include "core/PPoint.h"

namespace {

// Every pixel's distance to the nearest segment sets how strongly it is drawn. DrawThickPolyline
// measures all segments, while DrawThickGraphLine walks along segments sorted by x and measures at
// most three per column. Both hand that one distance to plotByDistance, and this starting value
// lies so far out that nothing is plotted when no segment is measured.
constexpr float kFarAway = 1000000.0f;

float distanceTo(const LineSegment& segment, float x, float y)
{
    return DistanceToSegment(segment.x0, segment.y0, segment.x1, segment.y1, x, y, nullptr,
                             nullptr);
}

void plotByDistance(PBitmap& bitmap, int32 column, int32 row, float distance, float halfWidth,
                    uint32 color, int32 mode)
{
    // Segments and distances use the bitmap's own columns and rows; PlotPixel takes positions
    // offset by the bitmap's x and y.
    if (distance < halfWidth - 0.5f) {
        bitmap.PlotPixel(bitmap.x + float(column), bitmap.y + float(row), mode, color);
    } else if (distance < halfWidth + 0.5f) {
        // With halfWidth 1, distance 1 gives 0.5 x 255, cut to 127. The cap keeps a rounded-up
        // product from spilling out of the alpha byte.
        const uint32 alpha = std::min(uint32((halfWidth + 0.5f - distance) * 255.0f), 255u);
        bitmap.PlotPixel(bitmap.x + float(column), bitmap.y + float(row), mode,
                         (color & 0x00FFFFFF) | alpha << 24);
    }
}

} // namespace

void DrawThickPolyline(PBitmap& bitmap, const TArray<LineSegment>& segments, float halfWidth,
                       uint32 color, int32 mode)
{
    for (int32 row = 0; row < bitmap.height; ++row) {
        for (int32 column = 0; column < bitmap.width; ++column) {
            float nearest = kFarAway;
            for (const LineSegment& segment : segments)
                nearest = std::min(nearest, distanceTo(segment, float(column), float(row)));
            plotByDistance(bitmap, column, row, nearest, halfWidth, color, mode);
        }
    }
}

void DrawThickGraphLine(PBitmap& bitmap, const TArray<LineSegment>& segments, float halfWidth,
                        uint32 color, int32 mode)
{
    const int32 count = segments.Count();
    int32 index = 0;
    for (int32 column = 0; column < bitmap.width; ++column) {
        // The index only moves forward, since columns rise and segments are sorted. With segments
        // ending at x 10, 20 and 30, column 15 gives index 1 and measures 0 to 2.
        while (index + 1 < count && float(column) > segments[index].x1)
            ++index;
        const int32 first = std::max(index - 1, 0);
        // An empty list gives last = -1, so the loop below never runs.
        const int32 last = std::min(index + 1, count - 1);
        for (int32 row = 0; row < bitmap.height; ++row) {
            float nearest = kFarAway;
            for (int32 i = first; i <= last; ++i)
                nearest = std::min(nearest, distanceTo(segments[i], float(column), float(row)));
            plotByDistance(bitmap, column, row, nearest, halfWidth, color, mode);
        }
    }
}
