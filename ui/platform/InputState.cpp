// The mouse and modifier mirror, and key messages.
#include "ui/platform/InputState.h"
#include <SDL2/SDL.h>
#include <atomic>
#include <string>
#include "core/PLooper.h"
#include "platform/TextEncoding.h"

namespace {

std::atomic<int32> sMouseX{0};
std::atomic<int32> sMouseY{0};
std::atomic<int32> sButtons{0};
std::atomic<int32> sModifiers{0};

void takeGlobalMouse()
{
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    sMouseX.store(x);
    sMouseY.store(y);
}

// The place a mouse event reports, in screen coordinates, else the global query. X11 answers
// global queries from what it last heard of the pointer, and while a button is held it hears
// nothing of the moves.
void takeEventMouse(uint32 windowId, int32 eventX, int32 eventY)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        takeGlobalMouse();
        return;
    }
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    sMouseX.store(x + eventX);
    sMouseY.store(y + eventY);
}

} // namespace

void UpdateInputState(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_MOUSEMOTION:
            takeEventMouse(event.motion.windowID, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A made-up press (PostMouseDown) comes released: no button is held for it.
            if (event.button.state == SDL_PRESSED) {
                sButtons.fetch_or(MouseButtonBit(event.button.button));
                takeEventMouse(event.button.windowID, event.button.x, event.button.y);
            } else {
                takeGlobalMouse();
            }
            break;
        case SDL_MOUSEBUTTONUP:
            sButtons.fetch_and(~MouseButtonBit(event.button.button));
            takeEventMouse(event.button.windowID, event.button.x, event.button.y);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_ENTER
                || event.window.event == SDL_WINDOWEVENT_LEAVE)
                takeGlobalMouse();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The keys as this event left them: SDL's own state is already that of the last
            // event it read, which may be later ones of the same batch.
            sModifiers.store(ModifierBits(event.key.keysym.mod));
            break;
        default:
            break;
    }
}

PPoint MousePosition()
{
    return PPoint(float(sMouseX.load()), float(sMouseY.load()));
}

int32 MouseButtons()
{
    return sButtons.load();
}

int32 MouseButtonBit(uint8 sdlButton)
{
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

int32 MouseButtonBits(uint32 sdlButtonState)
{
    int32 bits = 0;
    for (uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
        if ((sdlButtonState & SDL_BUTTON(button)) != 0)
            bits |= MouseButtonBit(button);
    }
    return bits;
}

int32 CurrentModifiers()
{
    return sModifiers.load();
}

int32 ModifierBits(uint32 sdlModifiers)
{
    int32 bits = 0;
    if ((sdlModifiers & KMOD_SHIFT) != 0)
        bits |= kModifierShift;
    if ((sdlModifiers & KMOD_CTRL) != 0)
        bits |= kModifierControl;
    if ((sdlModifiers & KMOD_ALT) != 0)
        bits |= kModifierAlt;
    if ((sdlModifiers & KMOD_GUI) != 0)
        bits |= kModifierSystem;
    return bits;
}

int32 SideModifierBits(uint32 sdlModifiers)
{
    int32 bits = 0;
    if ((sdlModifiers & KMOD_LSHIFT) != 0)
        bits |= 128;
    if ((sdlModifiers & KMOD_RSHIFT) != 0)
        bits |= 256;
    if ((sdlModifiers & KMOD_LCTRL) != 0)
        bits |= 512;
    if ((sdlModifiers & KMOD_RCTRL) != 0)
        bits |= 1024;
    if ((sdlModifiers & KMOD_LALT) != 0)
        bits |= 2048;
    if ((sdlModifiers & KMOD_RALT) != 0)
        bits |= 4096;
    return bits;
}

int32 FirstCharacterOf(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    std::u16string wide = platform::Utf8ToUtf16(text);
    return wide.empty() ? 0 : int32(wide[0]);
}

void PostKeyMessage(PLooper* window, int32 key, int32 mappedChar, int32 modifiers)
{
    PMessage message('_KYD');
    message.AddInt32("key", key);
    message.AddInt32("char", key > 0 && key < 0x40000000 ? key : 0);
    message.AddInt32("mappedchar", mappedChar);
    message.AddInt32("modifiers", modifiers);
    window->PostMessage(message);
}
