// One-row colour and alpha ramps, the alpha gradient built on them, the angular gradient
// and the OKLCH gradients.
#include "draw/PBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The 16.16 step across a span; a span whose ends share one whole pixel has no slope.
int32 spanStep(int32 from, int32 to, float x0, float x1)
{
    // The ends are truncated to whole pixels before subtracting. Alpha 0 to 255 from x 0 to 51
    // steps by 327680, or 5.0, so column 10 has 50.
    int32 length = int32(x1) - int32(x0);
    return length == 0 ? 0 : ((to - from) * 65536) / length;
}

// Adds or removes a single turn, which is enough for the result of atan2: -1 becomes about 5.283.
// Exactly one full turn is left as it is.
float wrapAngle(float a)
{
    if (a < 0)
        a += float(kTwoPi);
    else if (a > float(kTwoPi))
        a -= float(kTwoPi);
    return a;
}

// Clamps before converting, because a negative float has no defined unsigned value and one above
// 255 would spill into the next channel.
uint32 slopedChannel(uint32 color, int shift, float k, float slope)
{
    float value = float((color >> shift) & 0xFF) + k * slope;
    return uint32(std::clamp(value, 0.0f, 255.0f)) << shift;
}

// Every component changes linearly, hue included, with no shortcut around the circle: from 350 to
// 10 it runs down through 180. The length must not be 0.
ui_hcl_color hclStep(const ui_hcl_color& start, const ui_hcl_color& end, float length)
{
    return {(end.hue - start.hue) / length, (end.chroma - start.chroma) / length,
            (end.lightness - start.lightness) / length, (end.alpha - start.alpha) / length};
}

// Works from the start colour each time instead of adding steps up, so rounding errors do not
// accumulate along the gradient.
ui_hcl_color hclAt(const ui_hcl_color& start, const ui_hcl_color& step, float n)
{
    return {start.hue + step.hue * n, start.chroma + step.chroma * n,
            start.lightness + step.lightness * n, start.alpha + step.alpha * n};
}

} // namespace

void PBitmap::DrawColorSpan(float x0, float x1, float y, uint32 color0, uint32 color1)
{
    uint8* first = nullptr;
    PRect visible = VisibleRect(PRect(x0, y, x1, y + 1), &first);
    if (!visible.IsValid())
        return;
    // Columns hidden on the left still count, so the first visible pixel has the colour it would
    // have in the whole span.
    int32 clipped = int32(visible.left - x0);
    int32 value[3], step[3];
    for (int i = 0; i < 3; ++i) {
        int32 from = int32((color0 >> (16 - 8 * i)) & 0xFF);
        int32 to = int32((color1 >> (16 - 8 * i)) & 0xFF);
        step[i] = spanStep(from, to, x0, x1);
        value[i] = from * 65536 + step[i] * clipped;
    }
    uint32* pixels = Pixels(first);
    for (int32 column = 0; column < visible.IntegerWidth(); ++column) {
        // Pixels are overwritten as opaque; the alpha of both colours is ignored.
        uint32 color = 0xFF000000;
        for (int i = 0; i < 3; ++i) {
            color |= (uint32(value[i] >> 16) & 0xFF) << (16 - 8 * i);
            value[i] += step[i];
        }
        pixels[column] = color;
    }
}

void PBitmap::DrawAlphaSpan(float x0, float x1, float y, uint32 color, int32 alpha0,
                            int32 alpha1, int32 mode)
{
    uint8* first = nullptr;
    PRect visible = VisibleRect(PRect(x0, y, x1, y + 1), &first);
    if (!visible.IsValid())
        return;
    int32 step = spanStep(alpha0, alpha1, x0, x1);
    // Same start as in DrawColorSpan: the ramp belongs to the full span and is entered at the
    // first visible column.
    int32 accumulator = alpha0 * 65536 + step * int32(visible.left - x0);
    uint32* pixels = Pixels(first);
    for (int32 column = 0; column < visible.IntegerWidth(); ++column, accumulator += step) {
        uint32 a = uint32(accumulator >> 16) & 0xFF;
        if (mode == 1) {
            uint32 blended = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32 c = (color >> shift) & 0xFF;
                uint32 p = (pixels[column] >> shift) & 0xFF;
                // The weights add up to 256 while alpha stops at 255, so a trace of the old pixel
                // remains: 255 over 0 at full alpha gives 254. The result is made opaque.
                blended |= ((c * a + p * (256 - a)) >> 8) << shift;
            }
            pixels[column] = blended;
        } else {
            // Without blending, the ramp is written into the pixel's alpha byte and the old pixel
            // is lost.
            pixels[column] = (color & 0x00FFFFFF) | (a << 24);
        }
    }
}

