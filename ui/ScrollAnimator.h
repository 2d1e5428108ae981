// ScrollAnimator: turns wheel clicks and drags near an edge into a smooth, decelerating
// scroll through a task on the window's animation thread that the owner supplies.
#pragma once

#include <functional>

#include "core/Types.h"

class UIWindowBase;
struct UIAnimationEntry;

// Owned by value by a list or editor; used under its window's lock (wheel on the main
// thread, steps on the window's "anim" thread).
class ScrollAnimator {
public:
    static constexpr float kMaximumSpeed = 50;
    static constexpr float kWheelImpulse = 4;
    static constexpr float kDragAcceleration = 0.25f;
    static constexpr float kDecay = 0.5f;
    static constexpr int64 kImpulseSpacing = 12000;

    // A positive delta (the wheel turned away from the user) scrolls towards the start.
    void AddWheelImpulse(float delta, UIWindowBase* window,
        std::function<bool(uint64)> function);
    // Mode 0 coasts, 1 accelerates towards the start, 2 towards the end.
    void Start(int32 mode, UIWindowBase* window, std::function<bool(uint64)> function);
    // Whether the owner's task goes on; adjusts the speed for this tick.
    bool Step();
    // Forgets the task without touching the window (a task that ended by itself).
    void Reset();
    // Cancels a pending task, then resets.
    void Stop();

    bool IsRunning() const { return fTask != nullptr; }
    int32 Mode() const { return fMode; }
    float Speed() const { return fSpeed; }
    float Carry() const { return fCarry; }
    void SetCarry(float carry) { fCarry = carry; }

private:
    void schedule(UIWindowBase* window, std::function<bool(uint64)> function);

    UIAnimationEntry* fTask = nullptr; // owned by the window's queue
    UIWindowBase* fWindow = nullptr;   // not owned
    int32 fMode = 0;
    float fSpeed = 0;
    float fCarry = 0;
    int64 fLastImpulse = 0;
};
