// UIScrollbar drawing: the shared arrow and zoom icons, collapsing to a line, the track,
// the knob and the two bevelled arrow boxes.
#include <cmath>
#include <mutex>

#include "draw/ColorBlend.h"
#include "draw/IconProvider.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Slots 1 to 4 hold the normal arrows and 5 to 8 the pressed ones in the same order, so the
// pressed form of a slot is kPressedUp + slot - 1: kRight, 4, has its pressed icon in 8. Changing
// the order here means changing the code list in makeIcons too.
enum IconSlot { kZoom, kUp, kDown, kLeft, kRight, kPressedUp = 5 };

// Made once by the first bar drawn, at its thickness, in the colours of that moment.
PBitmap* sIcons[9] = {};
// A second bar drawn at the same time waits on this flag until the icon table is full.
std::once_flag sIconsMade;

// The fallback counts only when there is no colour manager, so the bar can be drawn before one
// exists.
uint32 tokenColor(uint32 token, uint32 fallback)
{
    UIColorManager* manager = UIColorManager::Get();
    return manager != nullptr ? manager->GetColor(token) : fallback;
}

void makeIcons(float thickness)
{
    const int size = int(thickness);
    const uint32 normal = tokenColor(0x860000, 0xff606060);
    const uint32 pressed = tokenColor(0xf10000, 0xff3070d0);
    const uint32 codes[5] = {'zoom', 'arr^', 'arrv', 'arr<', 'arr>'};
    for (int32 i = 0; i < 5; i++)
        sIcons[i] = GetIcon(codes[i], normal, size, size);
    // Starts at 1 because the zoom icon has no pressed form. The results land in slots 5 to 8.
    for (int32 i = 1; i < 5; i++)
        sIcons[kPressedUp + i - 1] = GetIcon(codes[i], pressed, size, size);
}

void blitCentred(PBitmap& bitmap, const PBitmap* icon, PRect square)
{
    if (icon == nullptr)
        return;
    // Rounding down keeps the icon at a whole-pixel offset from the square: an 11 wide icon in a
    // 16 wide square gets 2, not 2.5.
    const float left = square.left + std::floor((square.Width() - icon->Width()) / 2);
    const float top = square.top + std::floor((square.Height() - icon->Height()) / 2);
    PBitmap::BlitAlpha(bitmap, *icon,
        PRect(left, top, left + icon->Width(), top + icon->Height()), 1);
}

void row(PBitmap& bitmap, float y, float x0, float x1, uint32 color)
{
    // The fill runs from y to y + 1, which is why callers pass bottom - 1 to reach the last row of
    // a box.
    PBitmap::FillRect(bitmap, PRect(x0, y, x1, y + 1), 1, color);
}

void column(PBitmap& bitmap, float x, float y0, float y1, uint32 color)
{
    PBitmap::FillRect(bitmap, PRect(x, y0, x + 1, y1), 1, color);
}

} // namespace

// Shifts the left or top edge by the thickness less one, so a collapsed bar keeps a line one pixel
// wide, and gives the same length to the target. At thickness 16 the edge moves by 15 and the
// target grows by 15; expanding takes both back. The shift is relative, so it must run once per
// change of state, which Draw ensures by testing fCollapsed first.
void UIScrollbar::collapseOrExpand(bool collapse)
{
    const float d = (collapse ? 1 : -1) * (fThickness - 1);
    if (fVertical)
        fFrame.left += d;
    else
        fFrame.top += d;
    if (fTarget != nullptr) {
        const PRect content = fTarget->Frame();
        fTarget->ResizeTo(content.Width() + (fVertical ? d : 0),
            content.Height() + (fVertical ? 0 : d), true);
    }
    fCollapsed = collapse;
}

void UIScrollbar::drawArrowBox(PBitmap& bitmap, PRect square, bool first, uint32 dark,
    uint32 light, uint32 background, bool pressed)
{
    const float l = square.left, t = square.top, r = square.right, b = square.bottom;
    if (first && fVertical) {
        // In each branch the box is pulled in by one pixel on the sides where it meets the track's
        // outline, so that line stays visible. The side facing the knob keeps its full extent;
        // here that is the bottom.
        const float L = l + 1, T = t + 1, R = r - 1, B = b;
        row(bitmap, B - 1, L, R, dark);
        row(bitmap, B - 2, L, R, dark);
        column(bitmap, R - 1, T, B - 1, dark);
        row(bitmap, T, L, R - 1, light);
        column(bitmap, L, T, B - 1, light);
    } else if (first) {
        const float L = l + 1, T = t + 1, R = r, B = b - 1;
        column(bitmap, R - 1, T, B + 1, dark);
        column(bitmap, R - 2, T, B, dark);
        row(bitmap, B - 1, L, R, dark);
        row(bitmap, T, L, R - 1, light);
        column(bitmap, L, T, B, light);
    } else if (fVertical) {
        const float L = l + 1, T = t, R = r - 1, B = b - 1;
        // The second box clears its area first, since the knob was painted before it.
        PBitmap::FillRect(bitmap, PRect(L, T, R, B), 0, background);
        row(bitmap, T, L, R, dark);
        column(bitmap, R - 1, T + 1, B, dark);
        row(bitmap, B - 1, L, R, dark);
        row(bitmap, T + 1, L, R - 1, light);
        column(bitmap, L, T + 1, B, light);
    } else {
        const float L = l, T = t + 1, R = r - 1, B = b - 1;
        PBitmap::FillRect(bitmap, PRect(L, T, R, B), 0, background);
        column(bitmap, L, T, B, dark);
        column(bitmap, R - 1, T, B, dark);
        row(bitmap, B - 1, L + 1, R, dark);
        row(bitmap, T, L + 1, R - 1, light);
        column(bitmap, L + 1, T, B, light);
    }
    // A pressed lower arrow in a vertical bar gives slot 2, then 5 + 2 - 1 = 6, the pressed form
    // of the same arrow.
    const int32 slot = fVertical ? (first ? kUp : kDown) : (first ? kLeft : kRight);
    blitCentred(bitmap, sIcons[pressed ? kPressedUp + slot - 1 : slot], square);
}

