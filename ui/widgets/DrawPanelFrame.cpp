// DrawPanelFrame: square panels paint edge then face; rounded ones face, corners, edge.
#include "ui/widgets/DrawPanelFrame.h"

#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/ColorHSV.h"

namespace {

// Paints a panel into a bitmap along one of two paths, chosen by the radius. With a radius of 0 or
// less the edge strips go first and shrink the rect, so the face covers only what they leave. With
// a larger one the face is laid around four corner squares, which are then filled by clipped
// discs, or by single pixels when the radius is 1, and the edge goes on top. The bitmap's clip is
// the state these steps share: it is narrowed for each corner and put back before anything is
// drawn outside the corner squares.
struct FaceColors {
    uint32 top;    // lighter (or the first glass stop)
    uint32 bottom; // darker (or the second glass stop)
    uint32 lowerTop;
    uint32 lowerBottom;
    bool glass;
};

// Keeps the alpha and the first two HSV components of the face and replaces the third with the
// given value. Negative values become 0 first, because the cast to uint8 would wrap them: -10
// would turn into 246.
uint32 glassStop(uint32 face, int32 value)
{
    const uint32 packed = ColorToPackedHSV(face);
    uint8 red, green, blue;
    HSVToRGB(uint8(packed >> 16), uint8(packed >> 8), uint8(std::max(value, 0)), red, green,
        blue);
    return (face & 0xff000000) | (uint32(red) << 16) | (uint32(green) << 8) | blue;
}

FaceColors faceColors(uint32 face, int32 shading, bool darker)
{
    FaceColors colors{};
    if (shading >= 4 && shading <= 6) {
        static const int32 values[3][4] = {
            {0xF6, 0x66, 0xC6, 0x66}, {0xE6, 0x56, 0xA6, 0x46}, {0xD6, 0x46, 0x86, 0x26}};
        // Shading 4, 5 or 6 selects row 0, 1 or 2; the range test above keeps the index inside the
        // table.
        const int32* v = values[shading - 4];
        // A darker face lowers each of the four stops by 16: the first stop of shading 4 goes from
        // 246 to 230.
        const int32 lower = darker ? 16 : 0;
        colors = FaceColors{glassStop(face, v[0] - lower), glassStop(face, v[1] - lower),
            glassStop(face, v[2] - lower), glassStop(face, v[3] - lower), true};
        return colors;
    }
    // Shadings outside 4 to 6 end here, and those other than 1 and 2 get 0x43. Shading 0 does not
    // arrive, since both callers fill a flat face themselves. The amount becomes the top byte over
    // white or black: shading 1 gives 0x13ffffff for the top and 0x13000000 for the bottom.
    const uint32 amount = shading == 1 ? 0x13u : (shading == 2 ? 0x23u : 0x43u);
    colors.top = BlendColors(face, (amount << 24) | 0xffffff);
    colors.bottom = BlendColors(face, amount << 24);
    return colors;
}

void gradient(PBitmap& target, PRect area, PPoint from, uint32 fromColor, PPoint to,
    uint32 toColor)
{
    PBitmap::FillGradient(target, area, from, fromColor, to, toColor);
}

void squareEdge(PBitmap& target, PRect& rect, uint32 width, uint32 color, int32 mode)
{
    // The side strips start below the top strip and stop above the bottom one, so the corners are
    // not filled twice. With a translucent colour in mode 1 a second fill would show there.
    auto strips = [&](const PRect& r, float w) {
        PBitmap::FillRect(target, PRect(r.left, r.top, r.right, r.top + w), mode, color);
        PBitmap::FillRect(target, PRect(r.left, r.bottom - w, r.right, r.bottom), mode, color);
        PBitmap::FillRect(target, PRect(r.left, r.top + w, r.left + w, r.bottom - w), mode,
            color);
        PBitmap::FillRect(target, PRect(r.right - w, r.top + w, r.right, r.bottom - w), mode,
            color);
    };
    if (width == 0)
        return;
    if (width == 2) {
        strips(rect, 1);
        strips(rect.InsetByCopy(1, 1), 1);
    } else {
        strips(rect, float(width));
    }
    // The rect is the caller's own: DrawPanelFrame hands the shrunken one to squareFace next. A
    // 100 by 40 panel with an edge of 3 leaves a face of 94 by 34.
    rect.InsetBy(float(width), float(width));
}

void squareFace(PBitmap& target, PRect rect, uint32 face, int32 shading, int32 mode)
{
    if (shading == 0) {
        PBitmap::FillRect(target, rect, mode, face);
        return;
    }
    const FaceColors colors = faceColors(face, shading, false);
    if (!colors.glass) {
        gradient(target, rect, rect.LeftTop(), colors.top, rect.LeftBottom(), colors.bottom);
        return;
    }
    // Rounding down puts the seam between the two glass gradients on a whole pixel for whole-pixel
    // rects: from 0 to 21 it lies at 10, leaving 10 rows above and 11 below.
    const float mid = std::floor((rect.top + rect.bottom) / 2);
    gradient(target, rect.WithBottom(mid), rect.LeftTop(), colors.top, PPoint(rect.left, mid),
        colors.bottom);
    gradient(target, rect.WithTop(mid), PPoint(rect.left, mid), colors.lowerTop,
        rect.LeftBottom(), colors.lowerBottom);
}

void roundedFace(PBitmap& target, PRect rect, float r, uint32 face, int32 shading,
    bool pressed, int32 mode)
{
    // Three pieces that do not overlap and leave out an r by r square at each corner. For a 100 by
    // 40 rect at the origin with r 8, the middle spans rows 8 to 32 at full width, and the bands
    // span columns 8 to 92 above and below it.
    const PRect middle(rect.left, rect.top + r, rect.right, rect.bottom - r);
    const PRect topBand(rect.left + r, rect.top, rect.right - r, rect.top + r);
    const PRect bottomBand(rect.left + r, rect.bottom - r, rect.right - r, rect.bottom);
    if (shading == 0) {
        for (const PRect& piece : {middle, topBand, bottomBand})
            PBitmap::FillRect(target, piece, mode, face);
        return;
    }
    const FaceColors colors = faceColors(face, shading, pressed);
    if (!colors.glass) {
        // The gradient's end points come from the whole rect and not from the piece, so the
        // colours run on without a step where the pieces meet.
        for (const PRect& piece : {middle, topBand, bottomBand})
            gradient(target, piece, rect.LeftTop(), colors.top, rect.LeftBottom(), colors.bottom);
        return;
    }
    const float mid = std::floor((rect.top + rect.bottom) / 2);
    for (const PRect& piece : {PRect(rect.left, rect.top + r, rect.right, mid), topBand})
        gradient(target, piece, rect.LeftTop(), colors.top, rect.LeftBottom(), colors.bottom);
    for (const PRect& piece : {PRect(rect.left, mid, rect.right, rect.bottom - r), bottomBand})
        gradient(target, piece, rect.LeftTop(), colors.lowerTop, rect.LeftBottom(),
            colors.lowerBottom);
}

// One corner of a rounded panel: the square serves as the clip, the centre is the square's
// innermost point, and round is false on a side that keeps its right angles. The direction, 1 on
// the left and -1 on the right, is passed to FillCornerDisc.
struct Corner {
    PRect square;
    PPoint centre;
    bool round;
    int32 direction;
};

void cornersOf(PRect rect, float r, uint8 sides, Corner corners[4])
{
    const bool left = (sides & 2) != 0;
    const bool right = (sides & 1) != 0;
    corners[0] = {PRect(rect.left, rect.top, rect.left + r, rect.top + r),
        PPoint(rect.left + r, rect.top + r), left, 1};
    corners[1] = {PRect(rect.left, rect.bottom - r, rect.left + r, rect.bottom),
        PPoint(rect.left + r, rect.bottom - r), left, 1};
    corners[2] = {PRect(rect.right - r, rect.top, rect.right, rect.top + r),
        PPoint(rect.right - r, rect.top + r), right, -1};
    corners[3] = {PRect(rect.right - r, rect.bottom - r, rect.right, rect.bottom),
        PPoint(rect.right - r, rect.bottom - r), right, -1};
}

void roundedEdgeStraights(PBitmap& target, PRect rect, float r, float w, uint8 sides,
    uint32 color, int32 mode)
{
    // A rounded side pulls in the ends of the strips that touch it, and an unrounded one lets them
    // run to the corner. With sides 2, r 8 and a width of 100, the top strip runs from 8 to 100
    // and only the left strip is shortened in height.
    const float leftInset = (sides & 2) != 0 ? r : 0;
    const float rightInset = (sides & 1) != 0 ? r : 0;
    PBitmap::FillRect(target, PRect(rect.left + leftInset, rect.top, rect.right - rightInset,
        rect.top + w), mode, color);
    PBitmap::FillRect(target, PRect(rect.left + leftInset, rect.bottom - w,
        rect.right - rightInset, rect.bottom), mode, color);
    PBitmap::FillRect(target, PRect(rect.left, rect.top + leftInset, rect.left + w,
        rect.bottom - leftInset), mode, color);
    PBitmap::FillRect(target, PRect(rect.right - w, rect.top + rightInset, rect.right,
        rect.bottom - rightInset), mode, color);
}

} // namespace

