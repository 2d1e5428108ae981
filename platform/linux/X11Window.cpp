// Raw X11 window calls.
#include "platform/X11Window.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

void SetX11WindowClass(void* display, unsigned long window, const char* name)
{
    XClassHint* hint = XAllocClassHint();
    if (hint == nullptr)
        return;
    hint->res_name = const_cast<char*>(name);
    hint->res_class = const_cast<char*>(name);
    XSetClassHint(static_cast<Display*>(display), window, hint);
    XFree(hint);
}

} // namespace platform
