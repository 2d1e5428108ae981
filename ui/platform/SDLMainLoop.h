// The SDL main loop: all SDL work happens on the main thread. Other threads push the one
// registered window user event with a request code; the main thread carries it out.
#pragma once
#include <functional>
#include "core/Types.h"

union SDL_Event;

// Codes of the window user event.
enum WindowRequest : int32 {
    kRequestRunFunctions = 0,
    kRequestCreateWindow = 1,
    kRequestDestroyWindow = 2,
    kRequestHide = 3,
    kRequestShow = 4,
    kRequestMove = 5,
    kRequestResize = 6,
    kRequestActivate = 7,
    kRequestWakeUp = 10,
    kRequestSetCursor = 11,
    kRequestSizeLimits = 12,
    kRequestRefreshCursor = 13,
    kRequestKeyboardHook = 14,
    kRequestHelp = 20,
    kRequestPopUpMenu = 21,
    kRequestShellMenu = 22,
    kRequestMenuScroll = 23,
    // Ours: data1 is a MainThreadCall to run (window id 0).
    kRequestCall = 30,
};

constexpr uint32 kAllWindows = 0xFFFFFFFF;

// A function for the main thread and the semaphore its caller waits on (may be null).
struct MainThreadCall {
    std::function<void()> function;
    class Semaphore* done = nullptr; // not owned
};

// Registers the event type on first use.
uint32 WindowUserEventType();
// 0, or -1 when SDL's queue refused the event.
int32 PushWindowUserEvent(uint32 windowId, int32 code, void* data1, void* data2);
// Makes the loop's next poll return (code 10).
void WakeMainLoop();

// The thread that runs the main loop (0 before it starts).
uint32 MainThreadId();
void SetMainThreadId(uint32 threadId);
bool IsMainThread();
// Runs the function on the main thread and returns after it ran; inline on the main thread
// or when no main loop runs.
void CallOnMainThread(const std::function<void()>& function);

// Makes the calling thread the main thread and lets other threads queue work for the loop
// from now on, before the loop itself starts (threads started in between must not do the
// main thread's work themselves).
void PrepareMainLoop();
// Runs until the application is gone or quits.
void SDLMainLoop();
// Delivers one event to the window or windows it concerns.
void SDLEventRouter(const SDL_Event& event);