// Besides painting, this stores the track, arrow and knob rectangles that the mouse code later
// tests presses against.
void UIScrollbar::Draw(PBitmap& bitmap, PRect)
{
    std::call_once(sIconsMade, makeIcons, fThickness);
    if ((fOptions.load() & SCROLLBAR_COLLAPSE_WHEN_UNNEEDED) != 0) {
        const bool collapse = ShouldCollapse();
        // A collapsed bar paints nothing. The frame changes only when the state does, and after
        // expanding the drawing goes on at full thickness.
        if (collapse) {
            if (!fCollapsed)
                collapseOrExpand(true);
            return;
        }
        if (fCollapsed)
            collapseOrExpand(false);
    }
    uint32 background = tokenColor(0x800000, 0xffe8e8e8);
    if (!IsEnabled() && Window() != nullptr)
        background = BlendColors(background, Window()->TintColor(background));
    const uint32 strength = tokenColor(0x85FFFF, 2);
    // A strength of 2 gives 0x32000000, black with 0x32 in the top byte; the light edge has the
    // same top byte with white. The product fits in 32 bits up to a strength of 10.
    const uint32 dark = BlendColors(background, strength * 0x19000000u);
    const uint32 light = BlendColors(background, (strength * 0x19000000u) | 0xFFFFFFu);
    // Dragging takes precedence over hovering when both flags are set.
    const uint32 knobColor = fKnobDragging.load() ? tokenColor(0x830000, 0xff707070)
        : fKnobHovered.load()                     ? tokenColor(0x820000, 0xff909090)
                                                  : tokenColor(0x810000, 0xffb0b0b0);

    const PRect frame = Frame();
    fTrackRect = fVertical ? frame.RightStrip(fThickness) : frame.BottomStrip(fThickness);
    PBitmap::FillRect(bitmap, fTrackRect, 0, background);
    row(bitmap, fTrackRect.top, fTrackRect.left, fTrackRect.right, dark);
    row(bitmap, fTrackRect.bottom - 1, fTrackRect.left, fTrackRect.right, dark);
    column(bitmap, fTrackRect.left, fTrackRect.top, fTrackRect.bottom, dark);
    column(bitmap, fTrackRect.right - 1, fTrackRect.top, fTrackRect.bottom, dark);
    fFirstArrowRect =
        fVertical ? fTrackRect.TopStrip(fThickness) : fTrackRect.LeftStrip(fThickness);
    fSecondArrowRect =
        fVertical ? fTrackRect.BottomStrip(fThickness) : fTrackRect.RightStrip(fThickness);

    if (IsEnabled()) {
        // While an end of the knob is dragged, dragKnobEnd owns fKnobRect. Computing it again here
        // would throw away the shape being dragged.
        if (!fKnobResizing.load())
            fKnobRect = KnobRect();
        const PRect knob = fVertical ? fKnobRect.InsetByCopy(1, 1)
                                     : PRect(fKnobRect.left - 1, fKnobRect.top + 1,
                                           fKnobRect.right + 1, fKnobRect.bottom - 1);
        PBitmap::FillRect(bitmap, knob, 1, knobColor);
        if ((fOptions.load() & SCROLLBAR_ZOOMABLE_KNOB) != 0) {
            // The knob's size across the bar gives a square at each end, and the icons are centred
            // in those squares.
            const float side = fVertical ? fKnobRect.Width() : fKnobRect.Height();
            blitCentred(bitmap, sIcons[kZoom],
                fVertical ? fKnobRect.TopStrip(side) : fKnobRect.LeftStrip(side));
            blitCentred(bitmap, sIcons[kZoom],
                fVertical ? fKnobRect.BottomStrip(side) : fKnobRect.RightStrip(side));
        }
    }
    drawArrowBox(bitmap, fFirstArrowRect, true, dark, light, background,
        fFirstArrowPressed.load());
    drawArrowBox(bitmap, fSecondArrowRect, false, dark, light, background,
        fSecondArrowPressed.load());
}
