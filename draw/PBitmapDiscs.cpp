// Anti-aliased discs, rings and disc-shaped alpha masks, corner discs that continue a
// gradient, and shaded balls.
#include "draw/PBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

uint32 withAlpha(uint32 color, uint32 alpha)
{
    return (color & 0x00FFFFFF) | ((alpha & 0xFF) << 24);
}

// The pixels a disc of this radius can touch, as whole columns and rows.
struct ScanBox {
    float left, top, right, bottom;
};

ScanBox scanBox(const PBitmap& target, bool limitToClip, float cx, float cy, float radius)
{
    ScanBox box = {std::max(cx - radius - 1, target.x), std::max(cy - radius - 1, target.y),
                   std::min(cx + radius + 1, target.x + float(target.width)),
                   std::min(cy + radius + 1, target.y + float(target.height))};
    if (limitToClip) {
        box.left = std::max(box.left, target.clip.left);
        box.top = std::max(box.top, target.clip.top);
        box.right = std::min(box.right, target.clip.right);
        box.bottom = std::min(box.bottom, target.clip.bottom);
    }
    return {std::floor(box.left), std::floor(box.top), std::floor(box.right),
            std::floor(box.bottom)};
}

// Calls visit(X, Y, distance of the pixel centre) for every pixel of the box.
float distance(float dx, float dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

template <typename Visit>
void scanDisc(const ScanBox& box, float cx, float cy, Visit visit)
{
    for (float y = box.top; y < box.bottom; y += 1)
        for (float x = box.left; x < box.right; x += 1)
            visit(x, y, distance(x + 0.5f - cx, y + 0.5f - cy));
}

uint32 rimCoverage(float d, float radius)
{
    if (d <= radius - 0.5f)
        return 255;
    return uint32(std::min(255, int32((radius + 0.5f - d) * 255)));
}

uint32 outerCoverage(float d, float radius)
{
    return 255 - uint32(std::min(255, int32((d - radius + 0.5f) * 255)));
}

void paint(PBitmap& target, float x, float y, int32 mode, uint32 color)
{
    PBitmap::FillRect(target, PRect(x, y, x + 1, y + 1), mode, color);
}

// The red, green and blue of a ring pixel at position t along a gradient.
uint32 gradientColor(float t, float start, uint32 color1, float end, uint32 color2)
{
    if (t < start)
        return color1;
    if (t > end)
        return color2;
    if (end <= start)
        return color1; // t is both ends at once
    uint32 color = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        float from = float((color1 >> shift) & 0xFF);
        float to = float((color2 >> shift) & 0xFF);
        color |= (uint32(from + (t - start) * (to - from) / (end - start)) & 0xFF) << shift;
    }
    return color;
}

float gradientPosition(int32 kind, float x, float y)
{
    switch (kind) {
    case 1: return y;
    case 2: return x;
    case 3: return x + y;
    default: return x - y;
    }
}

} // namespace

