// Shared fixture of the panel and bubble tests: a shown 400 x 300 test window with an
// empty root, the fonts loaded, and short ways to read a layer's element and opacity.
#pragma once

#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"

struct LayerWindow {
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));

    LayerWindow()
    {
        LoadTestFonts();
        window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", UI_WILL_DRAW, 0,
                                   64000, 0, 64000, 1, 0),
            false, true, false);
        window->PlatformShow();
    }
    ~LayerWindow() { delete window; }
    LayerWindow(const LayerWindow&) = delete;
    LayerWindow& operator=(const LayerWindow&) = delete;

    UIElement* element(layer_id id)
    {
        return window->GetLayerInfo(id, nullptr, nullptr, nullptr, nullptr);
    }
    float opacity(layer_id id)
    {
        float value = -1;
        window->GetLayerInfo(id, nullptr, &value, nullptr, nullptr);
        return value;
    }
};
