// SDL keycodes as the framework's key codes.
#include "ui/platform/SDLKeys.h"

#include <SDL2/SDL.h>

#include "ui/KeyCodes.h"

// Translates one SDL keycode by trying the contiguous ranges first, then a switch for single keys,
// and passing whatever is left through unchanged.
int32 SDLKeyToKeyCode(int32 sdlKey)
{
    // SDL names letter keys by their lower-case character: 'q' is 113, giving 113 - 97 + 65 = 81,
    // which is 'Q'.
    if (sdlKey >= 'a' && sdlKey <= 'z')
        return sdlKey - 'a' + 'A';
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return kKeyF1 + (sdlKey - SDLK_F1);
    // SDL's codes for F13 onwards do not follow on from F12, so they need their own range. F14
    // gives kKeyF1 + 12 + 1, keeping the results contiguous.
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15)
        return kKeyF1 + 12 + (sdlKey - SDLK_F13);
    switch (sdlKey) {
        case SDLK_BACKSPACE:
            return kKeyBackspace;
        case SDLK_TAB:
            return kKeyTab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return kKeyReturn;
        case SDLK_ESCAPE:
            return kKeyEscape;
        case SDLK_SPACE:
            return kKeySpace;
        case SDLK_DELETE:
            return kKeyDelete;
        case SDLK_PRINTSCREEN:
            return kKeyPrintScreen;
        case SDLK_PAUSE:
            return kKeyPause;
        case SDLK_INSERT:
            return kKeyInsert;
        case SDLK_HOME:
            return kKeyHome;
        case SDLK_PAGEUP:
            return kKeyPageUp;
        case SDLK_END:
            return kKeyEnd;
        case SDLK_PAGEDOWN:
            return kKeyPageDown;
        case SDLK_RIGHT:
            return kKeyRight;
        case SDLK_LEFT:
            return kKeyLeft;
        case SDLK_DOWN:
            return kKeyDown;
        case SDLK_UP:
            return kKeyUp;
        // The keypad's operators become plain characters, so callers cannot tell them from the
        // main keyboard's keys.
        case SDLK_KP_DIVIDE:
            return '/';
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_PLUS:
            return '+';
        case SDLK_KP_PERIOD:
            return '.';
        case SDLK_CAPSLOCK:
        case SDLK_SCROLLLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
            return 0;
        default:
            // Digits and punctuation arrive here as their character codes, for example '5' as 53.
            return sdlKey;
    }
}
