// PRect: a rectangle of pixels covering columns [left, right) and rows [top, bottom).
// The empty rectangle (0, 0, -1, -1) is the "no result" of every operation; layout and
// clipping rely on the exact edge conventions below.
#pragma once

#include "core/Types.h"
#include "core/PPoint.h"

class PRect {
public:
    float left = 0;
    float top = 0;
    float right = -1;
    float bottom = -1;

    PRect() = default;
    PRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    explicit PRect(const PPoint& point)
        : left(point.x), top(point.y), right(point.x), bottom(point.y) {}
    // Normalised so that left <= right and top <= bottom.
    static PRect FromPoints(const PPoint& a, const PPoint& b);

    PRect& operator=(const PPoint& point);
    // Any two invalid rectangles are equal; an invalid one never equals a valid one.
    bool operator==(const PRect& other) const;
    bool operator!=(const PRect& other) const { return !(*this == other); }

    bool IsValid() const { return right >= left && bottom >= top; }
    bool IsNonEmpty() const { return right > left && bottom > top; }
    bool Contains(const PPoint& point) const;
    bool ContainsY(float y) const { return top <= y && y < bottom; }
    float DistanceTo(const PPoint& point) const;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    int32 IntegerWidth() const { return int32(right - left); }
    int32 IntegerHeight() const { return int32(bottom - top); }
    PPoint Size() const { return PPoint(Width(), Height()); }
    int32 Area() const;

    PPoint LeftTop() const { return PPoint(left, top); }
    PPoint RightTop() const { return PPoint(right, top); }
    PPoint LeftBottom() const { return PPoint(left, bottom); }
    PPoint RightBottom() const { return PPoint(right, bottom); }
    PPoint CenterTop() const;
    PPoint CenterBottom() const;
    PPoint LeftCenter() const;
    PPoint RightCenter() const;
    PPoint Center() const;

    PRect LeftStrip(float w) const { return PRect(left, top, left + w, bottom); }
    PRect RightStrip(float w) const { return PRect(right - w, top, right, bottom); }
    PRect TopStrip(float h) const { return PRect(left, top, right, top + h); }
    PRect BottomStrip(float h) const { return PRect(left, bottom - h, right, bottom); }
    // The two halves tile the rectangle at the floored middle row.
    PRect TopHalf() const;
    PRect BottomHalf() const;
    PRect WithLeft(float v) const { return PRect(v, top, right, bottom); }
    PRect WithTop(float v) const { return PRect(left, v, right, bottom); }
    PRect WithRight(float v) const { return PRect(left, top, v, bottom); }
    PRect WithBottom(float v) const { return PRect(left, top, right, v); }

    // The setting forms change this rectangle and return it.
    PRect& OffsetBy(const PPoint& delta) { return OffsetBy(delta.x, delta.y); }
    PRect& OffsetBy(float dx, float dy);
    PRect OffsetByCopy(const PPoint& delta) const;
    PRect& MoveTo(const PPoint& point) { return MoveTo(point.x, point.y); }
    PRect& MoveTo(float x, float y);
    PRect& MoveLeftEdgeBy(float d);
    PRect& MoveRightEdgeBy(float d);
    PRect& InsetBy(float dx, float dy);
    PRect& InsetBy(const PPoint& delta) { return InsetBy(delta.x, delta.y); }
    PRect InsetByCopy(float dx, float dy) const;
    PRect& Normalize();
    // Only a valid rectangle is rounded: left and top down, right and bottom up.
    PRect& RoundOut();
    PRect& ScaleAroundCenter(float factor);
    PRect& CenterIn(const PRect& outer);
    PRect& FitInside(const PRect& outer);
    PRect& MoveInside(const PRect& outer);
    // limits = (minimum width, maximum width, minimum height, maximum height).
    PRect& ConstrainSize(const PRect& limits);
    // Right and bottom are included here.
    PPoint ClampPoint(PPoint& point) const;

    // Empty when either rectangle is invalid.
    PRect Union(const PRect& other) const;
    PRect UnionWithPoint(const PPoint& point) const;
    // Empty unless the two overlap strictly; touching edges do not overlap.
    PRect Intersection(const PRect& other) const;

    // Clips the segment to this rectangle (closed on all sides), moving the points in
    // place; false when nothing of it lies inside (the points are then unspecified).
    bool ClipSegment(PPoint& start, PPoint& end) const;
};
