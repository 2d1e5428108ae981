// Shortening a text with "..." to fit a width, keeping its start or its end.
#pragma once
#include "core/PString.h"

class RichText;

// Writes into out the text when it is at most maxWidth pixels wide in the font of
// richText, else "..." and the longest tail that fits with it (keepEnd), or the longest
// head that fits followed by "...". Characters are never split. Always true.
bool FitTextToWidth(RichText* richText, const char* text, PString& out, int32 ignored,
    int32 maxWidth, bool keepEnd);
