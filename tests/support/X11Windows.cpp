// Finding and closing top-level X windows.
#include "tests/support/X11Windows.h"

#include <cstring>

namespace testing_support {

namespace {

int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

void IgnoreXErrors()
{
    XSetErrorHandler(ignoreError);
}

Window FindShownWindow(Display* display, const char* title, XWindowAttributes* attributes)
{
    Window root = DefaultRootWindow(display);
    Window parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) == 0 || name == nullptr)
            continue;
        XWindowAttributes shown{};
        if (strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &shown) != 0
            && shown.map_state == IsViewable) {
            found = children[i];
            if (attributes != nullptr)
                *attributes = shown;
        }
        XFree(name);
    }
    XFree(children);
    return found;
}

void AskToClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace testing_support
