// The SDL window's events on the main thread: window state, keys (a key and the text it
// types joined into one '_KYD'), the flying text field's input and drops from other
// programs. The mouse has a file of its own.
#include <SDL2/SDL.h>
#include <cmath>
#include "ui/platform/Display.h"
#include "ui/platform/InputState.h"
#include "ui/platform/NativeWindow.h"
#include "ui/platform/SDLKeys.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/window/ScreenPlacement.h"
#include "ui/window/UIDragSession.h"

namespace {

// Focus gains over all windows, counted: the last active window has the highest count.
std::atomic<uint64> sActivations{0};

// Shift, Ctrl and Alt post no key message; they change what a drop or a hover would do.
bool isModifierKey(int32 key)
{
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
            return true;
        default:
            return false;
    }
}

} // namespace

void UIWindowSDL::OnSDLEvent(const SDL_Event& event)
{
    UpdateInputState(event);
    if (event.type == WindowUserEventType()) {
        handleUserEvent(event.user.code, event.user.data1, event.user.data2);
        return;
    }
    if (inputForFlyingText(event))
        return;
    switch (event.type) {
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            handleMouse(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (isModifierKey(event.key.keysym.sym))
                modifierKeyChanged();
            else if (event.type == SDL_KEYDOWN)
                handleKey(event);
            break;
        case SDL_TEXTINPUT:
            handleKey(event);
            break;
        case SDL_SYSWMEVENT:
            if (fPlacementPending)
                frameChanged();
            break;
        case SDL_DROPBEGIN:
            fDroppedFiles.clear();
            break;
        case SDL_DROPFILE:
            if (event.drop.file != nullptr) {
                fDroppedFiles.emplace_back(event.drop.file);
                SDL_free(event.drop.file);
            }
            break;
        case SDL_DROPCOMPLETE:
            deliverDrop();
            break;
        default:
            break;
    }
}

void UIWindowSDL::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: {
            fKeyboardHook.store(false);
            // With the keys held now: the looper may take the request after they went up.
            PMessage request('_QRQ');
            request.AddInt32("modifiers", CurrentModifiers());
            PostMessage(request);
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            fResizePending = true;
            fPendingWidth = event.window.data1;
            fPendingHeight = event.window.data2;
            frameChanged();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            fExposePending = true;
            frameChanged();
            break;
        case SDL_WINDOWEVENT_MOVED: {
            // The event may be older than a move made since: the server knows where it is.
            int x = event.window.data1, y = event.window.data2;
            if (int shownX = 0, shownY = 0; ShownWindowOrigin(fWindow, shownX, shownY)) {
                x = shownX;
                y = shownY;
            }
            {
                std::lock_guard<std::mutex> lock(fStateMutex);
                fTargetFrame.MoveTo(float(x), float(y));
            }
            frameChanged();
            break;
        }
        case SDL_WINDOWEVENT_ENTER:
            SetPointerInside(true);
            pointerCrossed();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            SetPointerInside(false);
            pointerLeft();
            // The help bubble goes with the pointer, whoever holds the lock now.
            PostLambda([this] { HideHelp(0); });
            break;
        case SDL_WINDOWEVENT_SHOWN:
            fHidden.store(false);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            fHidden.store(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            fMinimized.store(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            fMinimized.store(false);
            frameChanged();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            fActivationOrder.store(++sActivations);
            fActive.store(true);
            fKeyboardFocus.store(true);
            CallKeyboardHookFunction(true);
            postActivation(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            fActive.store(false);
            fKeyboardFocus.store(false);
            CallKeyboardHookFunction(false);
            fKeyboardHook.store(false);
            FlyingTextFocusLost();
            postActivation(false);
            break;
        default:
            break;
    }
}

// Main thread: the maximised state and the normal frame follow the window; a window that
// has just been placed is moved where it was asked for.
void UIWindowSDL::frameChanged()
{
    if (fWindow == nullptr)
        return;
    correctPlacement();
    const bool maximized = (SDL_GetWindowFlags(fWindow) & SDL_WINDOW_MAXIMIZED) != 0;
    fMaximized.store(maximized);
    if (maximized || (SDL_GetWindowFlags(fWindow) & SDL_WINDOW_MINIMIZED) != 0)
        return;
    int x = 0, y = 0, width = 0, height = 0;
    if (!ShownWindowOrigin(fWindow, x, y))
        SDL_GetWindowPosition(fWindow, &x, &y);
    SDL_GetWindowSize(fWindow, &width, &height);
    std::lock_guard<std::mutex> lock(fStateMutex);
    fNormalFrame = PRect(float(x), float(y), float(x + width), float(y + height));
}

// A window manager places the frame with its title bar where the client area was asked
// for. Once it has told the frame's borders and mapped the window, the window goes where it
// was asked for (SDL then allows for the borders), title bar and all inside the screen's
// usable area. SDL reports the position it asked for until the window manager's move
// reaches it, so the position is the server's; the window manager's own events (its
// borders, its move) come as raw X11 events and look again, a few moves at most.
void UIWindowSDL::correctPlacement()
{
    // A hidden window is not placed yet, whatever SDL reports of it.
    if (!fPlacementPending || (SDL_GetWindowFlags(fWindow) & SDL_WINDOW_SHOWN) == 0)
        return;
    if ((SDL_GetWindowFlags(fWindow) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0) {
        fPlacementPending = false;
        return;
    }
    int x = 0, y = 0;
    if (!ShownWindowOrigin(fWindow, x, y))
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(fWindow, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0) {
        // No borders (yet): without a window manager the window is where it was asked for.
        if (x == int(fRequestedFrame.left) && y == int(fRequestedFrame.top))
            fPlacementPending = false;
        return;
    }
    const PRect wanted = onScreen(fRequestedFrame);
    if (int(wanted.left) == x && int(wanted.top) == y) {
        fPlacementPending = false;
        return;
    }
    constexpr int kMostPlacementMoves = 3;
    if (++fPlacementMoves >= kMostPlacementMoves)
        fPlacementPending = false;
    const bool shrunk = wanted.Width() < fRequestedFrame.Width() || wanted.Height() < fRequestedFrame.Height();
    if (shrunk)
        SDL_SetWindowSize(fWindow, int(wanted.Width()), int(wanted.Height()));
    SDL_SetWindowPosition(fWindow, int(wanted.left), int(wanted.top));
    // SDL reports no move to where it was asked to go.
    std::lock_guard<std::mutex> lock(fStateMutex);
    if (shrunk)
        fTargetFrame = wanted;
    else
        fTargetFrame.MoveTo(wanted.left, wanted.top);
}

// The client frame moved (and made smaller where it must) so that the window, its frame's
// borders included, lies inside the usable area of its screen.
PRect UIWindowSDL::onScreen(PRect client)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    if (fWindow == nullptr || SDL_GetWindowBordersSize(fWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    PRect outer(client.left - float(left), client.top - float(top), client.right + float(right),
        client.bottom + float(bottom));
    outer = FitFrameToScreens(outer, UsableScreenAreas());
    return PRect(outer.left + float(left), outer.top + float(top), outer.right - float(right),
        outer.bottom - float(bottom));
}

// While a flying text field is open it takes the keys, the text and the presses on it; a
// press elsewhere ends it before the window sees the press.
bool UIWindowSDL::inputForFlyingText(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_KEYDOWN:
            return FlyingTextKeyDown(SDLKeyToKeyCode(event.key.keysym.sym),
                ModifierBits(event.key.keysym.mod));
        case SDL_TEXTINPUT:
            return FlyingTextInput(event.text.text);
        case SDL_MOUSEBUTTONDOWN:
            return FlyingTextMouseDown(windowPoint(event.button.x, event.button.y),
                event.button.button == SDL_BUTTON_LEFT ? 1 : 0, event.button.clicks,
                CurrentModifiers());
        case SDL_MOUSEMOTION:
            return FlyingTextMouseMoved(windowPoint(event.motion.x, event.motion.y),
                (event.motion.state & SDL_BUTTON_LMASK) != 0 ? 1 : 0);
        default:
            return false;
    }
}

// The window's handlers learn that it became active or not: '_ACT' with "active".
void UIWindowSDL::postActivation(bool active)
{
    PMessage message('_ACT');
    message.AddBool("active", active);
    PostMessage(message);
}

// A key-down and the text it types arrive as two events; they make one '_KYD' when the
// text follows within 10 ms, so "mappedchar" carries the character the layout gives.
void UIWindowSDL::handleKey(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN) {
        postPendingKey();
        // The modifier and lock keys make no key press of their own.
        const int32 key = SDLKeyToKeyCode(event.key.keysym.sym);
        if (key == 0)
            return;
        fKeyPending = true;
        fPendingKey = key;
        fPendingModifiers = ModifierBits(event.key.keysym.mod) | SideModifierBits(event.key.keysym.mod);
        fPendingStamp = event.key.timestamp;
        return;
    }
    int32 mapped = FirstCharacterOf(event.text.text);
    if (fKeyPending && event.text.timestamp - fPendingStamp <= 10) {
        fKeyPending = false;
        PostKeyMessage(this, fPendingKey, mapped, fPendingModifiers);
    } else {
        postPendingKey();
        PostKeyMessage(this, 0, mapped, CurrentModifiers());
    }
}

// Files from other programs take the road of every drop: the element under the pointer
// that takes '_DRP' gets MessageDropped under the window lock; only when none does and no
// layer covers the point does the window's looper get the message. SDL reports no
// position before the drop, so there is no drag-over feedback for them.
void UIWindowSDL::deliverDrop()
{
    if (fDroppedFiles.empty())
        return;
    PPoint point;
    GetMouse(&point, nullptr);
    PMessage message('_DRP');
    for (const std::string& file : fDroppedFiles)
        message.AddString("file", file.c_str());
    fDroppedFiles.clear();
    const PPoint at(std::floor(point.x), std::floor(point.y));
    // The main thread does not wait for a window busy on another thread: its looper
    // delivers the drop once the lock is free.
    if (DeliverDrop(this, at, &message, DROP_COPY) == DropDelivery::kBusy) {
        PostLambda([this, at, message]() mutable {
            DeliverDropWaiting(this, at, &message, DROP_COPY);
        });
    }
}

void UIWindowSDL::flushPendingKey()
{
    if (fKeyPending && SDL_GetTicks() - fPendingStamp > 10)
        postPendingKey();
}

// A key that typed no text (or whose text came too late) goes out on its own, before
// anything that followed it.
void UIWindowSDL::postPendingKey()
{
    if (!fKeyPending)
        return;
    fKeyPending = false;
    PostKeyMessage(this, fPendingKey, 0, fPendingModifiers);
}
