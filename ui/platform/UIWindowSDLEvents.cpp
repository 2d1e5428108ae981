// The SDL window's events on the main thread: window state, keys (a key and the text it
// types joined into one '_KYD'), the flying text field's input and drops from other
// programs. The mouse has a file of its own.
#include <SDL2/SDL.h>
#include <cmath>
#include "ui/platform/InputState.h"
#include "ui/platform/SDLKeys.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/window/UIDragSession.h"

namespace {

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
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            fExposePending = true;
            break;
        case SDL_WINDOWEVENT_MOVED: {
            std::lock_guard<std::mutex> lock(fStateMutex);
            fTargetFrame.MoveTo(float(event.window.data1), float(event.window.data2));
            break;
        }
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
            pointerCrossed();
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
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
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
