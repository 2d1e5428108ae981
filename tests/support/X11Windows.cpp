// Finding and closing top-level X windows.
#include "tests/support/X11Windows.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <string>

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

std::vector<Window> ShownWindows(Display* display, const char* title)
{
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned int i = 0; i < count; i++) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &attributes) != 0
                && attributes.map_state == IsViewable)
                found.push_back(children[i]);
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

int WindowPicture::CountDifferent(const WindowPicture& other, int left, int top, int right, int bottom) const
{
    if (other.width != width || other.height != height)
        return (right - left) * (bottom - top);
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height); y++) {
        for (int x = std::max(left, 0); x < std::min(right, width); x++)
            count += At(x, y) != other.At(x, y) ? 1 : 0;
    }
    return count;
}

WindowPicture GrabArea(Display* display, Window window, int x, int y, int width, int height)
{
    WindowPicture picture;
    if (window == 0 || width <= 0 || height <= 0)
        return picture;
    XImage* image = XGetImage(display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; row++) {
        for (int column = 0; column < width; column++)
            picture.pixels[size_t(row) * size_t(width) + size_t(column)] = uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF;
    }
    XDestroyImage(image);
    return picture;
}

WindowPicture GrabWindow(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return WindowPicture();
    return GrabArea(display, window, 0, 0, attributes.width, attributes.height);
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
