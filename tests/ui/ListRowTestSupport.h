// Helpers of the row-kind tests: an element that paints itself in one colour, and where
// text of a pure colour was drawn on black.
#pragma once

#include <algorithm>

#include "draw/PBitmap.h"
#include "ui/UIElement.h"

// A fixed-size element filling its frame with one opaque colour.
class Swatch : public UIElement {
public:
    Swatch(float width, float height, uint32 color)
        : UIElement(PRect(0, 0, width, height), "swatch", UI_WILL_DRAW, width, width, height,
              height, 0, 0),
          fWidth(width), fHeight(height), fColor(color)
    {
    }
    void ResetPreferredSize() override { SetPreferredSize(fWidth, fHeight); }
    void Draw(PBitmap& bitmap, PRect) override
    {
        PBitmap::FillRect(bitmap, Frame(), 0, fColor);
    }

private:
    float fWidth, fHeight;
    uint32 fColor;
};

// Which channel a pure colour on black keeps: 0 blue, 1 green, 2 red.
inline bool OnlyChannel(uint32 pixel, int32 channel)
{
    const uint32 rgb = pixel & 0xFFFFFF;
    const uint32 kept = rgb & (0xFFu << (8 * channel));
    return kept != 0 && kept == rgb;
}

// The smallest rectangle inside area holding the pixels whose colour keeps only the
// channel; invalid when none does.
inline PRect InkIn(const PBitmap& bitmap, PRect area, int32 channel)
{
    PRect ink(0, 0, -1, -1);
    for (float y = area.top; y < area.bottom; y++) {
        for (float x = area.left; x < area.right; x++) {
            if (!OnlyChannel(bitmap.PixelAt(PPoint(x, y)), channel))
                continue;
            if (!ink.IsValid()) {
                ink = PRect(x, y, x + 1, y + 1);
                continue;
            }
            ink = PRect(std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                std::max(ink.bottom, y + 1));
        }
    }
    return ink;
}

constexpr int32 kBlue = 0;
constexpr int32 kGreen = 1;
constexpr int32 kRed = 2;
