// Small helpers the builders of panels, bubbles and notifications share: holding a font
// reference while a label takes its own, sizing a detached tree to its preferred size, and
// the background of the standard panels.
#pragma once

#include <memory>

#include "draw/PFont.h"
#include "ui/UIElement.h"

class UICalloutBackground;

struct FontReleaser {
    void operator()(PFont* font) const
    {
        if (font != nullptr)
            font->Release();
    }
};
// One reference handed out by the font manager, given back when it goes.
using FontReference = std::unique_ptr<PFont, FontReleaser>;

// Computes the limits, resizes the element to its preferred size and lays it out there;
// returns that size.
inline PPoint SizeToPreferred(UIElement* element, bool invalidate = false)
{
    element->CalculateLimits();
    float width, height;
    element->GetPreferredSize(&width, &height);
    element->ResizeTo(width, height, invalidate);
    element->Layout(width, height);
    return PPoint(width, height);
}

// The rounded arrow panel of the standard layers, not yet in any layer: a vertical group
// filled with the colour value, with the modal pop-up tokens' corner rounding and edge
// width, a solid edge in borderColor (0: the modal pop-up edge token) and, when resizable,
// a size grip.
UICalloutBackground* MakeStandardPanelBackground(uint32 fillColor, uint32 borderColor,
    bool resizable);
