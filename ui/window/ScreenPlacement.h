// Where a window may lie: a frame kept inside the usable area of the screen it opens on
// (the screens' areas without panels and docks), as a user expects of every window a
// program opens or restores.
#pragma once

#include <vector>

#include "core/PRect.h"

// The area of the screen the frame opens on: the one holding the frame's centre, else the
// one it overlaps most, else the one nearest to it. An empty rectangle when there is none.
PRect ScreenAreaFor(PRect frame, const std::vector<PRect>& areas);

// The frame moved up or left (or down or right) until it lies inside the area, and made
// smaller where it is larger than the area. An invalid area leaves the frame as it is.
PRect FitFrameIntoArea(PRect frame, PRect area);

// The frame fitted into the area of the screen it opens on.
PRect FitFrameToScreens(PRect frame, const std::vector<PRect>& areas);
