// Entries of a window's animation queue: tasks (a function of the elapsed time), plain
// animations (a callback with its data) and layer animations (fades and frame moves of
// one layer, named by its id so that a closed layer is never reached through a stale
// record).
#pragma once

#include <functional>
#include <memory>

#include "core/PRect.h"
#include "ui/window/UILayer.h"

struct UILayerAnimation {
    layer_id layer = 0;
    int64 duration = 0;
    bool animateOpacity = false;
    float fromOpacity = 0;
    float toOpacity = 0;
    bool animateFrame = false;
    bool relayout = false;
    PRect fromFrame;
    PRect toFrame;
    bool closeAtEnd = false;
    bool deleteOnClose = false;
    bool easeOut = false;
    int32 steps = 0;
};

struct UIAnimationEntry {
    using Callback = bool (*)(void* data, int64 elapsed);

    std::function<bool(uint64 elapsed)> task;
    Callback callback = nullptr;
    void* data = nullptr; // not owned
    std::unique_ptr<UILayerAnimation> layerAnimation;
    int64 start = 0;
    int64 end = 0; // 0: open-ended
};

// One smoothing step: the value moves a fifth of the way to the target.
void EaseTowards(float* value, float target);
// Equal within 0.02 % of b (an absolute 0.0002 when b is 0).
bool FloatsNearlyEqual(float a, float b);
