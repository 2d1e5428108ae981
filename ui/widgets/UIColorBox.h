// UIColorBox: fills its frame with a colour, a two-colour gradient or a colour with a
// bottom line, with an optional hatch, resize grip and window-moving handle.
#pragma once

#include <functional>

#include "ui/UIElement.h"

class UIColorBox : public UIElement {
public:
    UIColorBox(uint32 color, int32 fillMode);
    UIColorBox(uint32 firstColor, uint32 secondColor, bool vertical);
    ~UIColorBox() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;

    // Line colour 1 derives a light line from the fill colour's hue.
    void SetBottomLine(uint32 color);
    void SetColor(uint32 color) { fColor = color; }
    uint32 Color() const { return fColor; }

    // Literal ARGB colour of a hatch over the fill; 0 for none.
    uint32 fHatchColor = 0;
    // Dragging the box moves the window, its corner resizes it; draws a bevel and grip.
    bool fWindowHandle = false;
    // A resize grip in the bottom-right corner.
    bool fSizeGrip = false;

private:
    int32 fFillMode;
    int32 fKind;
    uint32 fColor;
    uint32 fSecondColor = 0;
};

// The window drag of a handle element: a press in the 16-pixel square at the frame's
// bottom-right corner resizes the window, any other press moves it, while the left
// button stays down.
void DragWindowFromHandle(UIWindowBase* window, PRect frame, PPoint point);
