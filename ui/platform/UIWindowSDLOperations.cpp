// The SDL window's operations for the window object: geometry, title, visibility and
// state, the mouse mirror, message boxes and functions for the main thread. SDL's video
// calls run on the main thread; other threads push a window user event.
#include <SDL2/SDL.h>
#include <initializer_list>
#include "core/Semaphore.h"
#include "ui/platform/Display.h"
#include "ui/platform/InputState.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/MouseCursor.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/window/ScreenPlacement.h"

// Gets work onto the main thread. There the request is carried out before this returns; from
// another thread it is queued as a window user event, comes back through OnSDLEvent() and reaches
// handleUserEvent() later, so such a caller must not expect the window to have changed yet.
// Geometry and size limits are not sent along: setters store them first, and the handler reads
// them when it runs.
void UIWindowSDL::pushRequest(int32 code, void* data1, void* data2)
{
    if (IsMainThread())
        handleUserEvent(code, data1, data2);
    else
        PushWindowUserEvent(fWindowId.load(), code, data1, data2);
}

void UIWindowSDL::handleUserEvent(int32 code, void* data1, void* data2)
{
    switch (code) {
        case kRequestRunFunctions: {
            std::unique_lock<std::mutex> lock(fFunctionMutex);
            while (!fFunctions.empty()) {
                std::function<void()> function = std::move(fFunctions.front());
                fFunctions.pop_front();
                // The queue is unlocked while the function runs, since the function may itself
                // call RunOnMainThread(), which takes this non-recursive mutex. That nested call
                // drains the queue too: with A and B waiting, an A that adds C has B and then C
                // run before A returns.
                lock.unlock();
                function();
                lock.lock();
            }
            break;
        }
        case kRequestDestroyWindow:
            destroySDLWindow();
            // Released only after destroySDLWindow() has returned, so a thread waiting on the
            // semaphore finds that work done. data2 must be a Semaphore or null.
            if (data2 != nullptr)
                static_cast<Semaphore*>(data2)->Release(1);
            break;
        case kRequestHide:
            if (fWindow != nullptr)
                SDL_HideWindow(fWindow);
            break;
        case kRequestShow:
            if (fWindow != nullptr)
                SDL_ShowWindow(fWindow);
            break;
        case kRequestMove:
        case kRequestResize: {
            PRect target;
            {
                std::lock_guard<std::mutex> lock(fStateMutex);
                // Read now rather than when the request was pushed: after two quick moves from
                // another thread, both requests may see the second target.
                target = fTargetFrame;
            }
            if (fWindow == nullptr)
                break;
            if (code == kRequestMove) {
                // The program moves its windows inside the screen only.
                if (OnRealScreen())
                    target = onScreen(target);
                // correctPlacement() still steers a newly placed window towards fRequestedFrame;
                // without this it would pull the window back to the place asked for earlier.
                if (fPlacementPending)
                    fRequestedFrame = target;
                SDL_SetWindowPosition(fWindow, int(target.left), int(target.top));
            } else
                SDL_SetWindowSize(fWindow, int(target.Width()), int(target.Height()));
            break;
        }
        case kRequestActivate:
            if (fWindow != nullptr)
                SDL_RaiseWindow(fWindow);
            break;
        case kRequestSizeLimits:
            if (fWindow != nullptr) {
                SDL_SetWindowMinimumSize(fWindow, fMinimumWidth.load(), fMinimumHeight.load());
                SDL_SetWindowMaximumSize(fWindow, fMaximumWidth.load(), fMaximumHeight.load());
            }
            break;
        case kRequestSetCursor:
        case kRequestRefreshCursor:
            handleCursorRequest(code, data1);
            break;
        case kRequestKeyboardHook:
            // The pointer serves as a flag here: non-null means on, and it is not dereferenced.
            SetKeyboardHook(data1 != nullptr, false);
            break;
        default:
            break;
    }
}

