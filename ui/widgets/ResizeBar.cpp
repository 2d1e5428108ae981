// ResizeBar: drawing, hover and the drag that resizes the two neighbours.
#include "ui/widgets/ResizeBar.h"

#include <algorithm>
#include <cmath>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/platform/MouseCursor.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Draws a bar between two sibling elements and moves their common border while the mouse is
// dragged. A press records the neighbours and their sizes, then tracking calls dragWidths or
// dragHeights for the pointer's moves. Those clamp the change, resize the previous element, place
// the bar at its edge and take the same amount from the next element. What was last reported for
// the next element is pinned once, after tracking ends.
constexpr uint32 kWindowBackground = 0xf00000;
constexpr uint32 kSelection = 0xf10000;
constexpr int16 kFixedWidthRule = 0xD00;
constexpr int16 kFixedHeightRule = 0x3200;
constexpr int16 kPreferredHeightRule = 0x200;

constexpr int32 kArrowCursor = 0;
constexpr int32 kLeftRightCursor = 1;
constexpr int32 kUpDownCursor = 2;

// The change d pulled back so that both neighbours stay within their declared limits;
// the later clamps win.
float clampDelta(float d, float previousSize, float previousMin, float previousMax,
    float nextSize, float nextMin, float nextMax)
{
    // With a previous size of 100, a next size of 80 and a next minimum of 60, a change of 40 is
    // cut to 20. When the limits contradict each other, the next element's maximum is applied last
    // and decides.
    if (previousSize + d < previousMin)
        d = previousMin - previousSize;
    if (previousSize + d > previousMax)
        d = previousMax - previousSize;
    if (nextSize - d < nextMin)
        d = nextSize - nextMin;
    if (nextSize - d > nextMax)
        d = nextSize - nextMax;
    return d;
}

} // namespace

// The sizes and the pointer position at the press. Moves are measured from these and not from the
// last move, so rounding does not add up, and a pointer that overshot a limit meets the border
// again where it left it.
struct ResizeBar::Drag {
    UIElement* previous = nullptr; // not owned
    UIElement* next = nullptr;     // not owned
    float previousSize = 0;
    float nextSize = 0;
    PPoint start;
    bool reported = false;
    float reportedSize = 0;
};

// The thickness is a quarter of UIScale(1), rounded to the nearest whole number and at least 4: a
// scale value of 20 gives 5, and 12 gives 3, which is raised to 4.
ResizeBar::ResizeBar(int32 options)
    : UIElement(PRect(0, 0, 100, 100), nullptr,
          UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW
              | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN,
          0, 64000, 0, 64000, 0, 0),
      fOptions(options), fThickness(std::max(4.0f, std::floor(UIScale(1) * 0.25f + 0.5f)))
{
}

ResizeBar::~ResizeBar() = default;

// Equal minimum and maximum fix the bar's thickness along the drag axis, while the other axis may
// stretch up to 64000. HEIGHTS is tested first and wins if both options are set; with neither, the
// sizes are left as they are.
void ResizeBar::ResetPreferredSize()
{
    if ((fOptions & HEIGHTS) != 0) {
        fMinHeight = fMaxHeight = fPreferredHeight = fThickness;
        fMinWidth = 1;
        fMaxWidth = 64000;
        fPreferredWidth = 100;
    } else if ((fOptions & WIDTHS) != 0) {
        fMinWidth = fMaxWidth = fPreferredWidth = fThickness;
        fMinHeight = 1;
        fMaxHeight = 64000;
        fPreferredHeight = 100;
    }
}

void ResizeBar::Draw(PBitmap& bitmap, PRect)
{
    UIColorManager* colors = UIColorManager::Get();
    const uint32 selection = colors->GetColor(kSelection);
    uint32 fill;
    // Dragging outranks hovering, so the bar keeps the full selection colour even when the pointer
    // leaves it during a drag.
    if (fDragging)
        fill = selection;
    else if (fHovered)
        fill = BlendColors(colors->GetColor(kWindowBackground),
            (selection & 0x00ffffff) | 0x80000000);
    else
        fill = BlendColors(colors->GetColor(kWindowBackground), 0x20ffffff);
    PBitmap::FillRect(bitmap, Frame(), 0, fill);
}

int32 ResizeBar::resizeCursor() const
{
    return (fOptions & HEIGHTS) != 0 ? kUpDownCursor : kLeftRightCursor;
}

void ResizeBar::setCursor(int32 kind)
{
    SetMouseCursor(kind, Window());
}

