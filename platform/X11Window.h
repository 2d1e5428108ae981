// Raw X11 calls on windows that SDL made; the display is SDL's connection.
#pragma once

namespace platform {

// WM_CLASS: both the instance and the class name are the name.
void SetX11WindowClass(void* display, unsigned long window, const char* name);

} // namespace platform
