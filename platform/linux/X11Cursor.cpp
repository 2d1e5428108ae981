// Colour cursors through libXcursor, which wants premultiplied pixels.
#include "platform/X11Cursor.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace platform {

// Builds a cursor from width * height unpremultiplied ARGB pixels stored row by row, and returns 0
// on bad arguments or failure. The caller's pixels are only read.
unsigned long CreateColorCursor(void* display, int width, int height, const uint32_t* argb,
    int hotX, int hotY)
{
    if (display == nullptr || argb == nullptr || width <= 0 || height <= 0)
        return 0;
    XcursorImage* image = XcursorImageCreate(width, height);
    if (image == nullptr)
        return 0;
    // The hot spot must lie inside the image: in a 32-pixel-wide cursor, 40 becomes 31.
    image->xhot = XcursorDim(std::clamp(hotX, 0, width - 1));
    image->yhot = XcursorDim(std::clamp(hotY, 0, height - 1));
    for (int i = 0; i < width * height; i++) {
        const uint32_t pixel = argb[i];
        const uint32_t alpha = pixel >> 24;
        uint32_t premultiplied = alpha << 24;
        // Each colour channel is scaled by alpha, rounding down: 0x80FF4000 has alpha 128, so red
        // 255 becomes 128, green 64 becomes 32, and the result is 0x80802000.
        for (int shift = 0; shift < 24; shift += 8)
            premultiplied |= (((pixel >> shift) & 0xFF) * alpha / 255) << shift;
        image->pixels[i] = premultiplied;
    }
    const Cursor cursor = XcursorImageLoadCursor(static_cast<Display*>(display), image);
    XcursorImageDestroy(image);
    return cursor;
}

unsigned long LoadThemeCursor(void* display, const char* name)
{
    if (display == nullptr)
        return 0;
    return XcursorLibraryLoadCursor(static_cast<Display*>(display), name);
}

void FreeCursor(void* display, unsigned long cursor)
{
    // Zero is what the creating functions return on failure, so their result can be passed here
    // unchecked.
    if (display != nullptr && cursor != 0)
        XFreeCursor(static_cast<Display*>(display), cursor);
}

} // namespace platform
