// Top-level windows of an X server as a test or benchmark sees them from outside: found
// by title once they are shown, their pixels read, and asked to close the way a window
// manager asks.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace testing_support {

// The pixels of a window (or of a part of it, or of the screen) at one moment, 0xRRGGBB.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool operator==(const WindowPicture&) const = default;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // How many pixels of the rectangle (right and bottom excluded) differ from the other's.
    int CountDifferent(const WindowPicture& other, int left, int top, int right, int bottom) const;
};

// The whole window's picture; empty when it is not shown.
WindowPicture GrabWindow(Display* display, Window window);
// A rectangle of the window in its own coordinates; empty when it cannot be read.
WindowPicture GrabArea(Display* display, Window window, int x, int y, int width, int height);

// Xlib ends the process on a protocol error by default; a window that vanishes between
// two requests (SDL makes short-lived helper windows) must not end a test.
void IgnoreXErrors();
// A shown (viewable) top-level window with the title, 0 when there is none yet; its
// attributes go to the optional output.
Window FindShownWindow(Display* display, const char* title,
    XWindowAttributes* attributes = nullptr);
// The shown (viewable) top-level windows with the title, in stacking order (the topmost
// last).
std::vector<Window> ShownWindows(Display* display, const char* title);
// Sends WM_DELETE_WINDOW as a window manager does when the user closes the window.
void AskToClose(Display* display, Window window);

} // namespace testing_support
