// The flying text field's clipboard and input-method position through SDL.
#include "ui/platform/TextEditingSDL.h"

#include <SDL2/SDL.h>

#include "ui/window/UIWindowBase.h"

// SDL gets the rectangle in window pixels divided by the window's scale, fractions cut off: at
// scale 2, a left of 101 becomes 50.
void TextEditingSDL::SetTextInputRect(const PRect& rect)
{
    const float scale = fWindow->Scale();
    SDL_Rect area{int(rect.left / scale), int(rect.top / scale), int(rect.Width() / scale),
        int(rect.Height() / scale)};
    SDL_SetTextInputRect(&area);
}

std::string TextEditingSDL::ClipboardText()
{
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return std::string();
    std::string result(text);
    // SDL allocated the text, so SDL_free releases it, after the copy is made.
    SDL_free(text);
    return result;
}

void TextEditingSDL::SetClipboardText(const std::string& text)
{
    SDL_SetClipboardText(text.c_str());
}
