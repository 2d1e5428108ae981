// The layer record: an element tree shown above a window's root element, drawn into a
// bitmap of its own and blended onto the window at its opacity.
#pragma once

#include <functional>
#include <memory>

#include "draw/PBitmap.h"
#include "ui/UIElement.h"

using layer_id = int32;

enum LayerFlag : int32 {
    LAYER_FOLLOWS_WINDOW_SIZE = 0x1,
    LAYER_CLOSE_ON_CLICK_INSIDE = 0x2,
    LAYER_MODAL = 0x4,
    LAYER_CLICK_THROUGH = 0x8,
    LAYER_PASS_OUTSIDE_CLICK = 0x10,
    LAYER_MOVABLE = 0x20,
    LAYER_RESIZABLE = 0x40,
    LAYER_CLOSE_ON_OUTSIDE_CLICK = 0x80,
    LAYER_RAISE_ON_CLICK = 0x100,
    LAYER_CLOSE_CHAIN = 0x200,
    LAYER_UPPER_BAND = 0x400,
    LAYER_TOP_BAND = 0x800,
    LAYER_CALLOUT_KEEP_INSIDE = 0x1000,
    LAYER_CALLOUT_SHRINK = 0x2000,
    LAYER_SHADE = 0x4000,
    LAYER_NOTIFY_PARENT = 0x8000,
    LAYER_CLOSE_PARENT = 0x10000,
};

enum PositionHint : int32 {
    POSITION_LEFT_OF_POINT = 0x1,
    POSITION_ABOVE_POINT = 0x8,
    POSITION_ALLOW_BELOW_BOTTOM = 0x80,
    POSITION_ALLOW_PAST_RIGHT = 0x100,
    POSITION_ALLOW_NEGATIVE_X = 0x200,
    POSITION_ALLOW_NEGATIVE_Y = 0x400,
};

// Guarded by the window lock of the window whose layer list holds it.
struct UILayerRecord {
    UIElement* element = nullptr; // owned; null for a shade layer
    layer_id id = 0;
    bool needsLayout = false;
    bool atPreferredSize = false;
    UIElement* layoutElement = nullptr; // not owned
    std::function<void(layer_id)> closeCallback;
    std::function<void(layer_id)> renderedCallback;
    std::function<void(layer_id)> resizedCallback;
    float opacity = 1;
    float fadeDirection = 0;
    PBitmap bitmap;
    std::unique_ptr<uint8[]> pixels; // the bitmap's buffer
    int32 capacity = 0;
    uint32 mask = 0;
    layer_id parent = 0;
    int32 flags = 0;
    bool animating = false;
};
