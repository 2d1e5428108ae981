// The main thread's mirror of the mouse and the modifier keys, kept from SDL events in
// atomics so that any thread (the modal mouse loops on a window's job thread) can poll it;
// and the '_KYD' message a key press becomes.
#pragma once
#include "core/Types.h"
#include "core/PPoint.h"

union SDL_Event;
class PLooper;

// Modifier bits of '_KYD' "modifiers": 1 Shift, 2 Ctrl, 4 Alt, 8 the system key.
enum : int32 { kModifierShift = 1, kModifierControl = 2, kModifierAlt = 4, kModifierSystem = 8 };

// Main thread: takes what the event says about the mouse and the modifiers.
void UpdateInputState(const SDL_Event& event);
// Screen position in points, and buttons as 1 left, 2 right, 4 middle.
PPoint MousePosition();
int32 MouseButtons();
int32 CurrentModifiers();
// SDL's mouse button, and its button state mask, as 1 left, 2 right, 4 middle (other
// buttons give 0).
int32 MouseButtonBit(uint8 sdlButton);
int32 MouseButtonBits(uint32 sdlButtonState);
// SDL's modifier state as the bits above.
int32 ModifierBits(uint32 sdlModifiers);
// Which side's keys are held, as the key messages carry them: 128 left Shift, 256 right
// Shift, 512 left Ctrl, 1024 right Ctrl, 2048 left Alt, 4096 right Alt.
int32 SideModifierBits(uint32 sdlModifiers);
// The first character of UTF-8 text as a UTF-16 unit (0 when empty).
int32 FirstCharacterOf(const char* text);
// Posts '_KYD' with "key", "char" (the key's own character, 0 for keys without one),
// "mappedchar" (what the keyboard layout typed, 0 without text) and "modifiers".
void PostKeyMessage(PLooper* window, int32 key, int32 mappedChar, int32 modifiers);
