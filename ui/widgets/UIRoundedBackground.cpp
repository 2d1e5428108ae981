// UIRoundedBackground: drawing and presses.
#include "ui/widgets/UIRoundedBackground.h"

#include "ui/widgets/RoundedCorners.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/window/UIWindowBase.h"

// Draws a filled panel and handles presses on it. Drawing goes in layers: the fill, the rounded
// corners cut out of it, the edge, the size grip and last the transparent cut-out, and each layer
// relies on the ones before it. A press goes first to the handler, then posts the click code, then
// starts dragging the window, each only if it has been set up.
UIRoundedBackground::UIRoundedBackground(uint32 color, int32 fillMode)
    : UIElement(PRect(0, 0, 100, 100), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fFillMode(fillMode), fGradientKind(0), fColor(color), fSecondColor(0)
{
}

UIRoundedBackground::UIRoundedBackground(uint32 firstColor, uint32 secondColor, bool vertical)
    : UIElement(PRect(0, 0, 100, 100), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fFillMode(0), fGradientKind(vertical ? 1 : 2), fColor(firstColor),
      fSecondColor(secondColor)
{
}

UIRoundedBackground::~UIRoundedBackground() = default;

void UIRoundedBackground::SetClickMessage(uint32 what)
{
    fClickMessage = what;
    // The flag follows the code, so setting 0 also ends the mouse-down events that the flag
    // requests for the press handler and the window handle.
    if (what != 0)
        SetFlags(Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS);
    else
        SetFlags(Flags() & ~uint32(UI_REQUIRES_MOUSE_DOWN_EVENTS));
}

void UIRoundedBackground::Draw(PBitmap& bitmap, PRect)
{
    const uint32 color = ResolveColorValue(fColor);
    // With fill mode 1 a fully transparent colour, such as 0x00ffffff, ends the drawing here, so
    // the edge, grip and cut-out are left out too. Other fill modes carry on.
    if ((color >> 24) == 0 && fFillMode == 1)
        return;
    const PRect frame = Frame();
    const float r = float(fRadius);
    if (fGradientKind == 0)
        PBitmap::FillRect(bitmap, frame, fFillMode, color);
    else
        PBitmap::FillGradient(bitmap, frame, frame.LeftTop(), color,
            fGradientKind == 1 ? frame.LeftBottom() : frame.RightTop(),
            ResolveColorValue(fSecondColor));
    // The fill covers the whole rectangle, so the corners can only be cut after it, and the edge
    // has to follow the cut to run along the new outline.
    CutRoundedCorners(bitmap, frame, r);
    if (fBorderKind == 1)
        DrawRoundedEdge(bitmap, frame, r,
            RoundedEdge{fBorderWidth, ResolveColorValue(fBorderColor), false, 0, 0});
    else if (fBorderKind == 2)
        DrawRoundedEdge(bitmap, frame, r,
            RoundedEdge{fBorderWidth, 0, true, 0x60ffffff, 0x60000000});
    float minW, maxW, minH, maxH;
    GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
    // The grip appears only if at least one direction can change: limits of 200 to 200 in both
    // width and height leave it out.
    if (fSizeGrip && (minW != maxW || minH != maxH))
        DrawSizeGrip(bitmap, frame.RightBottom());
    // Comes last so that it clears everything drawn in that area, and is kept within the bitmap's
    // clip.
    if (fCutOut.IsValid())
        PBitmap::FillRect(bitmap, fCutOut.Intersection(bitmap.ClipRect()), 0, 0x00ffffff);
}

void UIRoundedBackground::MouseDown(PPoint point, uint32 buttons, int32, uint32)
{
    if (fMouseDownHandler)
        fMouseDownHandler(point, buttons);
    // Read after the handler has run, so the null check also covers an element that the handler
    // detached from its window.
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    if (fClickMessage != 0)
        window->PostWhatFrom(fClickMessage, GetContext());
    if (fWindowHandle)
        DragWindowFromHandle(window, Frame(), point);
}
