// Raw X11 window calls.
#include "platform/X11Window.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace platform {

namespace {

// Xlib ends the process anyway if this handler returns. _exit skips exit handlers and static
// destructors, which could otherwise call Xlib on the dead connection.
int endOnLostDisplay(Display*)
{
    static const char kMessage[] = "The connection to the X server was lost.\n";
    ssize_t written = write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
    (void)written;
    _exit(1);
}

} // namespace

void SetX11WindowClass(void* display, unsigned long window, const char* name)
{
    XClassHint* hint = XAllocClassHint();
    if (hint == nullptr)
        return;
    hint->res_name = const_cast<char*>(name);
    hint->res_class = const_cast<char*>(name);
    // Xlib writes both strings into the window's WM_CLASS property here, so the hint can be freed
    // at once; name stays the caller's.
    XSetClassHint(static_cast<Display*>(display), window, hint);
    XFree(hint);
}

// Gives the window's top left corner in root coordinates. A window that is unmapped, or has an
// unmapped ancestor, gives false.
bool X11ViewableOrigin(void* display, unsigned long window, int& x, int& y)
{
    Display* connection = static_cast<Display*>(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return false;
    Window child = 0;
    return XTranslateCoordinates(connection, window, attributes.root, 0, 0, &x, &y, &child) != 0;
}

void EndProcessOnLostDisplay()
{
    XSetIOErrorHandler(endOnLostDisplay);
}

} // namespace platform
