// openbox on a test's X server, and what it keeps of the windows.
#include "tests/support/WindowManager.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "tests/support/WaitUntil.h"

namespace testing_support {

namespace {

// The manager announces itself on the root window once it manages the screen.
bool managed(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success
        && count == 1;
    if (data != nullptr)
        XFree(data);
    return found;
}

// openbox announces itself before it handles the first requests to map a window, and a
// request made in between is lost: that window is never mapped (and SDL waits for it to be,
// for ever). A window of the test's own, asked again until the manager has mapped it, shows
// that the manager has come that far.
bool mapsWindows(Display* display, int patienceMilliseconds)
{
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XSelectInput(display, probe, StructureNotifyMask);
    XEvent event;
    auto asked = std::chrono::steady_clock::time_point();
    const bool mapped = WaitUntil([&] {
        if (XCheckTypedWindowEvent(display, probe, MapNotify, &event))
            return true;
        if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(200)) {
            XMapWindow(display, probe);
            XFlush(display);
            asked = std::chrono::steady_clock::now();
        }
        return false;
    }, patienceMilliseconds);
    XDestroyWindow(display, probe);
    XSync(display, False);
    return mapped;
}

std::vector<long> longProperty(Display* display, Window window, const char* name, Atom kind)
{
    std::vector<long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, kind, &type, &format,
            &count, &after, &data) == Success
        && data != nullptr && format == 32) {
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr)
        XFree(data);
    return values;
}

void sendToRoot(Display* display, Window window, const char* message, long a, long b, long c, long d)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    event.xclient.data.l[3] = d;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

} // namespace

WindowManager::WindowManager(const std::string& display, const std::string& home)
{
    std::filesystem::create_directories(home + "/config");
    const char* path = std::getenv("PATH");
    fProcess = std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"},
        std::vector<std::string>{"DISPLAY=" + display, "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
            "XDG_RUNTIME_DIR=" + home, std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin")});
    if (fProcess->Pid() < 0)
        return;
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return;
    fRunning = WaitUntil([&] { return managed(connection) || fProcess->Wait(0) != -1; }, 30000) && managed(connection)
        && mapsWindows(connection, 30000);
    XCloseDisplay(connection);
}

WindowManager::~WindowManager() = default;

ClientFrame ClientFrameOf(Display* display, Window window)
{
    ClientFrame frame;
    XWindowAttributes attributes{};
    Window child = 0;
    if (XGetWindowAttributes(display, window, &attributes) == 0
        || !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &frame.x, &frame.y, &child))
        return ClientFrame();
    frame.width = attributes.width;
    frame.height = attributes.height;
    return frame;
}

FrameExtents FrameExtentsOf(Display* display, Window window)
{
    const std::vector<long> values = longProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    FrameExtents extents;
    if (values.size() == 4)
        extents = {values[0], values[1], values[2], values[3]};
    return extents;
}

bool IsMaximized(Display* display, Window window)
{
    const std::vector<long> states = longProperty(display, window, "_NET_WM_STATE", XA_ATOM);
    const long vertical = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    const long horizontal = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    return std::find(states.begin(), states.end(), vertical) != states.end()
        && std::find(states.begin(), states.end(), horizontal) != states.end();
}

void AskToMaximize(Display* display, Window window)
{
    // Source 2: a pager, which stands for the user's own request.
    constexpr long kAdd = 1;
    sendToRoot(display, window, "_NET_WM_STATE", kAdd, long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
        long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2);
}

void AskToMove(Display* display, Window window, int x, int y)
{
    // Gravity static (10): the position is the client area's; x and y given (bits 8, 9),
    // asked for by a pager (source 2 in bits 12 to 15).
    constexpr long kStaticGravityWithPosition = 10 | (1 << 8) | (1 << 9) | (2 << 12);
    sendToRoot(display, window, "_NET_MOVERESIZE_WINDOW", kStaticGravityWithPosition, x, y, 0);
}

} // namespace testing_support
