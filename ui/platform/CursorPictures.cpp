// The drawn cursor pictures: each is a few filled shapes (thick strokes, rings and a
// triangle) tested at every pixel centre, then ringed with a black outline so that it
// shows on light and dark backgrounds alike.
#include "ui/platform/CursorPictures.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32 kSize = CursorPicture::kSize;

// A stroke from (x0, y0) to (x1, y1) with round ends of the radius; a ring when inner is
// above 0 (a disc: x0 == x1, y0 == y1); or a triangle through three points.
struct Shape {
    enum Kind { Stroke, Triangle } kind;
    float x0, y0, x1, y1, x2, y2;
    float radius;
    float inner;
    uint32 color;
};

Shape stroke(float x0, float y0, float x1, float y1, float radius, uint32 color)
{
    return {Shape::Stroke, x0, y0, x1, y1, 0, 0, radius, 0, color};
}

Shape ring(float x, float y, float radius, float inner, uint32 color)
{
    return {Shape::Stroke, x, y, x, y, 0, 0, radius, inner, color};
}

Shape triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32 color)
{
    return {Shape::Triangle, x0, y0, x1, y1, x2, y2, 0, 0, color};
}

float distanceToSegment(float px, float py, const Shape& s)
{
    const float dx = s.x1 - s.x0;
    const float dy = s.y1 - s.y0;
    const float length = dx * dx + dy * dy;
    float t = length > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / length : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

float side(float px, float py, float ax, float ay, float bx, float by)
{
    return (px - bx) * (ay - by) - (ax - bx) * (py - by);
}

bool covers(const Shape& s, float px, float py)
{
    if (s.kind == Shape::Triangle) {
        const float a = side(px, py, s.x0, s.y0, s.x1, s.y1);
        const float b = side(px, py, s.x1, s.y1, s.x2, s.y2);
        const float c = side(px, py, s.x2, s.y2, s.x0, s.y0);
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    }
    const float distance = distanceToSegment(px, py, s);
    return distance <= s.radius && distance >= s.inner;
}

void paint(const std::vector<Shape>& shapes, CursorPicture& picture)
{
    for (int32 y = 0; y < kSize; ++y) {
        for (int32 x = 0; x < kSize; ++x) {
            uint32 color = 0;
            for (const Shape& shape : shapes) {
                if (covers(shape, float(x) + 0.5f, float(y) + 0.5f))
                    color = shape.color;
            }
            picture.pixels[y * kSize + x] = color;
        }
    }
    std::vector<uint32> painted(picture.pixels, picture.pixels + kSize * kSize);
    for (int32 y = 0; y < kSize; ++y) {
        for (int32 x = 0; x < kSize; ++x) {
            if (painted[size_t(y * kSize + x)] != 0)
                continue;
            bool beside = false;
            for (int32 ny = std::max(0, y - 1); ny <= std::min(kSize - 1, y + 1); ++ny) {
                for (int32 nx = std::max(0, x - 1); nx <= std::min(kSize - 1, x + 1); ++nx)
                    beside = beside || painted[size_t(ny * kSize + nx)] != 0;
            }
            if (beside)
                picture.pixels[y * kSize + x] = 0xFF000000;
        }
    }
}

} // namespace

bool DrawCursorPicture(int32 kind, CursorPicture& picture)
{
    std::vector<Shape> shapes;
    switch (kind) {
        case 4: // pencil, writing with its point at the bottom left
            shapes = {stroke(7, 25, 27, 5, 3.5f, 0xFFF2C230), stroke(25, 7, 28.5f, 3.5f, 3.5f,
                          0xFFE07A8A),
                triangle(0.2f, 31.8f, 3.5f, 23, 9, 28.5f, 0xFFE9C896),
                stroke(0.5f, 31.5f, 2, 30, 1.2f, 0xFF404040)};
            picture.hotX = 0;
            picture.hotY = 30;
            break;
        case 7: // eraser, rubbing with its lower left corner
            shapes = {stroke(11, 21, 23, 9, 5, 0xFFF0A0B4), stroke(11, 21, 14, 18, 5,
                                                                0xFF5078D0)};
            picture.hotX = 8;
            picture.hotY = 24;
            break;
        case 9: // scissors, cutting where the blades cross
            shapes = {stroke(11, 21, 21, 1, 1.6f, 0xFFC8C8D0), stroke(21, 21, 11, 1, 1.6f,
                                                                    0xFFC8C8D0),
                ring(9, 25, 4.5f, 2, 0xFFD03030), ring(23, 25, 4.5f, 2, 0xFFD03030)};
            picture.hotX = 16;
            picture.hotY = 8;
            break;
        case 10: // glue tube, gluing at the tip of its nozzle
            shapes = {stroke(4, 4, 9, 9, 1.8f, 0xFF909090), stroke(11, 11, 25, 25, 5.5f,
                                                          0xFFF4F4F4),
                stroke(16, 16, 20, 20, 5.5f, 0xFF3070E0)};
            picture.hotX = 4;
            picture.hotY = 4;
            break;
        case 11: // play triangle, centred on its hot spot
            shapes = {triangle(9, 5, 9, 27, 28, 16, 0xFF30C040)};
            picture.hotX = 16;
            picture.hotY = 16;
            break;
        default:
            return false;
    }
    paint(shapes, picture);
    return true;
}
