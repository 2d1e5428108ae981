// SDL_GetWindowWMInfo for the X11 window behind an SDL window.
#include "ui/platform/NativeWindow.h"
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include "platform/X11Window.h"

namespace {

// Asks SDL for the native handles behind a window; the functions below go through it and fall back
// to 0, null, nothing or SDL's own position when the window is not an X11 one.
bool x11Info(SDL_Window* window, SDL_SysWMinfo& info)
{
    // SDL reads this version before filling info; left unset, the query fails.
    SDL_VERSION(&info.version);
    // The subsystem test comes last and guards the callers, since info.info is a union whose x11
    // member is valid only for X11.
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE
        && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

unsigned long X11WindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    return x11Info(window, info) ? info.info.x11.window : 0;
}

void* X11DisplayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    return x11Info(window, info) ? static_cast<void*>(info.info.x11.display) : nullptr;
}

void SetNativeWindowClass(SDL_Window* window, const char* className)
{
    SDL_SysWMinfo info;
    if (x11Info(window, info))
        platform::SetX11WindowClass(info.info.x11.display, info.info.x11.window, className);
}

bool ShownWindowOrigin(SDL_Window* window, int& x, int& y)
{
    SDL_SysWMinfo info;
    if (x11Info(window, info))
        return platform::X11ViewableOrigin(info.info.x11.display, info.info.x11.window, x, y);
    SDL_GetWindowPosition(window, &x, &y);
    return true;
}
