// Raw X11 calls on windows that SDL made; the display is SDL's connection.
#pragma once

namespace platform {

// WM_CLASS: both the instance and the class name are the name.
void SetX11WindowClass(void* display, unsigned long window, const char* name);
// Where the window's top-left corner lies on the screen, as the server has it now; false
// while the window is not viewable (a window manager maps it once it has placed it).
bool X11ViewableOrigin(void* display, unsigned long window, int& x, int& y);
// From now on a lost connection to the X server (the server ended, the session closed)
// ends the process at once with status 1, on every connection, also in the children SDL
// forks for its message boxes. Xlib's own answer, exit(), runs the static destructors while
// other threads still wait on them, and hangs there for ever.
void EndProcessOnLostDisplay();

} // namespace platform
