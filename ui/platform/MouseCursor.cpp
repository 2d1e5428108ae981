// Cursor kinds as SDL cursors, made on first use and kept for the run; requests from
// other threads travel to the main thread.
#include "ui/platform/MouseCursor.h"
#include <SDL2/SDL.h>
#include <atomic>
#include "draw/SDLPixelFormatRecords.h"
#include "ui/PApplication.h"
#include "ui/platform/CursorPictures.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/WindowList.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Main thread only: the cache of one cursor per kind.
SDL_Cursor* sCursors[kCursorKindCount] = {};
// Written on the main thread, read by any thread that refreshes.
std::atomic<SDL_Cursor*> sSavedCursor{nullptr};

constexpr SDL_SystemCursor kSystemCursors[kCursorKindCount] = {SDL_SYSTEM_CURSOR_ARROW,
    SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS, SDL_SYSTEM_CURSOR_SIZEALL,
    SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAIT, SDL_SYSTEM_CURSOR_HAND,
    SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_ARROW,
    SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_ARROW};

// A drawn picture that SDL cannot turn into a cursor shows the arrow instead.
SDL_Cursor* makeCursor(int32 kind)
{
    CursorPicture picture;
    if (!DrawCursorPicture(kind, picture))
        return SDL_CreateSystemCursor(kSystemCursors[kind]);
    KeepSDLPixelFormatRecords();
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(picture.pixels, CursorPicture::kSize,
        CursorPicture::kSize, 32, CursorPicture::kSize * 4, 0x00FF0000, 0x0000FF00, 0x000000FF,
        0xFF000000);
    SDL_Cursor* cursor = nullptr;
    if (surface != nullptr) {
        cursor = SDL_CreateColorCursor(surface, picture.hotX, picture.hotY);
        SDL_FreeSurface(surface);
    }
    return cursor != nullptr ? cursor : SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

// Hands the request to the main thread: through the window's user event when it is an
// SDL window, else as a task of the application.
void sendToMainThread(UIWindowBase* window, int32 code, void* data1,
    std::function<void()> function)
{
    if (auto* port = dynamic_cast<SDLWindowPort*>(window)) {
        uint32 windowId = port->SDLWindowID();
        if (windowId != 0 && PushWindowUserEvent(windowId, code, data1, window) == 0)
            return;
    }
    if (PApplication* application = PApplication::Current())
        application->RunOnMainThread(std::move(function), false);
}

} // namespace

void SetMouseCursor(int32 kind, UIWindowBase* window)
{
    if (window != nullptr)
        window->UIWindowBase::SetCursor(kind);
    if (!IsMainThread()) {
        sendToMainThread(window, kRequestSetCursor, reinterpret_cast<void*>(intptr_t(kind)),
            [kind] { SetMouseCursor(kind, nullptr); });
        return;
    }
    sSavedCursor.store(SDL_GetCursor());
    if (kind < 0 || kind >= kCursorKindCount)
        return;
    if (sCursors[kind] == nullptr)
        sCursors[kind] = makeCursor(kind);
    if (sCursors[kind] != nullptr)
        SDL_SetCursor(sCursors[kind]);
}

void RefreshMouseCursor(UIWindowBase* window)
{
    SDL_Cursor* saved = sSavedCursor.load();
    if (IsMainThread()) {
        ShowSavedCursor(saved);
        return;
    }
    sendToMainThread(window, kRequestRefreshCursor, saved, [saved] { ShowSavedCursor(saved); });
}

void ShowSavedCursor(void* cursor)
{
    SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
}

int32 InitWidgetGlobals()
{
    ClearWidgetGlobals();
    return 0;
}

void ClearWidgetGlobals()
{
    sSavedCursor.store(nullptr);
    for (int32 kind = 0; kind <= 8; ++kind)
        sCursors[kind] = nullptr;
}