void ResizeBar::MouseMoved(PPoint, UITransitMode transit, PMessage*)
{
    if ((fOptions & (HOVER_CURSOR | HOVER_HIGHLIGHT)) == 0)
        return;
    if (transit == UI_ENTERED) {
        if ((fOptions & HOVER_HIGHLIGHT) != 0) {
            fHovered = true;
            Invalidate();
        }
        if ((fOptions & HOVER_CURSOR) != 0)
            setCursor(resizeCursor());
    } else if (transit == UI_EXITED) {
        fHovered = false;
        if ((fOptions & HOVER_CURSOR) != 0)
            setCursor(kArrowCursor);
        Invalidate();
    }
}

void ResizeBar::MouseDown(PPoint point, uint32, int32, uint32)
{
    UIWindowBase* window = Window();
    UIElement* parent = Parent();
    if (window == nullptr || parent == nullptr)
        return;
    fDragging = true;
    Invalidate();
    // With HOVER_CURSOR the resize cursor is already set on entering and reset on leaving. Without
    // it, the press sets the cursor and the end of this method puts the arrow back.
    if ((fOptions & HOVER_CURSOR) == 0)
        setCursor(resizeCursor());

    Drag drag;
    // The neighbours are found by child order, not by position on screen, so the bar must sit
    // directly between the two elements it resizes.
    const int32 index = parent->IndexOfChild(this);
    drag.previous = parent->ChildAt(index - 1);
    drag.next = parent->ChildAt(index + 1);
    const bool widths = (fOptions & WIDTHS) != 0;
    auto size = [widths](UIElement* element) {
        if (element == nullptr)
            return 0.0f;
        return widths ? element->Frame().Width() : element->Frame().Height();
    };
    drag.previousSize = size(drag.previous);
    drag.nextSize = size(drag.next);
    drag.start = point;

    // A bar without both neighbours has no border to move.
    if (drag.previous != nullptr && drag.next != nullptr) {
        window->TrackMouseMoves([&](PPoint pointer) {
            if (widths)
                dragWidths(drag, pointer);
            else
                dragHeights(drag, pointer);
        }, true);
    }

    // Reported is set only by a move under REPORT_NEXT, so a plain click pins nothing. The
    // previous element needs no such step, as it is pinned during the moves.
    if (drag.reported && drag.next != nullptr) {
        UIWindowLocker locker(window);
        if (widths) {
            drag.next->PinWidth(drag.reportedSize);
            // The fixed-size rule carries its own size, so it is updated together with the pin;
            // otherwise the rule would still hold the size from before the drag.
            if (drag.next->LayoutRuleCode(0) == kFixedWidthRule)
                drag.next->SetLayoutRule(kFixedWidthRule, drag.reportedSize);
        } else {
            drag.next->PinHeight(drag.reportedSize);
            if (drag.next->LayoutRuleCode(0) == kFixedHeightRule)
                drag.next->SetLayoutRule(kFixedHeightRule, drag.reportedSize);
        }
    }
    if ((fOptions & HOVER_CURSOR) == 0)
        setCursor(kArrowCursor);
    fDragging = false;
    Invalidate();
}

// Works from the press sizes in the drag record. With the previous element at 0 to 200, the bar at
// 200 to 205 and the next at 205 to 400, a change of 30 gives 0 to 230, 230 to 235 and 235 to 400.
// The outer edges stay put, so the three together keep their total width.
void ResizeBar::dragWidths(Drag& drag, PPoint pointer)
{
    UIElement* previous = drag.previous;
    UIElement* next = drag.next;
    float previousMin, previousMax, nextMin, nextMax;
    previous->GetDeclaredLimits(&previousMin, &previousMax, nullptr, nullptr);
    next->GetDeclaredLimits(&nextMin, &nextMax, nullptr, nullptr);
    const float d = clampDelta(pointer.x - drag.start.x, drag.previousSize, previousMin,
        previousMax, drag.nextSize, nextMin, nextMax);
    // Held to the end of the method, so the window's lock covers the new frames, the callbacks and
    // both layouts as one step.
    UIWindowLocker locker(Window());

    const float previousWidth = drag.previousSize + d;
    const PRect p = previous->Frame();
    previous->SetFrame(PRect(p.left, p.top, p.left + previousWidth, p.bottom));
    float preferredHeight = 0;
    // Read first so that setting the preferred width does not alter the preferred height.
    previous->GetPreferredSize(nullptr, &preferredHeight);
    previous->SetPreferredSize(previousWidth, preferredHeight);
    if ((fOptions & PIN_PREVIOUS) != 0) {
        previous->PinWidth(previousWidth);
        if (previous->LayoutRuleCode(0) == kFixedWidthRule)
            previous->SetLayoutRule(kFixedWidthRule, previousWidth);
        if (onPreviousResized)
            onPreviousResized(previousWidth);
    }
    previous->Layout(previousWidth, previous->Frame().Height());

    // Taken from the frame after the layout, so the bar follows the edge the previous element
    // really has.
    const float edge = previous->Frame().right;
    const PRect bar = Frame();
    SetFrame(PRect(edge, bar.top, edge + fThickness, bar.bottom));

    const float nextWidth = drag.nextSize - d;
    const PRect n = next->Frame();
    // Anchored at its right edge: the left edge moves by the change and makes room for the bar.
    next->SetFrame(PRect(n.right - nextWidth, n.top, n.right, n.bottom));
    next->GetPreferredSize(nullptr, &preferredHeight);
    next->SetPreferredSize(nextWidth, preferredHeight);
    if ((fOptions & REPORT_NEXT) != 0) {
        drag.reported = true;
        drag.reportedSize = nextWidth;
        if (onNextResized)
            onNextResized(nextWidth);
    }
    next->Layout(nextWidth, next->Frame().Height());
    // Joins the old and new frames of both neighbours with the bar's old frame, so that areas they
    // have left are redrawn too.
    Window()->Invalidate(p.Union(previous->Frame()).Union(n).Union(next->Frame()).Union(bar));
}