void DrawPanelFrame(PBitmap* target, PRect rect, uint32 edgeWidth, uint32 edgeColor,
    int32 radius, uint32 face, int32 shading, bool pressed, bool copy, uint8 sides)
{
    if (target == nullptr)
        return;
    const uint32 w = std::min(edgeWidth, 8u);
    const int32 mode = copy ? 0 : 1;
    if (radius <= 0) {
        squareEdge(*target, rect, w, edgeColor, mode);
        squareFace(*target, rect, face, shading, mode);
        return;
    }
    const float r = float(radius);
    roundedFace(*target, rect, r, face, shading, pressed, mode);
    if (radius == 1) {
        const uint32 faint = ApplyAlpha(face, 0x50);
        // The right and bottom of a rect lie just past its last pixel, so the corner pixels there
        // begin one before them: a right of 100 gives the column 99 to 100.
        for (const PPoint& p : {rect.LeftTop(), PPoint(rect.right - 1, rect.top),
                 PPoint(rect.right - 1, rect.bottom - 1), PPoint(rect.left, rect.bottom - 1)})
            PBitmap::FillRect(*target, PRect(p.x, p.y, p.x + 1, p.y + 1), mode, faint);
        if (w > 0)
            roundedEdgeStraights(*target, rect, r, float(w), sides, edgeColor, mode);
        return;
    }
    Corner corners[4];
    cornersOf(rect, r, sides, corners);
    // Kept so that each corner can be intersected with the caller's clip. Narrowing the current
    // clip again and again would leave nothing after the first corner, as the squares lie apart.
    const PRect savedClip = target->clip;
    for (const Corner& corner : corners) {
        target->clip = savedClip.Intersection(corner.square);
        // An unrounded corner uses a radius of 200, which reaches far past a small square: with r
        // 8 its farthest point is about 11.3 from the centre, so the disc fills it completely.
        const float cornerRadius = corner.round ? r : 200;
        if (shading == 0)
            PBitmap::FillDisc(*target, true, corner.centre.x, corner.centre.y, cornerRadius, -1,
                face, mode, 0, 0, 0, 0, 0, false);
        else
            PBitmap::FillCornerDisc(*target, true, corner.centre.x, corner.centre.y,
                cornerRadius, corner.direction);
    }
    // Must come before the early return and before the straight strips, which lie largely outside
    // the last corner square.
    target->clip = savedClip;
    if (w == 0)
        return;
    roundedEdgeStraights(*target, rect, r, float(w), sides, edgeColor, mode);
    for (const Corner& corner : corners) {
        target->clip = savedClip.Intersection(corner.square);
        // The same centres now get rings of the edge width over the finished face. In an unrounded
        // corner the ring of radius 200 passes outside a small square, so the straight strips
        // alone form that corner.
        PBitmap::FillDisc(*target, true, corner.centre.x, corner.centre.y,
            corner.round ? r : 200, float(w), edgeColor, mode, 0, 0, 0, 0, 0, false);
    }
    target->clip = savedClip;
}
