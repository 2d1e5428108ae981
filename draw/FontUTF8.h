// The lenient UTF-8 decoding of text measuring and drawing: continuation bytes are not
// checked, so any byte sequence decodes to something and never reads past the text.
#pragma once

#include "core/Types.h"

// The code point at *cursor, which moves past it. Stops at end and at a zero byte: a
// sequence cut short there gives -1 (and the cursor stops at the cut).
int32 DecodeUTF8(const char** cursor, const char* end);
// Code points of a zero-terminated text, counted as DecodeUTF8 reads them.
int32 CountUTF8Chars(const char* text);