PRect PBitmap::FillAlphaGradient(PBitmap& target, const PRect& rect, int32 mode, uint32 color,
                                 int32 alpha0, int32 alpha1)
{
    PRect visible = target.VisibleRect(rect);
    if (!visible.IsValid())
        return visible;
    // The rounded edges of the unclipped rectangle go to every row, so DrawAlphaSpan builds the
    // same ramp each time and clipping does not squeeze it.
    float left = std::floor(rect.left + 0.5f);
    float right = std::floor(rect.right + 0.5f);
    for (float y = visible.top; y < visible.bottom; y += 1)
        target.DrawAlphaSpan(left, right, y, color, alpha0, alpha1, mode);
    return visible;
}

PRect PBitmap::FillAngularGradient(bool limitToClip, float centerX, float centerY, float arcSpan,
                                   float arcEnd, uint32 color, uint32 outsideColor,
                                   float redSlope, float greenSlope, float blueSlope,
                                   float alphaSlope)
{
    // Without the limit the whole area is painted, clip rectangle or not.
    PBitmap area(*this);
    // The clip changes on the local copy only, so this bitmap keeps its own.
    if (!limitToClip)
        area.clip = Bounds();
    uint8* first = nullptr;
    PRect region = area.VisibleRect(Bounds(), &first);
    if (!region.IsValid())
        return region;
    // May be negative when the arc crosses angle 0, which the second half of the arc test takes
    // care of.
    float arcStart = arcEnd - arcSpan;
    for (int32 rowIndex = 0; rowIndex < region.IntegerHeight(); ++rowIndex) {
        uint32* row = Pixels(first) + size_t(rowIndex) * size_t(width);
        float y = region.top + float(rowIndex);
        for (int32 column = 0; column < region.IntegerWidth(); ++column) {
            float px = region.left + float(column) + 0.5f;
            float a = wrapAngle(std::atan2(y + 0.5f - centerY, px - centerX));
            // Angles run from 0 to one turn, so an arc across 0 is also tried one turn higher.
            // With arcEnd = 1 and arcSpan = 2, angle 6 fails the first test but lies between 5.283
            // and 7.283.
            bool inArc = (arcStart <= a && a < arcEnd) ||
                         (arcStart + float(kTwoPi) <= a && a < arcEnd + float(kTwoPi));
            if (!inArc) {
                // Written as it is, alpha included, with no blending.
                row[column] = outsideColor;
                continue;
            }
            // The angle back from arcEnd, so the slopes are per radian and the plain colour
            // appears at arcEnd. For arcEnd = 1 and angle 6, -5 wraps to about 1.283.
            float k = wrapAngle(arcEnd - a);
            row[column] = slopedChannel(color, 24, k, alphaSlope) |
                          slopedChannel(color, 16, k, redSlope) |
                          slopedChannel(color, 8, k, greenSlope) |
                          slopedChannel(color, 0, k, blueSlope);
        }
    }
    return region;
}

PRect PBitmap::FillHCLGradientH(PBitmap& target, const PRect& rect, const ui_hcl_color& start,
                                const ui_hcl_color& end)
{
    uint8* first = nullptr;
    PRect visible = target.VisibleRect(rect, &first);
    if (!visible.IsValid())
        return visible;
    ui_hcl_color step = hclStep(start, end, rect.Width());
    uint32* firstRow = Pixels(first);
    int32 width = visible.IntegerWidth();
    // Colours depend on the column alone, so the costly conversion runs once per column and the
    // finished row is copied down.
    for (int32 column = 0; column < width; ++column)
        firstRow[column] = HCLToColor(hclAt(start, step, float(column)));
    // Only the visible width is copied while the stride is the full bitmap width, so pixels beside
    // the area stay and source and target rows do not overlap.
    for (int32 row = 1; row < visible.IntegerHeight(); ++row)
        std::memcpy(firstRow + size_t(row) * size_t(target.width), firstRow, size_t(width) * 4);
    return visible;
}

PRect PBitmap::FillHCLGradientV(PBitmap& target, const PRect& rect, const ui_hcl_color& start,
                                const ui_hcl_color& end)
{
    uint8* first = nullptr;
    PRect visible = target.VisibleRect(rect, &first);
    if (!visible.IsValid())
        return visible;
    ui_hcl_color step = hclStep(start, end, rect.Height());
    // Here the colour depends on the row alone, so a single conversion serves the whole row.
    for (int32 row = 0; row < visible.IntegerHeight(); ++row)
        std::fill_n(Pixels(first) + size_t(row) * size_t(target.width), visible.IntegerWidth(),
                    HCLToColor(hclAt(start, step, float(row))));
    return visible;
}
