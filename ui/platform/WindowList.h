// The process-wide list of open platform windows, as the main loop sees them: each can be
// found by its SDL id or native handle, takes its SDL events and redraws for a present.
#pragma once
#include "core/PMutex.h"
#include "core/Types.h"

union SDL_Event;

// The part of a platform window that the main loop drives; every call is on the main
// thread.
class SDLWindowPort {
public:
    virtual ~SDLWindowPort() = default;
    virtual uint32 SDLWindowID() = 0;
    virtual unsigned long NativeWindowHandle() = 0;
    virtual void OnSDLEvent(const SDL_Event& event) = 0;
    // The draw and present step of one pass: answers whether it presented. texturesLost is
    // consumed by the first window that re-creates its texture.
    virtual bool DrawAndPresent(bool& texturesLost, bool alwaysPresent) = 0;
};

// Recursive; taken before any window lock. No thread that holds it waits for the main
// thread.
PMutex& WindowListMutex();
void AddWindowToList(SDLWindowPort* window);
void RemoveWindowFromList(SDLWindowPort* window);
bool IsValidWindow(const SDLWindowPort* window);
// Callers hold the window-list mutex for these.
int32 CountWindows();
SDLWindowPort* WindowAt(int32 index);
// Under the mutex; null when no listed window matches.
SDLWindowPort* FindWindowBySDLId(uint32 windowId);
SDLWindowPort* FindWindowByNativeHandle(unsigned long handle);
