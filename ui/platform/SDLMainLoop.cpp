// The SDL main loop and event router.
#include "ui/platform/SDLMainLoop.h"
#include <SDL2/SDL.h>
#include <atomic>
#include "core/PThread.h"
#include "core/Semaphore.h"
#include "ui/PApplication.h"
#include "ui/platform/DrawnMenus.h"
#include "ui/platform/SDLDrag.h"
#include "ui/platform/SysWMEvent.h"
#include "ui/platform/WindowList.h"

namespace {

// Runs the program's event loop: each round polls SDL's queue, routes events to windows, drains
// the application's tasks and then redraws. Other threads reach the main thread by pushing a user
// event, whose type is registered once and shared through an atomic. A blocking call sends a
// pointer to a record on its own stack and waits on a semaphore until the loop has run it. The
// main thread's id and the running flag decide whether a call runs inline or is queued, so both
// are set before the loop polls.
std::atomic<uint32> sUserEventType{0};
std::atomic<uint32> sMainThread{0};
std::atomic<bool> sLoopRunning{false};

uint32 eventWindowId(const SDL_Event& event)
{
    if (event.type == WindowUserEventType())
        return event.user.windowID;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTEDITING:
            return event.edit.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPBEGIN:
        case SDL_DROPCOMPLETE:
            return event.drop.windowID;
        default:
            // Events that name no window, such as device or application events, go to every listed
            // window.
            return kAllWindows;
    }
}

void runCall(void* data)
{
    // The record belongs to the waiting caller and may vanish once done is released, so nothing
    // may touch it after that.
    MainThreadCall* call = static_cast<MainThreadCall*>(data);
    call->function();
    if (call->done != nullptr)
        call->done->Release(1);
}

// The draw pass: every listed window redraws what changed and presents.
bool drawPass(bool& texturesLost)
{
    bool presented = false;
    PMutexLocker locker(WindowListMutex());
    for (int32 i = 0; i < CountWindows(); ++i) {
        // The list stays locked for the whole pass, so the indexes hold while windows draw. One
        // window that presented is enough for true.
        if (WindowAt(i)->DrawAndPresent(texturesLost, false))
            presented = true;
    }
    return presented;
}

} // namespace

uint32 WindowUserEventType()
{
    uint32 type = sUserEventType.load();
    if (type == 0) {
        uint32 registered = SDL_RegisterEvents(1);
        // Registration failed; the stored type stays 0, so the next call tries again.
        if (registered == uint32(-1))
            return 0;
        // When two threads register at once, the first to store wins. The failed exchange loads
        // the winner's value into type, so both return the same one.
        if (!sUserEventType.compare_exchange_strong(type, registered))
            return type;
        type = registered;
    }
    return type;
}

int32 PushWindowUserEvent(uint32 windowId, int32 code, void* data1, void* data2)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = WindowUserEventType();
    event.user.timestamp = SDL_GetTicks();
    event.user.windowID = windowId;
    event.user.code = code;
    event.user.data1 = data1;
    event.user.data2 = data2;
    // SDL_PushEvent answers 1 when queued, 0 when filtered out and a negative number on error; the
    // last two both become -1. SDL copies the event, so a local one is enough.
    return SDL_PushEvent(&event) == 1 ? 0 : -1;
}

void WakeMainLoop()
{
    if (sLoopRunning.load())
        PushWindowUserEvent(0, kRequestWakeUp, nullptr, nullptr);
}

uint32 MainThreadId()
{
    return sMainThread.load();
}

void SetMainThreadId(uint32 threadId)
{
    sMainThread.store(threadId);
}

bool IsMainThread()
{
    uint32 main = sMainThread.load();
    // Until an id is set, every thread counts as the main one, so early calls run inline.
    return main == 0 || main == CurrentThreadId();
}

