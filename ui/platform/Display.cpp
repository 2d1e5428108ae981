// Display bounds through SDL.
#include "ui/platform/Display.h"
#include <SDL2/SDL.h>
#include "ui/platform/UIWindowSDL.h"

// Screen geometry is asked of SDL afresh on each call and nothing is stored. GetDisplayBounds
// drops the display's place on the desktop and keeps its size, while UsableScreenAreas keeps real
// positions and falls back on GetDisplayBounds, so its list is never empty. The scale of new
// windows is a fixed 1.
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

std::vector<PRect> UsableScreenAreas()
{
    std::vector<PRect> areas;
    const int count = SDL_GetNumVideoDisplays();
    // A failed count is negative, so the loop is skipped and the fallback below applies.
    for (int index = 0; index < count; ++index) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(index, &usable) == 0 && usable.w > 0 && usable.h > 0)
            areas.emplace_back(float(usable.x), float(usable.y), float(usable.x + usable.w), float(usable.y + usable.h));
    }
    if (areas.empty())
        areas.push_back(GetDisplayBounds(nullptr));
    return areas;
}

float DefaultWindowScale()
{
    return 1.0f;
}
