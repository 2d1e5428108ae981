// The pieces the standard panels share: the OK and Cancel row, closing the panel an
// element sits in, and reporting a panel's size after the user resized it.
#pragma once

#include <functional>

#include "ui/window/UILayer.h"

class UIWindowBase;

// Below the panel's content: a 2-pixel gap, then a row with a stretch, Cancel (bit 2) and
// OK (bit 1), both as wide as "____Cancel____". OK calls onOK, then both close the panel;
// the OK button becomes the panel's user data.
void AddPanelButtonRow(UIElement* panel, int32 buttons, std::function<void()> onOK);
// Closes, with its close callback, the layer whose element is the element's root ancestor.
void ClosePanelOf(UIElement* element);
// After every resize by the panel's grip its width and height are written to the
// pointers that are not null.
void ReportPanelSize(UIWindowBase* window, layer_id id, float* widthOut, float* heightOut);