void CallOnMainThread(const std::function<void()>& function)
{
    if (IsMainThread() || !sLoopRunning.load()) {
        function();
        return;
    }
    Semaphore done;
    // Lives on this stack, which is why the function must not return before the semaphore is
    // released.
    MainThreadCall call{function, &done};
    if (PushWindowUserEvent(0, kRequestCall, &call, nullptr) != 0) {
        function();
        return;
    }
    done.Acquire();
}

void SDLEventRouter(const SDL_Event& event)
{
    // The drag is asked first; a menu sees only what the drag left.
    if (DragSessionTakesEvent(event) || DrawnMenuTakesEvent(event))
        return;
    // These events carry a native window handle instead of an SDL window id, so they are matched
    // before the id lookup.
    if (event.type == SDL_SYSWMEVENT) {
        if (SDLWindowPort* window = FindWindowByNativeHandle(SysWMEventWindow(event)))
            window->OnSDLEvent(event);
        return;
    }
    uint32 windowId = eventWindowId(event);
    if (windowId == 0) {
        // Id 0 marks requests for the main thread itself. A wake-up also ends here and does
        // nothing more: its arrival makes the loop drain the tasks after routing.
        if (event.type == WindowUserEventType()
            && (event.user.code == kRequestCreateWindow || event.user.code == kRequestCall))
            runCall(event.user.data1);
        return;
    }
    if (windowId == kAllWindows) {
        PMutexLocker locker(WindowListMutex());
        for (int32 i = 0; i < CountWindows(); ++i)
            WindowAt(i)->OnSDLEvent(event);
        return;
    }
    if (SDLWindowPort* window = FindWindowBySDLId(windowId)) {
        window->OnSDLEvent(event);
        return;
    }
    // An SDL window outside the list can still receive events through a handler stored in its
    // window data.
    SDL_Window* sdlWindow = SDL_GetWindowFromID(windowId);
    if (sdlWindow == nullptr)
        return;
    using Handler = void (*)(const SDL_Event*);
    if (void* handler = SDL_GetWindowData(sdlWindow, "EventHandler"))
        reinterpret_cast<Handler>(handler)(&event);
}

void PrepareMainLoop()
{
    SetMainThreadId(CurrentThreadId());
    sLoopRunning.store(true);
}

void SDLMainLoop()
{
    PrepareMainLoop();
    // SDL leaves these events off by default, and the router's native handle branch needs them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    bool texturesLost = false;
    for (;;) {
        PApplication* application = PApplication::Current();
        if (application == nullptr || !application->MainLoopRunning())
            break;
        bool mustEnd = false;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            // Fetched again for each event, because handling the previous one may have ended the
            // application.
            application = PApplication::Current();
            if (application == nullptr || !application->MainLoopRunning()) {
                mustEnd = true;
                break;
            }
            if (event.type == SDL_QUIT) {
                application->SetQuitRequested();
                application->PostWhat('QWIT');
            } else if (event.type == SDL_RENDER_TARGETS_RESET
                || event.type == SDL_RENDER_DEVICE_RESET) {
                // Polling stops here so that the draw pass learns of the lost textures at once;
                // the remaining events wait for the next round.
                texturesLost = true;
                break;
            } else {
                SDLEventRouter(event);
                application->TaskQueue()->Drain(CurrentThreadId());
            }
        }
        // Tasks due later, or queued while no event came, run without waiting for one.
        if (!mustEnd)
            application->TaskQueue()->Drain(CurrentThreadId());
        // When no window presented anything, a 10 ms pause keeps an idle loop from spinning.
        if (!drawPass(texturesLost))
            SDL_Delay(10);
        if (mustEnd)
            break;
    }
    // Cleared before the last drain, so later CallOnMainThread callers run inline instead of
    // queueing.
    sLoopRunning.store(false);
    // Callers that queued work after the loop ended must not wait for ever.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == WindowUserEventType()
            && (event.user.code == kRequestCall || event.user.code == kRequestCreateWindow))
            runCall(event.user.data1);
    }
}
