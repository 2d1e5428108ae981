// Display bounds through SDL.
#include "ui/platform/Display.h"
#include <SDL2/SDL.h>
#include "ui/platform/UIWindowSDL.h"

PRect GetDisplayBounds(UIWindowBase* window)
{
    int index = 0;
    if (auto* sdlWindow = dynamic_cast<UIWindowSDL*>(window)) {
        if (sdlWindow->Window() != nullptr)
            index = SDL_GetWindowDisplayIndex(sdlWindow->Window());
    }
    SDL_Rect bounds;
    if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) {
        SDL_Log("SDL_GetDisplayBounds failed: %s", SDL_GetError());
        return PRect(0, 0, 1920, 1200);
    }
    return PRect(0, 0, float(bounds.w), float(bounds.h));
}

float DefaultWindowScale()
{
    return 1.0f;
}