// The counterpart of dragWidths along the vertical axis: the previous element keeps its top edge
// and the next one its bottom edge. It differs in its handling of layout rules, where a second
// rule of the previous element may be updated and the next element may be given a rule.
void ResizeBar::dragHeights(Drag& drag, PPoint pointer)
{
    UIElement* previous = drag.previous;
    UIElement* next = drag.next;
    float previousMin, previousMax, nextMin, nextMax;
    previous->GetDeclaredLimits(nullptr, nullptr, &previousMin, &previousMax);
    next->GetDeclaredLimits(nullptr, nullptr, &nextMin, &nextMax);
    const float d = clampDelta(pointer.y - drag.start.y, drag.previousSize, previousMin,
        previousMax, drag.nextSize, nextMin, nextMax);
    UIWindowLocker locker(Window());

    const float previousHeight = drag.previousSize + d;
    const PRect p = previous->Frame();
    previous->SetFrame(PRect(p.left, p.top, p.right, p.top + previousHeight));
    float preferredWidth = 0;
    previous->GetPreferredSize(&preferredWidth, nullptr);
    previous->SetPreferredSize(preferredWidth, previousHeight);
    if ((fOptions & PIN_PREVIOUS) != 0) {
        previous->PinHeight(previousHeight);
        if (previous->LayoutRuleCode(0) == kFixedHeightRule)
            previous->SetLayoutRule(kFixedHeightRule, previousHeight);
        // The preferred-height rule is looked for in the second slot, apart from the fixed-height
        // rule in the first, so both can be updated in one move.
        if (previous->LayoutRuleCode(1) == kPreferredHeightRule)
            previous->SetLayoutRule(kPreferredHeightRule, previousHeight);
        if (onPreviousResized)
            onPreviousResized(previousHeight);
    }
    previous->Layout(previous->Frame().Width(), previousHeight);

    const float edge = previous->Frame().bottom;
    const PRect bar = Frame();
    SetFrame(PRect(bar.left, edge, bar.right, edge + fThickness));

    // A next element whose first rule code is 0 gets the fixed-height rule, with the preferred
    // height it had before this move. The check at the end of MouseDown can then find that rule
    // and store the final height in it.
    if (next->LayoutRuleCode(0) == 0) {
        float preferredHeight = 0;
        next->GetPreferredSize(nullptr, &preferredHeight);
        next->SetLayoutRule(kFixedHeightRule, preferredHeight);
    }
    const float nextHeight = drag.nextSize - d;
    const PRect n = next->Frame();
    next->SetFrame(PRect(n.left, n.bottom - nextHeight, n.right, n.bottom));
    next->GetPreferredSize(&preferredWidth, nullptr);
    next->SetPreferredSize(preferredWidth, nextHeight);
    if ((fOptions & REPORT_NEXT) != 0) {
        drag.reported = true;
        drag.reportedSize = nextHeight;
        if (onNextResized)
            onNextResized(nextHeight);
    }
    next->Layout(next->Frame().Width(), nextHeight);
    Window()->Invalidate(p.Union(previous->Frame()).Union(n).Union(next->Frame()).Union(bar));
}