// Window points are in bitmap pixels, screen points in SDL's window units. At scale 2 with the
// frame's left at 100, x = 50 becomes 50 / 2 + 100 = 125; ConvertFromScreen() turns it back with
// (125 - 100) * 2 = 50.
PPoint UIWindowSDL::ConvertToScreen(PPoint point)
{
    PRect frame = ScreenFrame();
    return PPoint(point.x / Scale() + frame.left, point.y / Scale() + frame.top);
}

PPoint UIWindowSDL::ConvertFromScreen(PPoint point)
{
    PRect frame = ScreenFrame();
    return PPoint((point.x - frame.left) * Scale(), (point.y - frame.top) * Scale());
}

// The bitmap's size, in scaled pixels. A new window size reaches the bitmap in the draw pass, so
// this can lag behind ResizeTo().
PRect UIWindowSDL::Bounds()
{
    return PRect(0, 0, float(fBitmap.Width()), float(fBitmap.Height()));
}

// The frame last asked for, or moved by a window event; a caller sees its own MoveTo() here even
// before the main thread has acted on it.
PRect UIWindowSDL::ScreenFrame()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fTargetFrame;
}

void UIWindowSDL::MoveTo(PPoint point)
{
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        fTargetFrame = PRect(point.x, point.y, point.x + fTargetFrame.Width(),
            point.y + fTargetFrame.Height());
    }
    // Pushed after the lock is released: on the main thread the handler runs right here and locks
    // fStateMutex itself.
    pushRequest(kRequestMove);
}

bool UIWindowSDL::ResizeTo(float width, float height, bool)
{
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        fTargetFrame.right = fTargetFrame.left + width;
        fTargetFrame.bottom = fTargetFrame.top + height;
    }
    pushRequest(kRequestResize);
    // True says that the request was made, not that the window has taken the size.
    return true;
}

void UIWindowSDL::SetSizeLimits(float minWidth, float maxWidth, float minHeight,
    float maxHeight)
{
    // Fractions are cut off: 199.9 is kept as 199.
    fMinimumWidth.store(int32(minWidth));
    fMaximumWidth.store(int32(maxWidth));
    fMinimumHeight.store(int32(minHeight));
    fMaximumHeight.store(int32(maxHeight));
    pushRequest(kRequestSizeLimits);
}

void UIWindowSDL::GetSizeLimits(int32* minWidth, int32* maxWidth, int32* minHeight,
    int32* maxHeight)
{
    *minWidth = fMinimumWidth.load();
    *maxWidth = fMaximumWidth.load();
    *minHeight = fMinimumHeight.load();
    *maxHeight = fMaximumHeight.load();
}

const char* UIWindowSDL::Title()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fTitle.String();
}

void UIWindowSDL::SetTitle(const char* title)
{
    {
        std::lock_guard<std::mutex> lock(fStateMutex);
        fTitle.SetTo(title);
    }
    // The function takes the title as it is when it runs, so after several calls the latest one
    // wins. It locks fStateMutex, which therefore must be free here.
    RunOnMainThread([this] {
        std::lock_guard<std::mutex> lock(fStateMutex);
        if (fWindow != nullptr)
            SDL_SetWindowTitle(fWindow, fTitle.String());
    });
}

void UIWindowSDL::Raise()
{
    pushRequest(kRequestActivate);
}

void UIWindowSDL::SetAlwaysOnTop(bool onTop)
{
    RunOnMainThread([this, onTop] {
        if (fWindow != nullptr)
            SDL_SetWindowAlwaysOnTop(fWindow, onTop ? SDL_TRUE : SDL_FALSE);
    });
}

void UIWindowSDL::SetTransparency(float opacity)
{
    // SDL clamps the opacity to 0..1; without a compositor the window stays opaque.
    RunOnMainThread([this, opacity] {
        if (fWindow != nullptr)
            SDL_SetWindowOpacity(fWindow, opacity);
    });
}

void UIWindowSDL::PlatformShow()
{
    pushRequest(kRequestShow);
}

void UIWindowSDL::PlatformActivate()
{
    FinishFlyingTextControl(1);
    pushRequest(kRequestActivate);
}

