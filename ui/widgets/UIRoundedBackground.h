// UIRoundedBackground: the body of pop-up panels, movable and modal layers and bubbles: a
// fill with corners cut round in the alpha channel, an optional plain or bevelled edge,
// size grip, window handle and a transparent cut-out.
#pragma once

#include <functional>

#include "ui/UIElement.h"

class UIRoundedBackground : public UIElement {
public:
    UIRoundedBackground(uint32 color, int32 fillMode);
    UIRoundedBackground(uint32 firstColor, uint32 secondColor, bool vertical);
    ~UIRoundedBackground() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;

    uint32 Color() const { return fColor; }
    // The fill (the first colour of a gradient); the caller invalidates.
    void SetColor(uint32 color) { fColor = color; }
    // A press posts this code to the window; 0 takes the element out of mouse presses.
    void SetClickMessage(uint32 what);

    // Set by the layer builders after construction.
    int32 fRadius = 6;
    uint32 fBorderColor = 0xff444444;
    float fBorderWidth = 1.0f;
    int32 fBorderKind = 0; // 0 none, 1 plain, 2 bevel
    bool fSizeGrip = false;
    bool fWindowHandle = false;
    PRect fCutOut = PRect(0, 0, -1, -1);
    std::function<void(PPoint point, uint32 buttons)> fMouseDownHandler;

private:
    int32 fFillMode;
    int32 fGradientKind;
    uint32 fColor;
    uint32 fSecondColor;
    uint32 fClickMessage = 0;
};
