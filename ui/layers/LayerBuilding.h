// Small helpers the builders of panels, bubbles and notifications share: holding a font
// reference while a label takes its own, and sizing a detached tree to its preferred size.
#pragma once

#include <memory>

#include "draw/PFont.h"
#include "ui/UIElement.h"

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
