// Colour and theme cursors on an X11 connection (libXcursor).
#pragma once

#include <cstdint>

namespace platform {

// A cursor from straight (not premultiplied) ARGB pixels, row after row; the hot spot is
// kept inside the image. 0 when it cannot be made.
unsigned long CreateColorCursor(void* display, int width, int height, const uint32_t* argb,
    int hotX, int hotY);
// A cursor of the user's cursor theme by name ("dnd-copy"), 0 when the theme lacks it.
unsigned long LoadThemeCursor(void* display, const char* name);
void FreeCursor(void* display, unsigned long cursor);

} // namespace platform
