// Finding and closing top-level X windows.
#include "tests/support/X11Windows.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace testing_support {

namespace {

// Xlib ignores the value; returning at all is what keeps the process alive. The failed request
// then shows in its own result, such as a zero status or a null image.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

void IgnoreXErrors()
{
    // The handler holds for the whole process and every display connection, not just for one
    // caller.
    XSetErrorHandler(ignoreError);
}

namespace {

// A window manager puts each top-level window into a frame of its own: the windows with
// the title are looked for a few levels down the tree, in stacking order.
constexpr int kFrameDepth = 3;

// Walks the tree depth first. XQueryTree lists children from the bottom of the stack to the top,
// and found keeps that order.
void collectShown(Display* display, Window window, const char* title, int depth, std::vector<Window>& found)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // The window may have vanished since its parent was listed; its branch is then skipped.
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; i++) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        bool matched = false;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            matched = strcmp(name, title) == 0;
            XFree(name);
        }
        // A window with the title is not searched further, even when it is not viewable, so its
        // own children are never reported.
        if (matched) {
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                found.push_back(children[i]);
        } else if (depth + 1 < kFrameDepth) {
            // Depth 0 looks at the root's children, 1 at theirs and 2 at the level below, where
            // the search stops.
            collectShown(display, children[i], title, depth + 1, found);
        }
    }
    if (children != nullptr)
        XFree(children);
}

} // namespace

Window FindShownWindow(Display* display, const char* title, XWindowAttributes* attributes)
{
    const std::vector<Window> shown = ShownWindows(display, title);
    if (shown.empty())
        return 0;
    if (attributes != nullptr)
        XGetWindowAttributes(display, shown.front(), attributes);
    // With several matches this is the first in stacking order, the lowest one, not the topmost.
    return shown.front();
}

std::vector<Window> ShownWindows(Display* display, const char* title)
{
    std::vector<Window> found;
    collectShown(display, DefaultRootWindow(display), title, 0, found);
    return found;
}

int WindowPicture::CountDifferent(const WindowPicture& other, int left, int top, int right, int bottom) const
{
    // Pictures of different sizes count as different in the whole rectangle, without clipping:
    // from 0, 0 to 10, 5 gives 50.
    if (other.width != width || other.height != height)
        return (right - left) * (bottom - top);
    int count = 0;
    // The rectangle is clipped to the picture, so At is never asked outside its pixels: left -5
    // and right 20 in a picture 10 wide compare columns 0 to 9.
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
    // A rectangle reaching outside the window is a protocol error. It gives a null image only when
    // a handler such as that of IgnoreXErrors is set; the default one ends the process.
    XImage* image = XGetImage(display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    for (int row = 0; row < height; row++) {
        // The mask drops what lies above the 24 colour bits, so that unused or alpha bits cannot
        // make equal colours differ.
        for (int column = 0; column < width; column++)
            picture.pixels[size_t(row) * size_t(width) + size_t(column)] = uint32_t(XGetPixel(image, column, row)) & 0xFFFFFF;
    }
    XDestroyImage(image);
    return picture;
}

WindowPicture GrabWindow(Display* display, Window window)
{
    XWindowAttributes attributes{};
    // Only a viewable window has contents to read; an unmapped one, or one with an unmapped
    // ancestor, gives the empty picture.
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
    // With an empty event mask the server delivers the event to the client that created the
    // window, which decides itself whether to close.
    XSendEvent(display, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
    XFlush(display);
}

} // namespace testing_support
