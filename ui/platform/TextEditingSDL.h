// The flying text field's clipboard and input-method position through SDL.
#pragma once

#include "ui/window/TextEditingPort.h"

class UIWindowBase;

// Main thread only, as SDL's clipboard and text input calls are.
class TextEditingSDL : public TextEditingPort {
public:
    // window: not owned; its scale turns window pixels into SDL's points.
    explicit TextEditingSDL(UIWindowBase* window) : fWindow(window) {}

    void SetTextInputRect(const PRect& rect) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;

private:
    UIWindowBase* fWindow;
};
