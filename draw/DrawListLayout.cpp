// DrawList: resolving anchored coordinates into item rectangles, the preferred size, and
// drawing the items in order.
#include "draw/DrawList.h"

#include <algorithm>
#include <cmath>

#include "draw/PBitmap.h"
#include "draw/RichText.h"

namespace {

// Turns anchored coordinates into rectangles, then paints from those rectangles. Layout goes
// through the items by index and writes left, top, right and bottom back into each, so an item can
// be placed against an earlier one whose rectangle is already current. SetBounds and PreferredSize
// drive the same steps, the latter with temporary empty bounds. Draw computes no positions: it
// uses what the last layout left, in the same index order, so later items paint over earlier ones.
constexpr int32 kReferenceSelf = 127;

int32 edgeOf(int16 anchor)
{
    // The cast to unsigned keeps the sign of codes such as ANCHOR_END out of the shift: 0x8000
    // gives 2.
    return (uint16(anchor) >> 14) & 3;
}

int32 referenceOf(int16 anchor)
{
    return (uint16(anchor) >> 7) & 0x7F;
}

float applyEdge(int16 anchor, float start, float end)
{
    switch (edgeOf(anchor)) {
    case 0:
        return start;
    case 2:
        return end;
    case 1:
        // Rounded down to a whole coordinate: from 0 to 25 the centre is 12, not 12.5. The caller
        // adds the item's own offset afterwards, unrounded.
        return std::floor((start + end) * 0.5f);
    default:
        // With 25 hundredths between 0 and 50 this is 12.5, rounded down to 12.
        return std::floor(start + float(anchor & 0x7F) * 0.01f * (end - start));
    }
}

bool isCentreAnchor(int16 anchor)
{
    return edgeOf(anchor) == 1;
}

bool refersToOwnEnd(int16 anchor)
{
    return edgeOf(anchor) == 2 && referenceOf(anchor) == kReferenceSelf;
}

} // namespace

// Picks the span the anchor measures from, then adds the offset. A self reference reads the item's
// rectangle as it stands at that moment, so the result depends on which side layoutItem has
// already set.
float DrawList::resolveX(const DrawItem& item, float value, int16 anchor) const
{
    const int32 reference = referenceOf(anchor);
    float start = fBounds.left;
    float end = fBounds.right;
    if (reference == kReferenceSelf) {
        start = item.left;
        end = item.right;
    } else if (reference > 0) {
        // Items are laid out in order: a later item still has its previous rectangle.
        start = fItems[reference - 1].left;
        end = fItems[reference - 1].right;
    }
    return applyEdge(anchor, start, end) + value;
}

float DrawList::resolveY(const DrawItem& item, float value, int16 anchor) const
{
    const int32 reference = referenceOf(anchor);
    float start = fBounds.top;
    float end = fBounds.bottom;
    if (reference == kReferenceSelf) {
        start = item.top;
        end = item.bottom;
    } else if (reference > 0) {
        start = fItems[reference - 1].top;
        end = fItems[reference - 1].bottom;
    }
    return applyEdge(anchor, start, end) + value;
}

