// Drag cursors: the image of what is dragged made into a cursor, with rounded corners,
// three quarters opaque and with the mouse arrow on top at the hot spot.
#pragma once

#include <memory>

#include "draw/PBitmap.h"

// The cursor's pixels (straight ARGB) made from a 32-bit image: corners cut by a disc of
// radius 3 when asked, every alpha three quarters, the built-in arrow blended with its tip
// at the hot spot when asked. Null for an empty image or when memory is refused.
std::unique_ptr<PBitmap> DragCursorPixels(const PBitmap& image, int32 hotX, int32 hotY,
    bool arrow, bool corners);

// The built-in arrow: a black-outlined white pointer, its tip at the top-left pixel.
const PBitmap& DragArrowImage();

// A native cursor from the image for the display (an X11 cursor on SDL's connection), 0
// when it cannot be made. Main thread.
unsigned long CreateCursorFromBitmap(void* display, const PBitmap& image, int32 hotX,
    int32 hotY, bool arrow, bool corners);
