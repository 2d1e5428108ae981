// HelpBubble: the help text (or help element) of the window's bubble help mode, shown in a
// small rounded layer beside the pointer that fades in and out.
#pragma once

#include "core/PPoint.h"
#include "ui/window/UILayer.h"

class UIRoundedBackground;
class UIWindowBase;

// Made and deleted by the window's help handling under the window lock.
class HelpBubble {
public:
    // Takes the element: with a text the text is shown and the element freed; without one
    // the element is shown and owned by the bubble's layer from then on.
    HelpBubble(UIWindowBase* window, PPoint at, const char* text, UIElement* element);
    // At once, or by fading out; the layer and its tree go either way.
    void Close(bool atOnce);
    layer_id Layer() const { return fLayer; }

private:
    UIWindowBase* fWindow;              // not owned
    layer_id fLayer = 0;
    PPoint fTopLeft;
    UIRoundedBackground* fBackground; // owned by the layer
};
