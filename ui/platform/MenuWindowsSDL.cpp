// The drawn pop-up menu on SDL: one borderless pop-up window per open level, painted from
// the level's layout, and the main loop's events turned into the tracker's pointer and
// key steps until the choice ends the request.
#include <SDL2/SDL.h>
#include <algorithm>
#include <memory>
#include <vector>
#include "draw/PBitmap.h"
#include "ui/platform/DrawnMenus.h"
#include "ui/platform/InputState.h"
#include "ui/platform/MenuProvider.h"
#include "ui/platform/MenuTracker.h"
#include "ui/platform/SDLMainLoop.h"
#include "ui/platform/SDLKeys.h"
#include "ui/platform/ShellContextMenu.h"
#include "ui/platform/WindowList.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"

namespace {

// How often a level scrolls a row while the pointer rests on one of its arrows.
constexpr uint32 kArrowScrollMilliseconds = 50;

// SDL's timer thread: asks the main loop for the next scroll step.
uint32 askForScrollStep(uint32 interval, void*)
{
    PushWindowUserEvent(0, kRequestMenuScroll, nullptr, nullptr);
    return interval;
}

// One open menu and its windows; lives on the main thread from OpenPopUp to the choice.
class DrawnMenuSession : public MenuTrackerView {
public:
    DrawnMenuSession(PopUpMenuRequest& request, uint32 parentId, PPoint screenPoint,
        PRect screen)
        : fRequest(request), fParentId(parentId),
          fTracker(request.Menu(), screenPoint, screen, this)
    {
        SDL_Window* focus = SDL_GetKeyboardFocus();
        fParentHadFocus = focus != nullptr && SDL_GetWindowID(focus) == parentId;
    }

    ~DrawnMenuSession() override
    {
        stopScrollSteps();
        for (SDL_Window* window : fWindows)
            SDL_DestroyWindow(window);
    }

    void Start() { fTracker.Start(); }
    bool IsOver() const { return fTracker.State() != MenuTracker::Outcome::kOpen; }
    PopUpMenuRequest& Request() { return fRequest; }
    UIMenuItem* Chosen() const { return fTracker.Chosen(); }

    void LevelOpened(int32 level) override
    {
        const PRect frame = fTracker.LevelFrame(level);
        SDL_Window* window = SDL_CreateWindow("menu", int(frame.left), int(frame.top),
            int(frame.Width()), int(frame.Height()),
            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU
                | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
        fWindows.push_back(window);
        if (window == nullptr) {
            // Without its first window the menu cannot be used at all.
            if (level == 0)
                fTracker.Dismiss();
            return;
        }
        paint(level);
        SDL_ShowWindow(window);
        paint(level);
    }

    void LevelClosed(int32 level) override
    {
        if (SDL_Window* window = fWindows[size_t(level)]) {
            handFocusOn(window, level);
            SDL_DestroyWindow(window);
        }
        fWindows.pop_back();
    }

    void LevelChanged(int32 level) override { paint(level); }

    bool TakeEvent(const SDL_Event& event)
    {
        if (SDL_GetWindowFromID(fParentId) == nullptr) {
            fTracker.Dismiss();
            return false;
        }
        const bool taken = takeEvent(event);
        if (fTracker.PointsAtScrollArrow())
            startScrollSteps();
        else
            stopScrollSteps();
        return taken;
    }

private:
    bool takeEvent(const SDL_Event& event)
    {
        if (event.type == WindowUserEventType() && event.user.code == kRequestMenuScroll) {
            fTracker.ScrollStep();
            return true;
        }
        switch (event.type) {
            case SDL_MOUSEMOTION:
                UpdateInputState(event);
                fTracker.PointerMoved(screenPoint(event.motion.windowID, event.motion.x,
                    event.motion.y));
                return true;
            case SDL_MOUSEBUTTONDOWN:
                UpdateInputState(event);
                fTracker.ButtonDown(screenPoint(event.button.windowID, event.button.x,
                    event.button.y));
                return true;
            case SDL_MOUSEBUTTONUP:
                UpdateInputState(event);
                fTracker.ButtonUp(screenPoint(event.button.windowID, event.button.x,
                    event.button.y));
                return true;
            case SDL_MOUSEWHEEL:
                fTracker.Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                             : event.wheel.y);
                return true;
            case SDL_TEXTINPUT:
                fTracker.TypeText(event.text.text, event.text.timestamp);
                return true;
            case SDL_TEXTEDITING:
                return true;
            case SDL_KEYDOWN:
                UpdateInputState(event);
                fTracker.KeyDown(SDLKeyToKeyCode(event.key.keysym.sym));
                return true;
            case SDL_KEYUP:
                UpdateInputState(event);
                return true;
            case SDL_WINDOWEVENT:
                return takeWindowEvent(event);
            default:
                return false;
        }
    }

    void startScrollSteps()
    {
        if (fScrollTimer == 0)
            fScrollTimer = SDL_AddTimer(kArrowScrollMilliseconds, askForScrollStep, nullptr);
    }

    void stopScrollSteps()
    {
        if (fScrollTimer != 0)
            SDL_RemoveTimer(fScrollTimer);
        fScrollTimer = 0;
    }

