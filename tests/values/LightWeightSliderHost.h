// A host element that shows light-weight sliders in rows and forwards presses and wheel
// turns to the slider under the pointer, as a list row would.
#pragma once

#include <memory>
#include <vector>

#include "draw/PBitmap.h"
#include "ui/UIElement.h"
#include "ui/values/UILightWeightSlider.h"

// Stacks the sliders it owns in rows and acts as the list around them. The calls to a slider carry
// its rectangle, so Draw, MouseDown and MouseWheel each ask sliderRect for it, and what is painted
// and what answers the pointer stay in step when the host moves. The number of rows and their
// height are fixed at construction.
class LightWeightSliderHost : public UIElement {
public:
    LightWeightSliderHost(int32 count, float rowHeight, uint32 background)
        : UIElement(PRect(0, 0, 200, 100), "sliders",
              UI_WILL_DRAW | UI_REQUIRES_MOUSE_DOWN_EVENTS, 100, 64000, 10, 64000, 1, 0),
          fRowHeight(rowHeight), fBackground(background)
    {
        for (int32 i = 0; i < count; i++)
            fSliders.push_back(std::make_unique<UILightWeightSlider>());
    }

    UILightWeightSlider& slider(int32 index) { return *fSliders[size_t(index)]; }
    // Row rectangles in window coordinates, 4 pixels in from the sides, 4 apart.
    PRect sliderRect(int32 index) const
    {
        const PRect frame = Frame();
        // Rows repeat every fRowHeight + 4 pixels: with the host's top at 10 and rows of 16, row 0
        // starts at 14 and row 1 at 34.
        const float top = frame.top + 4 + float(index) * (fRowHeight + 4);
        return PRect(frame.left + 4, top, frame.right - 4, top + fRowHeight);
    }

    void Draw(PBitmap& bitmap, PRect) override
    {
        PBitmap::FillRect(bitmap, Frame(), 0, fBackground);
        for (size_t i = 0; i < fSliders.size(); i++)
            fSliders[i]->Draw(sliderRect(int32(i)), &bitmap);
    }
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32) override
    {
        for (size_t i = 0; i < fSliders.size(); i++) {
            // A point in the gaps or margins matches no row, and the press is dropped.
            if (sliderRect(int32(i)).Contains(point)) {
                fSliders[i]->MouseDown(sliderRect(int32(i)), Window(), point, int32(buttons), clicks);
                return;
            }
        }
    }
    void MouseWheel(PPoint point, float delta, uint32) override
    {
        for (size_t i = 0; i < fSliders.size(); i++) {
            if (sliderRect(int32(i)).Contains(point)) {
                fSliders[i]->MouseWheel(sliderRect(int32(i)), Window(), point, delta);
                return;
            }
        }
    }

private:
    std::vector<std::unique_ptr<UILightWeightSlider>> fSliders;
    float fRowHeight;
    uint32 fBackground;
};
