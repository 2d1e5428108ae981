// Linear gradients between two points: axis-aligned ramps in 16.16 fixed point, one
// FillRect strip per row or column, and the general diagonal case per pixel.
#include "draw/PBitmap.h"

#include <algorithm>
#include <utility>

#include "draw/ColorBlend.h"

namespace {

// Four 16.16 accumulators, alpha, red, green, blue.
struct ChannelRamp {
    int32 value[4];
    int32 step[4];

    // Splits the distance between both colours into equal steps, so length must not be zero.
    // Division truncates toward zero, so the ramp never overshoots the end: 0 to 255 over 100
    // steps gives 167116 a step, and step 99 shows 252.
    ChannelRamp(uint32 start, uint32 end, int32 length)
    {
        for (int i = 0; i < 4; ++i) {
            int32 from = int32((start >> (24 - 8 * i)) & 0xFF);
            int32 to = int32((end >> (24 - 8 * i)) & 0xFF);
            value[i] = from * 65536;
            step[i] = ((to - from) * 65536) / length;
        }
    }

    // Jumps over any number of positions at once, which lets a clipped ramp start in its middle
    // without walking the hidden part.
    void Advance(int32 steps)
    {
        for (int i = 0; i < 4; ++i)
            value[i] += step[i] * steps;
    }

    // Only the whole part of each accumulator reaches the colour; the fraction stays behind for
    // the next step.
    uint32 Color() const
    {
        uint32 color = 0;
        for (int i = 0; i < 4; ++i)
            color |= (uint32(value[i] >> 16) & 0xFF) << (24 - 8 * i);
        return color;
    }
};

// The vertical ramp; `horizontal` runs the same along x, reading every rectangle and
// point with its axes exchanged.
PRect fillAxisGradient(PBitmap& target, const PRect& rect, PPoint p0, uint32 c0, PPoint p1,
                       uint32 c1, bool horizontal)
{
    auto along = [horizontal](const PPoint& p) { return horizontal ? p.x : p.y; };
    // A strip between two positions along the axis, across the whole visible width.
    auto strip = [horizontal](const PRect& v, float from, float to) {
        return horizontal ? PRect(from, v.top, to, v.bottom) : PRect(v.left, from, v.right, to);
    };
    // Coincident points get a ramp one unit long instead of none. With both at 10, the strip at 10
    // shows c0 and everything from 11 on shows c1. The points are copies, so the caller's stay
    // unchanged.
    if (along(p1) == along(p0))
        (horizontal ? p1.x : p1.y) += 1;
    float startPos = along(p0), endPos = along(p1);
    uint32 startColor = c0, endColor = c1;
    // The walk below only goes upward, so the colours must change places together with the
    // positions.
    if (endPos < startPos) {
        std::swap(startPos, endPos);
        std::swap(startColor, endColor);
    }
    int32 length = int32(endPos - startPos);
    // Points less than one unit apart truncate to 0, which would divide by zero in ChannelRamp.
    if (length == 0)
        length = 10;
    ChannelRamp ramp(startColor, endColor, length);
    // The mode follows the alpha of the caller's first colour, even when the ends were exchanged
    // above.
    int32 mode = (c0 >> 24) < 255 ? 1 : 0;

    PRect visible = target.VisibleRect(rect);
    if (!visible.IsValid())
        return visible;
    float visibleStart = horizontal ? visible.left : visible.top;
    float visibleEnd = horizontal ? visible.right : visible.bottom;
    float position;
    if (visibleStart >= startPos) {
        // Row 30 of a ramp starting at 0 gets the same colour whether the rows above it are
        // clipped or not, so a partial repaint matches a full one.
        ramp.Advance(int32(visibleStart - startPos));
        position = visibleStart;
    } else {
        // The start colour before the ramp, kept inside the visible part.
        PBitmap::FillRect(target, strip(visible, visibleStart, std::min(startPos, visibleEnd)),
                          mode, startColor);
        // If the whole visible part lies before the ramp, this is at or past visibleEnd and the
        // loop paints nothing.
        position = startPos;
    }
    for (; position < endPos && position < visibleEnd; position += 1, ramp.Advance(1))
        PBitmap::FillRect(target, strip(visible, position, position + 1), mode, ramp.Color());
    // The maximum covers a ramp that ended before the visible part began; the end colour then
    // fills all of it.
    if (endPos < visibleEnd)
        PBitmap::FillRect(target, strip(visible, std::max(endPos, visibleStart), visibleEnd),
                          mode, endColor);
    return visible;
}

// Interpolates one channel and leaves it at its own bit position, ready to be combined with the
// others. From 200 to 100 at t16 = 32768 the change is -50, which gives 150.
uint32 channelAt(uint32 c0, uint32 c1, int shift, int32 t16)
{
    int32 from = int32((c0 >> shift) & 0xFF);
    int32 to = int32((c1 >> shift) & 0xFF);
    return uint32(from + (((to - from) * t16) >> 16)) << shift;
}

} // namespace