void UIWindowSDL::PlatformHide()
{
    // Called on the caller's thread, ahead of the request to hide.
    FinishFlyingTextControl(1);
    pushRequest(kRequestHide);
}

// Follows SDL's shown and hidden events, not the request, so it may still be false just after
// PlatformHide().
bool UIWindowSDL::IsHidden()
{
    return fHidden.load();
}

bool UIWindowSDL::IsMinimized()
{
    return fMinimized.load();
}

void UIWindowSDL::Restore()
{
    RunOnMainThread([this] {
        if (fWindow != nullptr)
            SDL_RestoreWindow(fWindow);
    });
}

bool UIWindowSDL::IsMaximized()
{
    return fMaximized.load();
}

// frameChanged() leaves this frame alone while the window is maximized or minimized, so it then
// still holds the last normal place and size.
PRect UIWindowSDL::NormalFrame()
{
    std::lock_guard<std::mutex> lock(fStateMutex);
    return fNormalFrame;
}

void UIWindowSDL::Maximize()
{
    RunOnMainThread([this] {
        if (fWindow != nullptr)
            SDL_MaximizeWindow(fWindow);
    });
}

bool UIWindowSDL::IsActive()
{
    return fActive.load();
}

bool UIWindowSDL::HasKeyboardFocus()
{
    // A window with the keyboard hook on counts as focused; losing the focus or a close event
    // turns the hook off.
    return fKeyboardFocus.load() || fKeyboardHook.load();
}

void UIWindowSDL::GetMouse(PPoint* position, int32* buttons)
{
    PPoint screen = MousePosition();
    // Not limited to the window: at scale 1 with the frame's left at 100, a pointer at 80 gives
    // -20. pointerLeft() relies on this to tell inside from outside.
    if (position != nullptr)
        *position = ConvertFromScreen(screen);
    if (buttons != nullptr)
        *buttons = MouseButtons();
}

namespace {

// The place of the pressed button among the box's buttons; -1 for a code of none of them
// (a box that could not show).
int32 placeOf(int32 code, std::initializer_list<int32> buttons)
{
    int32 place = 0;
    for (int32 button : buttons) {
        if (button == code)
            return place;
        place++;
    }
    return -1;
}

} // namespace

// Returns 0 for OK, 1 for Cancel and -1 for another code. The agreeing button is 0, so the result
// must not be tested as a bool.
int32 UIWindowSDL::AskOkCancel(const char* title, const char* text)
{
    return placeOf(ShowMessageBox(MessageBoxIcon::Information, MessageBoxButtons::OkCancel, title, text, fWindow),
        {kBoxOk, kBoxCancel});
}

int32 UIWindowSDL::AskYesNo(const char* title, const char* text)
{
    return placeOf(ShowMessageBox(MessageBoxIcon::Warning, MessageBoxButtons::YesNo, title, text, fWindow),
        {kBoxYes, kBoxNo});
}

int32 UIWindowSDL::AskYesNoCancel(const char* title, const char* text)
{
    // The order of this list sets the results: Cancel is 2 here but 1 in AskOkCancel().
    return placeOf(ShowMessageBox(MessageBoxIcon::Information, MessageBoxButtons::YesNoCancel, title, text, fWindow),
        {kBoxYes, kBoxNo, kBoxCancel});
}

void UIWindowSDL::ShowAlert(const char* title, const char* text, bool error)
{
    ShowMessageBox(error ? MessageBoxIcon::Error : MessageBoxIcon::Warning,
        MessageBoxButtons::Ok, title, text, fWindow);
    SetMouseCursor(0, this);
}

// On the main thread the function, and whatever was queued before it, has run on return; other
// threads do not wait. The caller must hold no non-recursive lock that these functions take.
void UIWindowSDL::RunOnMainThread(std::function<void()> function)
{
    {
        std::lock_guard<std::mutex> lock(fFunctionMutex);
        fFunctions.push_back(std::move(function));
    }
    pushRequest(kRequestRunFunctions);
}
