// The SDL window's part of the main loop's draw pass: pending size changes, layout and
// drawing into the window's bitmap, the upload of what changed and the present.
#include <SDL2/SDL.h>
#include "ui/platform/UIWindowSDL.h"

// Brings the bitmap up to date; false at once when another thread holds the window lock.
bool UIWindowSDL::RedrawForPresent(PRect& drawn)
{
    if (!TryLockWindow())
        return false;
    if (fSurface == nullptr) {
        UnlockWindow();
        return false;
    }
    applyWindowChanges();
    if (HasPendingLayout())
        DoPendingLayout();
    bool result = false;
    if (IsDirty() || InvalidRect().IsValid()) {
        PRect rect = InvalidRect().IsValid() ? InvalidRect() : fBitmap.Bounds();
        rect = rect.Intersection(fBitmap.Bounds());
        DrawWindow(rect);
        drawn = rect;
        result = rect.IsValid();
    }
    UnlockWindow();
    return result;
}

// Size and exposure changes wait for the draw pass, which holds the window lock.
void UIWindowSDL::applyWindowChanges()
{
    if (fResizePending) {
        fResizePending = false;
        PlatformResized(fPendingWidth, fPendingHeight, true);
        Update();
    } else if (fExposePending) {
        Update();
    }
    fExposePending = false;
}

// The main thread never waits for the window lock: a window busy on another thread is
// drawn in a later pass. The upload happens under the lock, the present after it.
bool UIWindowSDL::DrawAndPresent(bool& texturesLost, bool alwaysPresent)
{
    flushPendingKey();
    deliverPendingPointer();
    if (fRenderer == nullptr || !TryLockWindow())
        return false;
    PRect rect(0, 0, -1, -1);
    bool drew = RedrawForPresent(rect);
    if (!drew && !alwaysPresent && !texturesLost) {
        UnlockWindow();
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(fRenderer, &width, &height);
    PRect whole(0, 0, float(width), float(height));
    if (texturesLost) {
        if (fTexture != nullptr)
            SDL_DestroyTexture(fTexture);
        fTexture = nullptr;
        rect = whole;
        texturesLost = false;
    } else if (fTexture != nullptr) {
        int textureWidth = 0;
        int textureHeight = 0;
        if (SDL_QueryTexture(fTexture, nullptr, nullptr, &textureWidth, &textureHeight) == 0
            && (textureWidth != width || textureHeight != height)) {
            SDL_DestroyTexture(fTexture);
            fTexture = nullptr;
            rect = whole;
        }
    }
    if (fTexture == nullptr) {
        fTexture = SDL_CreateTexture(fRenderer, SDL_PIXELFORMAT_ARGB8888,
            SDL_TEXTUREACCESS_STREAMING, width, height);
        rect = whole;
    }
    bool uploaded = false;
    if (rect.IsValid() && fTexture != nullptr) {
        if (fBitmap.Width() < width || fBitmap.Height() < height) {
            PlatformResized(int32(float(width) / Scale()), int32(float(height) / Scale()), true);
            Update();
            RedrawForPresent(rect);
            rect = whole;
        }
        rect = rect.Intersection(fBitmap.Bounds()).Intersection(whole);
        if (uint8* pixels = fBitmap.PixelAddress(rect.left, rect.top)) {
            SDL_Rect area{int(rect.left), int(rect.top), int(rect.Width()), int(rect.Height())};
            SDL_UpdateTexture(fTexture, &area, pixels, fBitmap.Width() * 4);
            uploaded = true;
        }
    }
    UnlockWindow();
    if (uploaded) {
        SDL_Rect source{0, 0, width, height};
        SDL_RenderCopy(fRenderer, fTexture, &source, nullptr);
    }
    SDL_RenderPresent(fRenderer);
    return true;
}
