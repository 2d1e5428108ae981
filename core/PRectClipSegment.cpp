// Clipping a segment to a rectangle closed on all sides, in floating point, before it is
// stepped in fixed point.
#include "core/PRect.h"

#include <algorithm>
#include <cmath>

namespace {

// Deltas this small count as zero, so nearly axis-parallel segments clip as axis-parallel.
constexpr float kNegligible = 1.0f / 4096;

bool containsClosed(const PRect& r, const PPoint& p)
{
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// The parameters at which the line start + t * (dx, dy) meets the four edge lines.
void edgeParameters(const PRect& r, const PPoint& start, float dx, float dy, float t[4])
{
    t[0] = (r.left - start.x) / dx;
    t[1] = (r.right - start.x) / dx;
    t[2] = (r.top - start.y) / dy;
    t[3] = (r.bottom - start.y) / dy;
}

PPoint along(const PPoint& start, float dx, float dy, float t)
{
    return PPoint(start.x + t * dx, start.y + t * dy);
}

// Clips an axis-parallel run: `fixed` is the coordinate that does not change.
bool clipParallel(float fixed, float fixedLow, float fixedHigh, float& a, float& b,
                  float low, float high)
{
    if (fixed < fixedLow || fixed > fixedHigh)
        return false;
    if ((a < low && b < low) || (a > high && b > high))
        return false;
    a = std::clamp(a, low, high);
    b = std::clamp(b, low, high);
    return true;
}

} // namespace

bool PRect::ClipSegment(PPoint& start, PPoint& end) const
{
    float dx = end.x - start.x;
    float dy = end.y - start.y;
    bool movesX = std::fabs(dx) > kNegligible;
    bool movesY = std::fabs(dy) > kNegligible;

    if (!movesX && !movesY) {
        if (!containsClosed(*this, start))
            return false;
        end = start;
        return true;
    }
    if (!movesY) {
        if (!clipParallel(start.y, top, bottom, start.x, end.x, left, right))
            return false;
        end.y = start.y;
        return true;
    }
    if (!movesX) {
        if (!clipParallel(start.x, left, right, start.y, end.y, top, bottom))
            return false;
        end.x = start.x;
        return true;
    }

    float t[4];
    edgeParameters(*this, start, dx, dy, t);
    if (containsClosed(*this, start)) {
        if (containsClosed(*this, end))
            return true;
        float exit = 1;
        for (float edge : t) {
            if (edge > 0 && edge < 1)
                exit = std::min(exit, edge);
        }
        end = along(start, dx, dy, exit);
        return true;
    }

    if (!containsClosed(*this, end)) {
        // Both ends outside: the segment leaves the rectangle at its last crossing that
        // lies on the rectangle's boundary.
        float exit = -1;
        for (int i = 0; i < 4; ++i) {
            if (t[i] < 0 || t[i] > 1)
                continue;
            PPoint crossing = along(start, dx, dy, t[i]);
            bool onBoundary = i < 2 ? (crossing.y >= top && crossing.y <= bottom)
                                    : (crossing.x >= left && crossing.x <= right);
            if (onBoundary)
                exit = std::max(exit, t[i]);
        }
        if (exit < 0)
            return false;
        end = along(start, dx, dy, exit);
    }

    float ndx = end.x - start.x;
    float ndy = end.y - start.y;
    edgeParameters(*this, start, ndx, ndy, t);
    float entry = 0;
    for (float edge : t) {
        if (edge >= 0 && edge < 1)
            entry = std::max(entry, edge);
    }
    start = along(start, ndx, ndy, entry);
    return true;
}
