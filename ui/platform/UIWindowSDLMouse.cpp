// The SDL window's mouse: presses and releases go to the window's mouse job thread in
// arrival order, so that a slow click handler never holds up the event loop; motion and
// the wheel reach the mouse routing on the main thread, which never waits for the window
// lock: what comes while another thread holds it waits for the next event or draw pass.
#include <SDL2/SDL.h>
#include "ui/ProcessorThread.h"
#include "ui/platform/InputState.h"
#include "ui/platform/UIWindowSDL.h"

PPoint UIWindowSDL::windowPoint(int32 x, int32 y) const
{
    const float scale = Scale();
    return PPoint(float(int32(float(x) * scale)), float(int32(float(y) * scale)));
}

bool UIWindowSDL::coversWindowPoint(PPoint point) const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(fWindow, &width, &height);
    const PPoint size = windowPoint(width, height);
    return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

void UIWindowSDL::handleMouse(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            const PPoint point = windowPoint(event.motion.x, event.motion.y);
            // Held buttons bring the moves outside too (SDL's mouse capture).
            if (coversWindowPoint(point))
                SetPointerInside(true);
            queuePointer({PendingPointer::kMotion, int32(point.x), int32(point.y),
                MouseButtonBits(event.motion.state), 0, 0, 0});
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            // SDL holds the pointer for the window while a button is down (its mouse auto
            // capture), so the release comes here even outside the window.
            const PPoint point = windowPoint(event.button.x, event.button.y);
            QueueMouseButton(int32(point.x), int32(point.y), CurrentModifiers(),
                event.button.clicks, MouseButtonBit(event.button.button));
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const PPoint point = windowPoint(event.button.x, event.button.y);
            QueueMouseRelease(int32(point.x), int32(point.y));
            SDL_FlushEvent(SDL_MOUSEMOTION);
            break;
        }
        case SDL_MOUSEWHEEL:
            handleWheel(event);
            break;
        default:
            break;
    }
}

// Devices that report both axes at once (touch pads) scroll in two directions with
// their precise amounts; a plain wheel turns by whole clicks on one axis.
void UIWindowSDL::handleWheel(const SDL_Event& event)
{
    const SDL_MouseWheelEvent& wheel = event.wheel;
    if (!fTwoAxisWheel && wheel.preciseX != 0 && wheel.preciseY != 0)
        fTwoAxisWheel = true;
    const bool flipped = wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
    const int32 x = flipped ? wheel.x : -wheel.x;
    const int32 y = flipped ? -wheel.y : wheel.y;
    const float preciseX = flipped ? wheel.preciseX : -wheel.preciseX;
    const float preciseY = flipped ? -wheel.preciseY : wheel.preciseY;
    const PPoint point = windowPoint(wheel.mouseX, wheel.mouseY);
    if (fTwoAxisWheel) {
        queuePointer({PendingPointer::kWheelXY, int32(point.x), int32(point.y), 0,
            CurrentModifiers(), Scale() * preciseX, Scale() * preciseY});
        return;
    }
    // A sideways wheel turns as the wheel does with Shift held, which scrolls sideways.
    const bool sideways = x != 0 && y == 0;
    const int32 amount = sideways ? x : y;
    queuePointer({PendingPointer::kWheel, int32(point.x), int32(point.y), 0,
        CurrentModifiers() | (sideways ? kModifierShift : 0), 0, float(amount)});
}

// Entering or leaving the window counts as a move to where the pointer is now, so the
// element under it is told that the pointer left.
void UIWindowSDL::pointerCrossed()
{
    PPoint point;
    int32 buttons = 0;
    GetMouse(&point, &buttons);
    queuePointer({PendingPointer::kMotion, int32(point.x), int32(point.y), buttons, 0, 0, 0});
}

// Leaving counts as a move to where the pointer went. X11 may still answer the global query
// with where it last heard of the pointer, a place inside the window; the element there
// would stay hovered and its help due, so the move goes nowhere then.
void UIWindowSDL::pointerLeft()
{
    PPoint point;
    int32 buttons = 0;
    GetMouse(&point, &buttons);
    if (coversWindowPoint(point))
        point = PPoint(-100000, -100000);
    queuePointer({PendingPointer::kMotion, int32(point.x), int32(point.y), buttons, 0, 0, 0});
}

// The pointer counts as moved where it is, so that hover follows the new modifier keys
// (a window busy on another thread catches up at the next move).
void UIWindowSDL::modifierKeyChanged()
{
    if (!TryLockWindow())
        return;
    RefreshHover();
    UnlockWindow();
}

void UIWindowSDL::queuePointer(const PendingPointer& pointer)
{
    // Only the last of several waiting moves matters.
    if (pointer.kind == PendingPointer::kMotion && !fPendingPointer.empty()
        && fPendingPointer.back().kind == PendingPointer::kMotion)
        fPendingPointer.back() = pointer;
    else
        fPendingPointer.push_back(pointer);
    deliverPendingPointer();
}

void UIWindowSDL::deliverPendingPointer()
{
    if (fPendingPointer.empty())
        return;
    if (!TryLockWindow()) {
        if (!IsOpen())
            fPendingPointer.clear();
        return;
    }
    std::vector<PendingPointer> pending;
    pending.swap(fPendingPointer);
    for (const PendingPointer& pointer : pending) {
        switch (pointer.kind) {
            case PendingPointer::kMotion:
                MouseMoved(pointer.x, pointer.y, pointer.buttons, nullptr);
                break;
            case PendingPointer::kWheel:
                MouseWheel(pointer.x, pointer.y, pointer.modifiers, pointer.dy);
                break;
            case PendingPointer::kWheelXY:
                MouseWheelXY(pointer.x, pointer.y, pointer.modifiers, pointer.dx, pointer.dy);
                break;
        }
    }
    UnlockWindow();
}

void UIWindowSDL::queueMouseRecord(const UIMouseButtonRecord& record)
{
    std::lock_guard<std::mutex> lock(fMouseJobsMutex);
    if (fMouseJobs != nullptr)
        fMouseJobs->AddJob(record);
}

// A press handler may quit the window from the job thread itself; the thread then ends
// once that handler returns.
void UIWindowSDL::stopMouseJobs()
{
    std::unique_ptr<ProcessorThread<UIMouseButtonRecord>> jobs;
    {
        std::lock_guard<std::mutex> lock(fMouseJobsMutex);
        jobs = std::move(fMouseJobs);
    }
    jobs.reset(); // stops the thread, outside the lock that queueing takes
}

void UIWindowSDL::PostMouseDown(PPoint point)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.timestamp = SDL_GetTicks();
    event.button.windowID = fWindowId.load();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = int32(point.x);
    event.button.y = int32(point.y);
    SDL_PushEvent(&event);
}

uint32 UIWindowSDL::ModifierKeysNow()
{
    return uint32(CurrentModifiers());
}
