// Raw X11 calls on windows that SDL made; the display is SDL's connection.
#pragma once

namespace platform {

// WM_CLASS: both the instance and the class name are the name.
void SetX11WindowClass(void* display, unsigned long window, const char* name);
// Where the window's top-left corner lies on the screen, as the server has it now; false
// while the window is not viewable (a window manager maps it once it has placed it).
bool X11ViewableOrigin(void* display, unsigned long window, int& x, int& y);

} // namespace platform
