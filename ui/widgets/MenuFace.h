// The face of a button that opens a menu, in window coordinates, and the half-open test
// of a press against it; shared by the pop-up button and the menu selector.
#pragma once
#include "ui/widgets/UIButton.h"

inline PRect MenuFaceRect(const UIButton& button)
{
    const PRect frame = button.Frame();
    float ax = 0, ay = 0, width = 0, height = 0;
    button.GetMenuAnchor(&ax, &ay, &width, &height);
    if (width <= 0)
        width = frame.Width();
    if (height <= 0)
        height = frame.Height();
    return PRect(frame.left + ax, frame.top + ay, frame.left + ax + width,
        frame.top + ay + height);
}

inline bool FaceContains(const PRect& face, PPoint point)
{
    return point.x >= face.left && point.x < face.right && point.y >= face.top
        && point.y < face.bottom;
}