PRect PBitmap::FillVerticalGradient(PBitmap& target, const PRect& rect, const PPoint& p0,
                                    uint32 c0, const PPoint& p1, uint32 c1)
{
    return fillAxisGradient(target, rect, p0, c0, p1, c1, false);
}

PRect PBitmap::FillHorizontalGradient(PBitmap& target, const PRect& rect, const PPoint& p0,
                                      uint32 c0, const PPoint& p1, uint32 c1)
{
    return fillAxisGradient(target, rect, p0, c0, p1, c1, true);
}

PRect PBitmap::FillGradient(PBitmap& target, const PRect& rect, const PPoint& p0, uint32 c0,
                            const PPoint& p1, uint32 c1)
{
    // Coincident points also leave here, so the squared length below is not taken from two equal
    // points.
    if (p0.x == p1.x)
        return FillVerticalGradient(target, rect, p0, c0, p1, c1);
    if (p0.y == p1.y)
        return FillHorizontalGradient(target, rect, p0, c0, p1, c1);

    uint8* first = nullptr;
    PRect visible = target.VisibleRect(rect, &first);
    if (!visible.IsValid())
        return visible;
    float dx = p1.x - p0.x, dy = p1.y - p0.y;
    // With q as the reciprocal of the squared length, t is the pixel centre projected onto the
    // line, 0 at p0 and 1 at p1. For (0,0) to (4,4), pixel (1,1) has its centre at 1.5, so t = 12
    // / 32 = 0.375.
    float q = 1 / (dx * dx + dy * dy);
    uint32 alpha = c0 >> 24;
    for (int32 row = 0; row < visible.IntegerHeight(); ++row) {
        uint32* pixels = Pixels(first) + size_t(row) * size_t(target.width);
        float y = visible.top + float(row) + 0.5f;
        // Computed afresh for each row, so rounding from the additions along one row does not
        // carry into the next.
        float t = ((visible.left + 0.5f - p0.x) * dx + (y - p0.y) * dy) * q;
        for (int32 column = 0; column < visible.IntegerWidth(); ++column, t += dx * q) {
            uint32 color;
            // Outside the two points the colour stays flat, and t16 below stays under 65536.
            if (t <= 0) {
                color = c0 & 0x00FFFFFF;
            } else if (t >= 1) {
                color = c1 & 0x00FFFFFF;
            } else {
                int32 t16 = int32(t * 65536);
                color = channelAt(c0, c1, 16, t16) | channelAt(c0, c1, 8, t16) |
                        channelAt(c0, c1, 0, t16);
            }
            // One alpha, that of c0, serves the whole area; at 255 the old pixel need not be read.
            pixels[column] = alpha == 255 ? (0xFF000000 | color)
                                          : BlendColors(pixels[column], (alpha << 24) | color);
        }
    }
    return visible;
}
