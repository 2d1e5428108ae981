// SDL keycodes as the framework's key codes (ui/KeyCodes.h).
#pragma once

#include "core/Types.h"

// 0 for the lock and modifier keys, which make no key press of their own; letters become
// upper case; keys without a code of their own pass unchanged.
int32 SDLKeyToKeyCode(int32 sdlKey);