void DrawList::layoutItem(DrawItem& item)
{
    // A first coordinate measured from the item's own end needs that end first.
    if (refersToOwnEnd(item.anchorX1)) {
        // Example: x2 = 0 from the bounds' end at 200 and x1 = -10 from the item's own end give
        // right 200, then left 190. In the other order, left would be measured from the right side
        // of an earlier layout.
        item.right = resolveX(item, item.x2, item.anchorX2);
        item.left = resolveX(item, item.x1, item.anchorX1);
    } else {
        // Left comes first here, so a second coordinate can be measured from the item's own start,
        // which gives a fixed width.
        item.left = resolveX(item, item.x1, item.anchorX1);
        item.right = resolveX(item, item.x2, item.anchorX2);
    }
    if (refersToOwnEnd(item.anchorY1)) {
        item.bottom = resolveY(item, item.y2, item.anchorY2);
        item.top = resolveY(item, item.y1, item.anchorY1);
    } else {
        item.top = resolveY(item, item.y1, item.anchorY1);
        item.bottom = resolveY(item, item.y2, item.anchorY2);
    }

    // Replaces the right and bottom resolved above with the content's real size. A centre anchor
    // puts the content's middle on the point, whichever reference it uses: at 50 with width 31,
    // left becomes 50 - 15 = 35 and right 66. Other anchors leave left and top where they are.
    auto placeSized = [&item](float width, float height) {
        if (isCentreAnchor(item.anchorX1))
            item.left -= std::floor(width * 0.5f);
        if (isCentreAnchor(item.anchorY1))
            item.top -= std::floor(height * 0.5f);
        item.right = item.left + width;
        item.bottom = item.top + height;
    };
    switch (item.kind) {
    case DRAW_ITEM_POINT:
        // A point has an empty rectangle, so its start, centre and end anchors agree for whole
        // coordinates, though drawing fills one pixel.
        item.right = item.left;
        item.bottom = item.top;
        break;
    case DRAW_ITEM_TEXT: {
        int32 width = 0;
        int32 height = 0;
        if (RichText* text = textOf(item))
            text->Size(&width, &height);
        placeSized(float(width), float(height));
        break;
    }
    case DRAW_ITEM_BITMAP: {
        const PBitmap* bitmap = bitmapOf(item);
        placeSized(bitmap != nullptr ? float(bitmap->Width()) : 0,
            bitmap != nullptr ? float(bitmap->Height()) : 0);
        break;
    }
    case DRAW_ITEM_GRADIENT: {
        // The gradient points obey the same order rule as the corners.
        auto resolvePair = [&](float& first, float& second, auto resolve, float v0, int16 a0,
                               float v1, int16 a1) {
            if (refersToOwnEnd(a0)) {
                second = resolve(v1, a1);
                first = resolve(v0, a0);
            } else {
                first = resolve(v0, a0);
                second = resolve(v1, a1);
            }
        };
        auto x = [&](float v, int16 a) { return resolveX(item, v, a); };
        auto y = [&](float v, int16 a) { return resolveY(item, v, a); };
        // Self references here read the item's rectangle, which is why the corners must be
        // resolved before the gradient points.
        resolvePair(item.p0.x, item.p1.x, x, item.p0x, item.anchorP0X, item.p1x, item.anchorP1X);
        resolvePair(item.p0.y, item.p1.y, y, item.p0y, item.anchorP0Y, item.p1y, item.anchorP1Y);
        break;
    }
    default:
        break;
    }
}

// Ascending order matters: an item anchored to an earlier one needs that item's rectangle from
// this same pass.
void DrawList::LayoutItems()
{
    for (int32 i = 0; i < fCount; ++i)
        layoutItem(fItems[i]);
}

void DrawList::SetBounds(const PRect& bounds)
{
    // Equal bounds skip the layout, so items added since the last pass need a direct call to
    // LayoutItems.
    if (bounds.left == fBounds.left && bounds.top == fBounds.top
        && bounds.right == fBounds.right && bounds.bottom == fBounds.bottom)
        return;
    fBounds = bounds;
    LayoutItems();
}

// Measures with empty bounds, where start and end anchors coincide and only offsets and content
// sizes remain. A box from 4 to 4 before the end becomes 4 to -4; with a 30 wide text at 4 the
// extent runs from -4 to 34, giving 38, the text plus both margins.
void DrawList::PreferredSize(float* width, float* height)
{
    const PRect saved = fBounds;
    fBounds = PRect(0, 0, 0, 0);
    float minX = 10000;
    float minY = 10000;
    float maxX = 0;
    float maxY = 0;
    for (int32 i = 0; i < fCount; ++i) {
        DrawItem& item = fItems[i];
        layoutItem(item);
        // Both sides are compared because an item's right can lie left of its left while the
        // bounds are empty.
        minX = std::min({minX, item.left, item.right});
        maxX = std::max({maxX, item.left, item.right});
        minY = std::min({minY, item.top, item.bottom});
        maxY = std::max({maxY, item.top, item.bottom});
    }
    if (width != nullptr)
        *width = maxX - minX;
    if (height != nullptr)
        *height = maxY - minY;
    fBounds = saved;
    // The measuring pass overwrote the items' rectangles, so they are laid out again for the real
    // bounds. If those were all zero, the rectangles already fit.
    if (!(saved.left == 0 && saved.top == 0 && saved.right == 0 && saved.bottom == 0))
        LayoutItems();
}

