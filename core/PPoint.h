// PPoint: a point in pixels (x to the right, y downwards), the coordinate value of every
// layout, hit test and drawing call. A plain value of two floats.
#pragma once

class PPoint {
public:
    float x = 0;
    float y = 0;

    PPoint() = default;
    PPoint(float px, float py) : x(px), y(py) {}

    PPoint operator+(const PPoint& other) const { return PPoint(x + other.x, y + other.y); }
    PPoint operator-(const PPoint& other) const { return PPoint(x - other.x, y - other.y); }
    PPoint& operator+=(const PPoint& other);
    PPoint& operator-=(const PPoint& other);
    bool operator==(const PPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const PPoint& other) const { return !(*this == other); }

    // (floor(x * factor), floor(y * factor))
    PPoint Scaled(float factor) const;
    // Floors both coordinates in place.
    PPoint& Floor();
    // Halves round upward: (-0.5, 0.49) gives (0, 0).
    PPoint Rounded() const;
    float DistanceTo(const PPoint& other) const;
    // Distance to the segment (x0, y0)-(x1, y1); the closest point goes to each output
    // that is not null.
    float DistanceToSegment(float x0, float y0, float x1, float y1, float* closestX,
                            float* closestY) const;
};

float DistanceToSegment(float x0, float y0, float x1, float y1, float px, float py,
                        float* closestX, float* closestY);
float DistanceToSegment(const PPoint& a, const PPoint& b, const PPoint& p, PPoint& closest);
