// Waveform icons: the oscillator shapes ('!sin', '!sqr', ...) as 2-pixel lines, one and a
// half times as wide as they are high.
#include <cmath>

#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/ThickLines.h"

namespace {

// Division rounding towards minus infinity, as the shapes' grid needs for tiny sizes.
int32 floorDivide(int32 value, int32 divisor)
{
    const int32 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

struct WaveGrid {
    float h;      // half the height between the top and bottom lines
    float q;      // a quarter of the width between the edges
    float middle; // y of the middle line
    float bottom; // y of the bottom line
    float centre; // x of the middle column
    float right;  // x of the right edge
};

void add(TArray<LineSegment>& segments, float x0, float y0, float x1, float y1)
{
    segments.Add(LineSegment{x0, y0, x1, y1});
}

// y of a sampled shape at column x; false for codes that are not sampled.
bool sampledY(uint32 code, const WaveGrid& grid, float x, float* y)
{
    const double s = std::sin(2 * M_PI * x / grid.right);
    const double h = grid.h;
    const double ym = grid.middle;
    switch (code) {
        case '!sin':
            *y = float(ym - h * s);
            return true;
        case '!si2':
            *y = float(ym - h * (s < 0 ? -s * s : s * s));
            return true;
        case '!si3':
            *y = float(ym - h * s * s * s);
            return true;
        case '!siR':
            *y = float(ym - h * (s < 0 ? -std::sqrt(-s) : std::sqrt(s)));
            return true;
        case '!rnd':
            *y = float(ym + (ym / 2) * (std::sin(2 * M_PI * x / grid.right + 3) +
                                        std::sin(4.6 * M_PI * x / grid.right + 2)));
            return true;
        default:
            return false;
    }
}

void addShape(TArray<LineSegment>& segments, uint32 code, const WaveGrid& grid)
{
    const float top = 1;
    const float left = 1;
    const float ym = grid.middle;
    const float yb = grid.bottom;
    const float xm = grid.centre;
    const float xr = grid.right;
    switch (code) {
        case '!sqr':
            add(segments, left, top, left, ym);
            add(segments, left, top, xm, top);
            add(segments, xm, top, xm, yb);
            add(segments, xm, yb, xr, yb);
            add(segments, xr, yb, xr, ym);
            return;
        case '!sad':
            add(segments, left, top, xr, yb);
            add(segments, left, top, left, ym);
            add(segments, xr, ym, xr, yb);
            return;
        case '!sau':
            add(segments, left, yb, xr, top);
            add(segments, left, yb, left, ym);
            add(segments, xr, ym, xr, top);
            return;
        case '!tri':
            add(segments, left, ym, grid.q, top);
            add(segments, grid.q, top, 3 * grid.q, yb);
            add(segments, 3 * grid.q, yb, xr, ym);
            return;
        default:
            break;
    }
    float previous = ym;
    float y = 0;
    for (float x = 2; x <= xr && sampledY(code, grid, x, &y); ++x) {
        add(segments, x - 1, previous, x, y);
        previous = y;
    }
}

} // namespace

std::unique_ptr<PBitmap> DrawWaveformIcon(uint32 code, int width, int height, uint32 color)
{
    const int32 fullWidth = std::max(width + width / 2, 0);
    const int32 fullHeight = std::max(height, 0);
    auto bitmap = std::make_unique<PBitmap>(PRect(0, 0, float(fullWidth), float(fullHeight)), 4);
    const int32 h = floorDivide(fullHeight - 2, 2);
    const int32 q = floorDivide(fullWidth - 2, 4);
    const WaveGrid grid{float(h), float(q), float(h + 1), float(2 * h + 1), float(2 * q + 1),
                        float(4 * q + 1)};
    TArray<LineSegment> segments;
    addShape(segments, code, grid);
    if (segments.Count() > 0)
        DrawThickPolyline(*bitmap, segments, 1.0f, color, 0);
    return bitmap;
}
