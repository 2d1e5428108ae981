// PRect measures, reshaping and set operations.
#include "core/PRect.h"

#include <algorithm>
#include <cmath>

PRect PRect::FromPoints(const PPoint& a, const PPoint& b)
{
    return PRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                 std::max(a.y, b.y));
}

PRect& PRect::operator=(const PPoint& point)
{
    *this = PRect(point);
    return *this;
}

bool PRect::operator==(const PRect& other) const
{
    if (!IsValid())
        return !other.IsValid();
    return other.IsValid() && left == other.left && top == other.top &&
           right == other.right && bottom == other.bottom;
}

bool PRect::Contains(const PPoint& point) const
{
    return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}

float PRect::DistanceTo(const PPoint& point) const
{
    if (Contains(point))
        return 0;
    float dx = 0;
    if (point.x < left)
        dx = left - point.x;
    else if (point.x > right)
        dx = point.x - right;
    float dy = 0;
    if (point.y < top)
        dy = top - point.y;
    else if (point.y > bottom)
        dy = point.y - bottom;
    return std::sqrt(dx * dx + dy * dy);
}

int32 PRect::Area() const
{
    return int32(double(std::ceil(Height())) * double(std::ceil(Width())));
}

PPoint PRect::CenterTop() const
{
    return PPoint(std::floor((left + right) * 0.5f), top);
}

PPoint PRect::CenterBottom() const
{
    return PPoint(std::floor((left + right) * 0.5f), bottom);
}

PPoint PRect::LeftCenter() const
{
    return PPoint(left, std::floor((top + bottom) * 0.5f));
}

PPoint PRect::RightCenter() const
{
    return PPoint(right, std::floor((top + bottom) * 0.5f));
}

PPoint PRect::Center() const
{
    return PPoint(std::floor((left + right) * 0.5f), std::floor((top + bottom) * 0.5f));
}

PRect PRect::TopHalf() const
{
    return PRect(left, top, right, std::floor((top + bottom) * 0.5f));
}

PRect PRect::BottomHalf() const
{
    return PRect(left, std::floor((top + bottom) * 0.5f), right, bottom);
}

PRect& PRect::OffsetBy(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
}

PRect PRect::OffsetByCopy(const PPoint& delta) const
{
    PRect moved = *this;
    return moved.OffsetBy(delta);
}

PRect& PRect::MoveTo(float x, float y)
{
    return OffsetBy(x - left, y - top);
}

PRect& PRect::MoveLeftEdgeBy(float d)
{
    left += d;
    return *this;
}

PRect& PRect::MoveRightEdgeBy(float d)
{
    right += d;
    return *this;
}

PRect& PRect::InsetBy(float dx, float dy)
{
    left += dx;
    top += dy;
    right -= dx;
    bottom -= dy;
    return *this;
}

PRect PRect::InsetByCopy(float dx, float dy) const
{
    PRect inset = *this;
    return inset.InsetBy(dx, dy);
}

PRect& PRect::Normalize()
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return *this;
}

PRect& PRect::RoundOut()
{
    if (IsValid()) {
        left = std::floor(left);
        top = std::floor(top);
        right = std::ceil(right);
        bottom = std::ceil(bottom);
    }
    return *this;
}

PRect& PRect::ScaleAroundCenter(float factor)
{
    float cx = (left + right) * 0.5f;
    float cy = (top + bottom) * 0.5f;
    left = (left - cx) * factor + cx;
    right = (right - cx) * factor + cx;
    top = (top - cy) * factor + cy;
    bottom = (bottom - cy) * factor + cy;
    return *this;
}

PRect& PRect::CenterIn(const PRect& outer)
{
    float w = Width();
    float h = Height();
    left = std::floor((outer.Width() - w) * 0.5f) + outer.left;
    top = std::floor((outer.Height() - h) * 0.5f) + outer.top;
    right = left + w;
    bottom = top + h;
    return *this;
}

PRect& PRect::FitInside(const PRect& outer)
{
    CenterIn(outer);
    float w = Width();
    float h = Height();
    // A rectangle without area has no proportions to keep: scaling it would only
    // produce infinities, so it stays centred at its own size.
    if (w <= 0 || h <= 0)
        return *this;
    float factor = w / h > outer.Width() / outer.Height() ? outer.Width() / w
                                                          : outer.Height() / h;
    return ScaleAroundCenter(factor);
}

PRect& PRect::MoveInside(const PRect& outer)
{
    if (right > outer.right)
        OffsetBy(outer.right - right, 0);
    if (left < outer.left)
        OffsetBy(outer.left - left, 0);
    if (bottom > outer.bottom)
        OffsetBy(0, outer.bottom - bottom);
    if (top < outer.top)
        OffsetBy(0, outer.top - top);
    return *this;
}

PRect& PRect::ConstrainSize(const PRect& limits)
{
    if (!IsValid())
        return *this;
    float minWidth = limits.left;
    float maxWidth = limits.top;
    float minHeight = limits.right;
    float maxHeight = limits.bottom;
    if (Width() < minWidth)
        right = left + minWidth;
    if (Height() < minHeight)
        bottom = top + minHeight;
    if (Width() > maxWidth)
        right = left + maxWidth;
    if (Height() > maxHeight)
        bottom = top + maxHeight;
    return *this;
}

PPoint PRect::ClampPoint(PPoint& point) const
{
    point.x = std::min(std::max(point.x, left), right);
    point.y = std::min(std::max(point.y, top), bottom);
    return point;
}

PRect PRect::Union(const PRect& other) const
{
    if (!IsValid() || !other.IsValid())
        return PRect();
    return PRect(std::min(left, other.left), std::min(top, other.top),
                 std::max(right, other.right), std::max(bottom, other.bottom));
}

PRect PRect::UnionWithPoint(const PPoint& point) const
{
    if (!IsValid())
        return PRect(point);
    return PRect(std::min(left, point.x), std::min(top, point.y), std::max(right, point.x),
                 std::max(bottom, point.y));
}

PRect PRect::Intersection(const PRect& other) const
{
    if (!IsValid() || !other.IsValid())
        return PRect();
    if (!(right > other.left && left < other.right && top < other.bottom &&
          bottom > other.top))
        return PRect();
    return PRect(std::max(left, other.left), std::max(top, other.top),
                 std::min(right, other.right), std::min(bottom, other.bottom));
}