    // Without a window manager SDL gives every window it shows the keyboard focus, which
    // would fall to nobody when the menu window goes: the level below (or the parent,
    // when it had the focus before) takes it back.
    void handFocusOn(SDL_Window* closing, int32 level)
    {
        SDL_Window* focus = SDL_GetKeyboardFocus();
        if (focus != nullptr && focus != closing)
            return;
        SDL_Window* below = level > 0 ? fWindows[size_t(level - 1)]
            : fParentHadFocus             ? SDL_GetWindowFromID(fParentId)
                                          : nullptr;
        if (below != nullptr)
            SDL_SetWindowInputFocus(below);
    }

    int32 levelOfWindow(uint32 windowId) const
    {
        for (size_t i = 0; i < fWindows.size(); i++) {
            if (fWindows[i] != nullptr && SDL_GetWindowID(fWindows[i]) == windowId)
                return int32(i);
        }
        return -1;
    }

    bool takeWindowEvent(const SDL_Event& event)
    {
        const int32 level = levelOfWindow(event.window.windowID);
        if (level >= 0) {
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                paint(level);
            return true;
        }
        // The parent losing the focus to another program ends the menu, as a click
        // elsewhere would; the window still hears of it.
        if (event.window.windowID == fParentId
            && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            SDL_Window* focus = SDL_GetKeyboardFocus();
            if (focus == nullptr || levelOfWindow(SDL_GetWindowID(focus)) < 0)
                fTracker.Dismiss();
        }
        return false;
    }

    // SDL reports the pointer relative to the window it is over (or that holds the
    // press); the tracker works in screen points.
    static PPoint screenPoint(uint32 windowId, int32 x, int32 y)
    {
        int left = 0;
        int top = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(windowId))
            SDL_GetWindowPosition(window, &left, &top);
        return PPoint(float(left + x), float(top + y));
    }

    void paint(int32 level)
    {
        SDL_Window* window = fWindows[size_t(level)];
        if (window == nullptr)
            return;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr)
            return;
        const MenuTracker::Level& shown = fTracker.LevelAt(level);
        const int32 width = shown.layout.Width();
        const int32 height = shown.view.Height();
        PBitmap bitmap(PRect(0, 0, float(width), float(height)), 4);
        if (bitmap.pixels == nullptr || bitmap.width != width || bitmap.height != height)
            return;
        shown.layout.Draw(bitmap, shown.highlighted, shown.view);
        if (SDL_LockSurface(surface) != 0)
            return;
        SDL_ConvertPixels(std::min(width, surface->w), std::min(height, surface->h),
            SDL_PIXELFORMAT_ARGB8888, bitmap.pixels, width * 4, surface->format->format,
            surface->pixels, surface->pitch);
        SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(window);
    }

    PopUpMenuRequest& fRequest;
    uint32 fParentId;
    bool fParentHadFocus = false;
    MenuTracker fTracker;
    std::vector<SDL_Window*> fWindows; // owned, one per open level
    SDL_TimerID fScrollTimer = 0;      // steps while the pointer rests on a scroll arrow
};

// Main thread only.
std::unique_ptr<DrawnMenuSession> sSession;

void finishSession()
{
    PopUpMenuRequest& request = sSession->Request();
    UIMenuItem* chosen = sSession->Chosen();
    sSession.reset();
    request.Finish(chosen);
}

class DrawnMenuProvider : public MenuProvider {
public:
    void OpenPopUp(PopUpMenuRequest& request) override
    {
        UIWindowBase* window = request.Window();
        auto* port = dynamic_cast<SDLWindowPort*>(window);
        UIPopUp* menu = request.Menu();
        // One menu at a time, as the system's own menus; an empty one shows nothing.
        if (sSession != nullptr || port == nullptr || menu == nullptr || menu->CountItems() == 0) {
            request.Finish(nullptr);
            return;
        }
        const uint32 parentId = port->SDLWindowID();
        SDL_Window* parent = SDL_GetWindowFromID(parentId);
        if (parent == nullptr) {
            request.Finish(nullptr);
            return;
        }
        SDL_Rect display{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(parent), 0), &display) != 0)
            SDL_GetWindowSize(parent, &display.w, &display.h);
        const PRect screen(float(display.x), float(display.y), float(display.x + display.w),
            float(display.y + display.h));
        sSession = std::make_unique<DrawnMenuSession>(request, parentId,
            window->ConvertToScreen(request.Point()), screen);
        sSession->Start();
        if (sSession->IsOver())
            finishSession();
    }

    void OpenContextMenu(UIWindowBase* window, PPoint screenPoint, const std::vector<std::string>& paths) override
    {
        OpenShellContextMenu(window, window->ConvertFromScreen(screenPoint), paths);
    }
};

DrawnMenuProvider sProvider;

} // namespace

bool DrawnMenuTakesEvent(const SDL_Event& event)
{
    if (sSession == nullptr)
        return false;
    const bool taken = sSession->TakeEvent(event);
    if (sSession->IsOver())
        finishSession();
    return taken;
}

void InstallDrawnMenus()
{
    SetMenuProvider(&sProvider);
}
