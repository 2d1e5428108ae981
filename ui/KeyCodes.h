// The framework's key codes: a character key gives its character (letters upper case);
// these are the control and function keys.
#pragma once

#include "core/Types.h"

enum : int32 {
    kKeyHome = 1,
    kKeyEnd = 4,
    kKeyInsert = 5,
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyPageUp = 11,
    kKeyPageDown = 12,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeyLeft = 28,
    kKeyRight = 29,
    kKeyUp = 30,
    kKeyDown = 31,
    kKeySpace = 32,
    kKeyDelete = 127,
    kKeyF1 = 4097,
    kKeyPrintScreen = 8205,
    kKeyScrollLock = 8206,
    kKeyPause = 8207,
};