// Right and bottom lie one past the last pixel, so the strips on those sides start at r - 1 and b
// - 1.
void DrawList::drawItem(PBitmap& bitmap, DrawItem& item)
{
    const float l = item.left;
    const float t = item.top;
    const float r = item.right;
    const float b = item.bottom;
    const int32 mode = item.mode;
    switch (item.kind) {
    case DRAW_ITEM_POINT:
        PBitmap::FillRect(bitmap, PRect(l, t, l + 1, t + 1), mode, item.color);
        break;
    case DRAW_ITEM_HLINE:
        PBitmap::FillRect(bitmap, PRect(l, t, r, t + 1), mode, item.color);
        break;
    case DRAW_ITEM_VLINE:
        PBitmap::FillRect(bitmap, PRect(l, t, l + 1, b), mode, item.color);
        break;
    case DRAW_ITEM_LINE:
        bitmap.DrawLineClipped(bitmap.ClipRect(), PPoint(l, t), PPoint(r, b), mode, item.color);
        break;
    case DRAW_ITEM_FRAME:
        // The corners are painted twice, which shows in blend mode.
        PBitmap::FillRect(bitmap, PRect(l, t, r, t + 1), mode, item.color);
        PBitmap::FillRect(bitmap, PRect(l, b - 1, r, b), mode, item.color);
        PBitmap::FillRect(bitmap, PRect(l, t, l + 1, b), mode, item.color);
        PBitmap::FillRect(bitmap, PRect(r - 1, t, r, b), mode, item.color);
        break;
    case DRAW_ITEM_FILLED_RECT:
        PBitmap::FillRect(bitmap, PRect(l, t, r, b), mode, item.color);
        break;
    case DRAW_ITEM_TEXT:
        if (RichText* text = textOf(item)) {
            // Set on each draw, so the item's color wins over one given to the RichText directly.
            text->SetColor(item.color);
            text->Draw(&bitmap, PPoint(l, t), mode);
        }
        break;
    case DRAW_ITEM_GRADIENT:
        PBitmap::FillGradient(bitmap, PRect(l, t, r, b), item.p0, item.color, item.p1,
            item.color2);
        break;
    case DRAW_ITEM_BITMAP:
        // Color is not used for painting here, as it holds the ownership flag.
        if (const PBitmap* source = bitmapOf(item))
            PBitmap::BlitAlpha(bitmap, *source,
                PRect(l, t, l + float(source->Width()), t + float(source->Height())), mode);
        break;
    case DRAW_ITEM_BEVEL_FRAME:
        // The four strips stop short of the corners and do not overlap. In a box from 0 to 10 the
        // top covers x 1 to 9, leaving the corner pixels to whatever lies beneath or to a corner
        // pixels item.
        PBitmap::FillRect(bitmap, PRect(l + 1, t, r - 1, t + 1), mode, item.color);
        PBitmap::FillRect(bitmap, PRect(r - 1, t + 1, r, b - 1), mode, item.color2);
        PBitmap::FillRect(bitmap, PRect(l + 1, b - 1, r - 1, b), mode, item.color3);
        PBitmap::FillRect(bitmap, PRect(l, t + 1, l + 1, b - 1), mode, item.color4);
        break;
    case DRAW_ITEM_CORNER_PIXELS:
        PBitmap::FillRect(bitmap, PRect(l, t, l + 1, t + 1), mode, item.color);
        PBitmap::FillRect(bitmap, PRect(r - 1, t, r, t + 1), mode, item.color2);
        PBitmap::FillRect(bitmap, PRect(r - 1, b - 1, r, b), mode, item.color3);
        PBitmap::FillRect(bitmap, PRect(l, b - 1, l + 1, b), mode, item.color4);
        break;
    case DRAW_ITEM_ROUNDED_TOP_GRADIENT:
        bitmap.FillRoundedTopGradient(l, t, r, b, item.color, item.color2, mode);
        break;
    default:
        break;
    }
}

// Returns the bitmap's clip rectangle, not the area the items painted.
PRect DrawList::Draw(PBitmap* bitmap)
{
    if (bitmap == nullptr)
        return PRect();
    for (int32 i = 0; i < fCount; ++i)
        drawItem(*bitmap, fItems[i]);
    return bitmap->ClipRect();
}
