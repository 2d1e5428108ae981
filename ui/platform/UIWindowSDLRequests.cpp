// The SDL window's requests that end on the main thread: the cursor, the keyboard-hook
// state, pop-up menus whose caller waits for the choice and the context menu of files.
#include <SDL2/SDL.h>
#include <cmath>
#include "ui/platform/MenuProvider.h"
#include "ui/platform/MouseCursor.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/UIWindowSDL.h"

void UIWindowSDL::SetCursor(int32 kind)
{
    SetMouseCursor(kind, this);
}

// Main thread: the cursor requests of other threads.
void UIWindowSDL::handleCursorRequest(int32 code, void* data1)
{
    if (code == kRequestSetCursor)
        SetMouseCursor(int32(reinterpret_cast<intptr_t>(data1)), this);
    else
        ShowSavedCursor(data1);
}

// There is no native keyboard hook here: the state only widens HasKeyboardFocus and is
// told to the window's keyboard hook function.
void UIWindowSDL::SetKeyboardHook(bool on, bool viaMainThread)
{
    if (on == fKeyboardHook.load())
        return;
    if (viaMainThread) {
        pushRequest(kRequestKeyboardHook, reinterpret_cast<void*>(intptr_t(on ? 1 : 0)));
        return;
    }
    fKeyboardHook.store(on);
    CallKeyboardHookFunction(on);
}

// The menu lives on the main thread while the caller waits for its choice. The main
// thread itself cannot wait for a menu it would have to run: there it gets no choice.
UIMenuItem* UIWindowSDL::TrackPopupMenu(PPoint point, UIPopUp* menu)
{
    if (IsMainThread())
        return nullptr;
    PopUpMenuRequest request(this, PPoint(std::trunc(point.x), std::trunc(point.y)), menu);
    CallOnMainThread([&request] {
        MenuProvider* provider = CurrentMenuProvider();
        if (provider == nullptr || !IsMainThread()) {
            request.Finish(nullptr);
            return;
        }
        SDL_CaptureMouse(SDL_FALSE);
        provider->OpenPopUp(request);
    });
    return request.Wait();
}

void UIWindowSDL::ShowShellContextMenu(PPoint point, std::vector<std::string> paths)
{
    RunOnMainThread([this, point, paths = std::move(paths)] {
        if (MenuProvider* provider = CurrentMenuProvider())
            provider->OpenContextMenu(this, ConvertToScreen(point), paths);
    });
}
