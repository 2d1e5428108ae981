// The display a window is on, and the scale of new windows.
#pragma once
#include <vector>

#include "core/PRect.h"

class UIWindowBase;

// The size of the display that holds the window (the first display without one), at the
// origin: (0, 0, width, height). When SDL cannot tell, (0, 0, 1920, 1200).
PRect GetDisplayBounds(UIWindowBase* window);
// The usable areas of the displays (without panels and docks) in screen coordinates; the
// first display's size at the origin when SDL cannot tell.
std::vector<PRect> UsableScreenAreas();
// Device pixels per point of a new window.
float DefaultWindowScale();
