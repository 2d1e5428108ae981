// UICalloutBackground: a rounded panel body with a triangular arrow on one side that
// points at the element that opened its layer; without an arrow, a plain rounded body.
#pragma once

#include "ui/UIElement.h"

class UICalloutBackground : public UIElement {
public:
    UICalloutBackground(uint32 color, int32 fillMode);
    UICalloutBackground(uint32 firstColor, uint32 secondColor, bool vertical, int32 fillMode);
    UICalloutBackground(PRect frame, const char* name, uint32 color, int32 fillMode);
    UICalloutBackground(const char* name, uint32 color, int32 fillMode);
    ~UICalloutBackground() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;

    void SetClickMessage(uint32 what);
    // side: 0 left, 1 top, 2 right, 3 bottom; position 0 to 1 along the side's free part;
    // size is the arrow's height and half its base.
    void SetArrow(int32 side, float position, float size);
    int32 ArrowSide() const { return fArrowSide; }
    // The arrow's tip relative to the frame's top-left corner.
    PPoint ArrowTip() const;
    // Keep the tip on the same spot after the layer moved by dx (top and bottom arrows)
    // or dy (left and right arrows).
    void ShiftArrow(float dx);
    void ShiftArrowVertically(float dy);

    int32 fRadius = 6;
    uint32 fBorderColor = 0xff444444;
    int32 fBorderWidth = 1;
    int32 fBorderKind = 0; // 0 none, 1 plain, 2 bevel
    bool fSizeGrip = false;

private:
    PRect body() const;
    // The arrow position that puts the tip at tip along a side of that length.
    float shiftedPosition(float tip, float sideLength) const;
    void drawArrow(PBitmap& bitmap, uint32 fill, PRect body);

    int32 fFillMode;
    int32 fGradientKind = 0;
    uint32 fColor;
    uint32 fSecondColor = 0;
    uint32 fClickMessage = 0;
    int32 fArrowSide = 1;
    float fArrowPosition = 0;
    float fArrowSize = 0;
};

// count colours from `from` to `to`, each of the four channels stepped evenly.
void FillColorRamp(uint32* values, int32 count, uint32 from, uint32 to);
