// UIProgressBar: a fraction from 0 to 1 shown as the filled left part of a rounded panel.
#pragma once

#include "ui/UIElement.h"

// Belongs to its window's threads; SetValue is called with the window lock held.
class UIProgressBar : public UIElement {
public:
    // barColor: a colour token or a literal ARGB colour, resolved at each draw.
    explicit UIProgressBar(uint32 barColor);
    ~UIProgressBar() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;

    // Stores the fraction and invalidates the element (drawn at the next pass).
    void SetValue(float fraction);
    float Value() const { return fValue; }
    int32 CornerRadius() const { return fCornerRadius; }
    uint32 BarColor() const { return fBarColor; }

private:
    float fValue = 0;
    int32 fCornerRadius = 3;
    uint32 fBarColor;
};
