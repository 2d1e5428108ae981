// PPoint arithmetic and the point-to-segment distance shared by hit tests.
#include "core/PPoint.h"

#include <cmath>

PPoint& PPoint::operator+=(const PPoint& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

PPoint& PPoint::operator-=(const PPoint& other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

PPoint PPoint::Scaled(float factor) const
{
    return PPoint(std::floor(x * factor), std::floor(y * factor));
}

PPoint& PPoint::Floor()
{
    x = std::floor(x);
    y = std::floor(y);
    return *this;
}

PPoint PPoint::Rounded() const
{
    return PPoint(std::floor(x + 0.5f), std::floor(y + 0.5f));
}

float PPoint::DistanceTo(const PPoint& other) const
{
    float dx = other.x - x;
    float dy = other.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

float PPoint::DistanceToSegment(float x0, float y0, float x1, float y1, float* closestX,
                                float* closestY) const
{
    return ::DistanceToSegment(x0, y0, x1, y1, x, y, closestX, closestY);
}

float DistanceToSegment(float x0, float y0, float x1, float y1, float px, float py,
                        float* closestX, float* closestY)
{
    float dx = x1 - x0;
    float dy = y1 - y0;
    float lengthSquared = dx * dx + dy * dy;
    float cx = x0;
    float cy = y0;
    if (lengthSquared != 0) {
        float t = ((px - x0) * dx + (py - y0) * dy) / lengthSquared;
        if (t > 1) {
            cx = x1;
            cy = y1;
        } else if (t >= 0) {
            cx = x0 + t * dx;
            cy = y0 + t * dy;
        }
    }
    if (closestX)
        *closestX = cx;
    if (closestY)
        *closestY = cy;
    float ex = px - cx;
    float ey = py - cy;
    return std::sqrt(ex * ex + ey * ey);
}

float DistanceToSegment(const PPoint& a, const PPoint& b, const PPoint& p, PPoint& closest)
{
    return DistanceToSegment(a.x, a.y, b.x, b.y, p.x, p.y, &closest.x, &closest.y);
}
