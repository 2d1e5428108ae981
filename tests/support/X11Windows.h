// Top-level windows of an X server as a test or benchmark sees them from outside: found
// by title once they are shown, and asked to close the way a window manager asks.
#pragma once

#include <X11/Xlib.h>

namespace testing_support {

// Xlib ends the process on a protocol error by default; a window that vanishes between
// two requests (SDL makes short-lived helper windows) must not end a test.
void IgnoreXErrors();
// A shown (viewable) top-level window with the title, 0 when there is none yet; its
// attributes go to the optional output.
Window FindShownWindow(Display* display, const char* title,
    XWindowAttributes* attributes = nullptr);
// Sends WM_DELETE_WINDOW as a window manager does when the user closes the window.
void AskToClose(Display* display, Window window);

} // namespace testing_support
