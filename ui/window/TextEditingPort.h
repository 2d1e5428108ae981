// TextEditingPort: what the flying text field needs of the platform besides keys and the
// mouse: where the input method shows its candidates, and the clipboard. The SDL window
// answers through SDL; the test window scripts it.
#pragma once

#include <string>

#include "core/PRect.h"

// Main thread only (SDL's text input and clipboard calls belong to it).
class TextEditingPort {
public:
    virtual ~TextEditingPort() = default;
    // The caret's rectangle in window pixels.
    virtual void SetTextInputRect(const PRect& rect) = 0;
    // UTF-8; empty when the clipboard holds no text.
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
};