void PBitmap::FillDisc(PBitmap& target, bool limitToClip, float cx, float cy, float radius,
                       float ringWidth, uint32 color, int32 mode, int32 gradientKind,
                       float gradientStart, uint32 gradientColor1, float gradientEnd,
                       uint32 gradientColor2, bool clearHole)
{
    uint32 alpha = color >> 24;
    ScanBox box = scanBox(target, limitToClip, cx, cy, radius);
    if (ringWidth < 0) {
        scanDisc(box, cx, cy, [&](float x, float y, float d) {
            bool inside = d <= radius + 0.5f;
            uint32 c = rimCoverage(d, radius);
            if (mode == 0)
                paint(target, x, y, 0, inside ? withAlpha(color, c) : 0);
            else if (mode == 1 && inside)
                paint(target, x, y, 1,
                      withAlpha(color, d <= radius - 0.5f ? alpha : (alpha * c) >> 8));
            else if (mode != 1)
                paint(target, x, y, mode, inside ? c << 24 : 0);
        });
        return;
    }
    float hole = radius - ringWidth;
    scanDisc(box, cx, cy, [&](float x, float y, float d) {
        if (d > radius + 0.5f) {
            if (mode != 1)
                paint(target, x, y, 0, 0);
            return;
        }
        if (d < hole - 0.5f) {
            if (clearHole)
                paint(target, x, y, 0, 0);
            return;
        }
        uint32 coverage;
        if (d <= radius - 0.5f) {
            bool innerEdge = d < hole + 0.5f;
            coverage = innerEdge ? 255 - uint32(std::min(255, int32((hole + 0.5f - d) * 255)))
                                 : 255;
            // Storing would punch the partly covered inner edge through whatever the
            // hole shows.
            if (innerEdge && mode == 0 && !clearHole) {
                paint(target, x, y, 1, withAlpha(color, coverage));
                return;
            }
        } else {
            coverage = outerCoverage(d, radius);
        }
        uint32 pixel;
        if (gradientKind == 0) {
            pixel = withAlpha(color, (coverage * alpha) >> 8);
        } else if (gradientKind >= 1 && gradientKind <= 4) {
            float t = gradientPosition(gradientKind, x + 0.5f, y + 0.5f);
            uint32 rgb = gradientColor(t, gradientStart, gradientColor1, gradientEnd,
                                       gradientColor2);
            pixel = withAlpha(rgb, (coverage * (gradientColor1 >> 24)) >> 8);
        } else {
            pixel = withAlpha(color, coverage);
        }
        paint(target, x, y, mode, pixel);
    });
}

void PBitmap::FillCornerDisc(PBitmap& target, bool limitToClip, float cx, float cy,
                             float radius, int32 side)
{
    ScanBox box = scanBox(target, limitToClip, cx, cy, radius);
    float sampleX = side >= 0 ? cx : cx - 1;
    scanDisc(box, cx, cy, [&](float x, float y, float d) {
        if (d > radius + 0.5f)
            return;
        uint32 sample = target.PixelAt(PPoint(sampleX, y));
        paint(target, x, y, 1, withAlpha(sample, rimCoverage(d, radius)));
    });
}

namespace {

uint32 shadeChannels(uint32 color, float x, float y, float cx, float cy, float radius)
{
    float h = distance(x - (cx - 0.3f * radius), y - (cy - 0.3f * radius));
    uint32 shaded = 0;
    if (h <= radius) {
        float ratio = radius > 0 ? h / radius : 0;
        float s = std::clamp(1 / (ratio * 3 + 0.5f) - 0.3f, 0.0f, 1.0f);
        uint32 k = uint32(int32(s * 250)) & 0xFF;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32 c = (color >> shift) & 0xFF;
            shaded |= (((c * (256 - k) + k * 255) >> 8) & 0xFF) << shift;
        }
    } else {
        uint32 k = uint32(int32((h - radius) * 30)) & 0xFF;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32 c = (color >> shift) & 0xFF;
            shaded |= (((c * (256 - k)) >> 8) & 0xFF) << shift;
        }
    }
    return shaded;
}

} // namespace

void DrawShadedDisc(PBitmap& target, float cx, float cy, float radius, uint32 color,
                    bool shaded)
{
    for (float y = cy - radius - 1; y < cy + radius + 1; y += 1) {
        for (float x = cx - radius - 1; x < cx + radius + 1; x += 1) {
            float d = distance(x - cx, y - cy);
            if (d > radius + 0.5f)
                continue;
            uint32 alpha = d <= radius - 0.5f ? 255 : outerCoverage(d, radius);
            uint32 rgb = shaded ? shadeChannels(color, x, y, cx, cy, radius) : color;
            float px = std::floor(x), py = std::floor(y);
            PBitmap::FillRect(target, PRect(px, py, px + 1, py + 1), 1, withAlpha(rgb, alpha));
        }
    }
}
