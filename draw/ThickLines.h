// Distance-based anti-aliased lines: every pixel takes its coverage from its distance to the
// nearest segment, so joints of a polyline never darken where segments overlap.
#pragma once

#include "core/TArray.h"
#include "core/Types.h"

class PBitmap;

// From (x0, y0) to (x1, y1) in the bitmap's pixel columns and rows.
struct LineSegment {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
};

// A pixel nearer than halfWidth - 0.5 gets the colour, one nearer than halfWidth + 0.5 the
// colour with alpha (halfWidth + 0.5 - distance) x 255, others are untouched. Pixels are
// plotted in the given mode (0 stores, 1 blends), only inside the clip rectangle.
void DrawThickPolyline(PBitmap& bitmap, const TArray<LineSegment>& segments, float halfWidth,
                       uint32 color, int32 mode);
// The same for a graph: segments sorted by x, each column measured against the segments
// around the one under it only.
void DrawThickGraphLine(PBitmap& bitmap, const TArray<LineSegment>& segments, float halfWidth,
                        uint32 color, int32 mode);
