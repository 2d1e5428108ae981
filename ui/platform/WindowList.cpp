// The window list.
#include "ui/platform/WindowList.h"
#include <vector>

namespace {

PMutex sMutex;
std::vector<SDLWindowPort*> sWindows; // not owned; guarded by sMutex

} // namespace

PMutex& WindowListMutex()
{
    return sMutex;
}

void AddWindowToList(SDLWindowPort* window)
{
    PMutexLocker locker(sMutex);
    sWindows.push_back(window);
}

void RemoveWindowFromList(SDLWindowPort* window)
{
    PMutexLocker locker(sMutex);
    // Erases all entries equal to the pointer, so a window added twice is gone after one call; an
    // unlisted pointer changes nothing.
    std::erase(sWindows, window);
}

bool IsValidWindow(const SDLWindowPort* window)
{
    PMutexLocker locker(sMutex);
    for (SDLWindowPort* listed : sWindows) {
        // Compares addresses without dereferencing the argument, so a pointer to a destroyed
        // window may be passed.
        if (listed == window)
            return true;
    }
    return false;
}

int32 CountWindows()
{
    return int32(sWindows.size());
}

SDLWindowPort* WindowAt(int32 index)
{
    // A negative index is rejected before the cast to size_t, where it would become huge.
    return index >= 0 && index < int32(sWindows.size()) ? sWindows[size_t(index)] : nullptr;
}

SDLWindowPort* FindWindowBySDLId(uint32 windowId)
{
    PMutexLocker locker(sMutex);
    for (SDLWindowPort* window : sWindows) {
        // The lock ends on return: a caller that keeps using the pointer holds the recursive mutex
        // around the lookup and the use.
        if (window->SDLWindowID() == windowId)
            return window;
    }
    return nullptr;
}

SDLWindowPort* FindWindowByNativeHandle(unsigned long handle)
{
    PMutexLocker locker(sMutex);
    for (SDLWindowPort* window : sWindows) {
        if (window->NativeWindowHandle() == handle)
            return window;
    }
    return nullptr;
}
