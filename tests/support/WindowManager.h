// A window manager (Debian's openbox) on a test's X server, so that the windows a test
// watches get frames with title bars and can be maximised, as on a desktop; and the window
// geometry and states such a manager keeps.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "tests/support/ChildProcess.h"

namespace testing_support {

class WindowManager {
public:
    // display: ":N"; home: the folder the manager's HOME and XDG folders point into.
    WindowManager(const std::string& display, const std::string& home);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether the manager came up and manages the screen.
    bool Running() const { return fRunning; }

private:
    std::unique_ptr<ChildProcess> fProcess;
    bool fRunning = false;
};

// A window's client area in root coordinates.
struct ClientFrame {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClientFrame&) const = default;
};
ClientFrame ClientFrameOf(Display* display, Window window);
// The frame's borders the manager announced (_NET_FRAME_EXTENTS): left, right, top, bottom.
struct FrameExtents {
    long left = 0, right = 0, top = 0, bottom = 0;
};
FrameExtents FrameExtentsOf(Display* display, Window window);
// Whether the window is maximised both ways (_NET_WM_STATE).
bool IsMaximized(Display* display, Window window);
// Asks the manager to maximise the window, as its title bar's button does.
void AskToMaximize(Display* display, Window window);
// Moves the window's client area by the manager, as a user's drag of the title bar does.
void AskToMove(Display* display, Window window, int x, int y);

} // namespace testing_support
