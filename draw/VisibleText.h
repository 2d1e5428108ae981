// Texts from outside (file names above all) as they are drawn, so that every byte of them
// shows: a name with a line feed or a broken UTF-8 sequence is still one line of marks.
#pragma once

#include "core/PString.h"

// The text with each byte that begins no well-formed UTF-8 character as U+FFFD, a line feed
// as U+2424, every other C0 control as its Control Pictures sign (U+2400 + the code, a tab as
// U+2409) and DEL as U+2421. Only for drawing and measuring: operations keep the bytes.
PString VisibleText(const char* text);
