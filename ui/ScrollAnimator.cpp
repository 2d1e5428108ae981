// ScrollAnimator: speed from wheel impulses and edge drags, decaying while it coasts.
#include "ui/ScrollAnimator.h"

#include <algorithm>

#include "ui/window/UIWindowBase.h"

// Keeps a signed scroll speed, negative towards the start, which wheel impulses and drag modes
// push and Step adjusts each tick. Both entry points go through schedule, which ignores a request
// while fTask is set. Step clears fTask before answering false, so a later impulse can schedule
// again.
void ScrollAnimator::schedule(UIWindowBase* window, std::function<bool(uint64)> function)
{
    if (fTask != nullptr || window == nullptr)
        return;
    fWindow = window;
    fTask = window->ScheduleTask(0, std::move(function));
}

void ScrollAnimator::AddWheelImpulse(float delta, UIWindowBase* window,
    std::function<bool(uint64)> function)
{
    if (window == nullptr)
        return;
    const int64 now = window->Now();
    // A rejected impulse leaves fLastImpulse alone, so spacing counts from the last accepted one;
    // 0 means none yet.
    if (fLastImpulse != 0 && now - fLastImpulse < kImpulseSpacing)
        return;
    fLastImpulse = now;
    if (delta > 0)
        fSpeed = std::max(fSpeed - kWheelImpulse, -kMaximumSpeed);
    else
        fSpeed = std::min(fSpeed + kWheelImpulse, kMaximumSpeed);
    schedule(window, std::move(function));
}

void ScrollAnimator::Start(int32 mode, UIWindowBase* window,
    std::function<bool(uint64)> function)
{
    // Set even while a task runs, so a coasting scroll changes mode without a second task.
    fMode = mode;
    schedule(window, std::move(function));
}

bool ScrollAnimator::Step()
{
    switch (fMode) {
    case 0: {
        if (fSpeed == 0) {
            fTask = nullptr;
            return false;
        }
        const float decayed = fSpeed < 0 ? fSpeed + kDecay : fSpeed - kDecay;
        // Crossing zero ends the coast: 0.25 would become -0.25. From 0.5 it lands on 0 and ends
        // next tick.
        if ((fSpeed < 0 && decayed > 0) || (fSpeed > 0 && decayed < 0)) {
            fSpeed = 0;
            fCarry = 0;
            fTask = nullptr;
            return false;
        }
        fSpeed = decayed;
        return true;
    }
    case 1:
        fSpeed = std::max(fSpeed - kDragAcceleration, -kMaximumSpeed);
        return true;
    case 2:
        fSpeed = std::min(fSpeed + kDragAcceleration, kMaximumSpeed);
        return true;
    default:
        return true;
    }
}

void ScrollAnimator::Reset()
{
    fTask = nullptr;
    fWindow = nullptr;
    fMode = 0;
    fSpeed = 0;
    fCarry = 0;
}

void ScrollAnimator::Stop()
{
    // Must precede Reset, which clears both pointers.
    if (fTask != nullptr && fWindow != nullptr)
        fWindow->CancelScheduledTask(fTask);
    Reset();
}
