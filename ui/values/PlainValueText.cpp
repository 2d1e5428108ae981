// The plain value texts' hover and vertical drag.
#include "ui/values/PlainValueText.h"

#include <cmath>

#include "ui/platform/MouseCursor.h"
#include "ui/window/UIWindowBase.h"

namespace {

// The hover flag and the start value belong to the caller; nothing is kept here between calls.
// During a drag each position is measured from the press, not from the previous position, so
// rounding does not add up.
constexpr double kUnitsPerPixel = 0.25;
constexpr double kFineUnitsPerPixel = 0.05;
constexpr int32 kArrowCursor = 0;
constexpr int32 kUpDownCursor = 2;

} // namespace

bool FollowPlainTextHover(bool& hovered, bool inside, UITransitMode transit,
    const PMessage* dragged, UIWindowBase* window)
{
    if (int32(transit) == 0)
        return false;
    // Leaving reports a change even when the hover was already off.
    if (transit == UI_EXITED) {
        hovered = false;
        if (dragged == nullptr && window != nullptr)
            SetMouseCursor(kArrowCursor, window);
        return true;
    }
    if (inside == hovered)
        return false;
    hovered = inside;
    return true;
}

double VerticalDragValue(double start, double movedUp, bool fine)
{
    // Rounding goes down on both sides of the start: from 10, three pixels up give 10.75 and so
    // 10, while one pixel down gives 9.75 and so 9.
    return fine ? start + movedUp * kFineUnitsPerPixel : std::floor(start + movedUp * kUnitsPerPixel);
}

void TrackVerticalTextDrag(UIWindowBase* window, PPoint press, double start, bool fine,
    const std::function<bool(double value)>& step)
{
    SetMouseCursor(kUpDownCursor, window);
    bool gone = false;
    window->TrackMouseMoves(
        [&](PPoint position) {
            if (!gone)
                gone = !step(VerticalDragValue(start, press.y - position.y, fine));
        },
        true);
    SetMouseCursor(kArrowCursor, window);
}
