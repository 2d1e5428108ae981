// What the plain value texts share (value fields in plain style, the tempo and generic
// controllers): the text colour that follows the hover, the hover itself, and the vertical
// drag: up raises the value by a quarter unit per pixel, rounded down, or by a twentieth per
// pixel, unrounded, when fine (Shift held at the press).
#pragma once

#include <functional>

#include "core/PPoint.h"
#include "ui/UIElement.h"

class UIWindowBase;

constexpr uint32 kPlainTextColor = 0xB20000;  // "Button text"
constexpr uint32 kPlainHoverColor = 0xF10000; // "Global selection active"

// The hover after a MouseMoved; true when it changed and the text must be drawn again. A
// transit of 0 changes nothing; leaving clears the hover and, without a drag, puts the arrow
// cursor back; otherwise the hover is whether the point lies in the text's area.
bool FollowPlainTextHover(bool& hovered, bool inside, UITransitMode transit,
    const PMessage* dragged, UIWindowBase* window);

// The value for a pointer movedUp pixels above the press.
double VerticalDragValue(double start, double movedUp, bool fine);

// Shows the up-down cursor and tracks the pointer until the buttons are released, handing
// step the value of each new position. step answers false once the control is gone; later
// positions are then ignored. The cursor is the arrow again at the end.
void TrackVerticalTextDrag(UIWindowBase* window, PPoint press, double start, bool fine,
    const std::function<bool(double value)>& step);
