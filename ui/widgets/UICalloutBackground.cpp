// UICalloutBackground: the body, its arrow and the arrow's placement.
#include "ui/widgets/UICalloutBackground.h"

#include <algorithm>
#include <cmath>

#include "ui/widgets/RoundedCorners.h"
#include "ui/window/UIWindowBase.h"

UICalloutBackground::UICalloutBackground(uint32 color, int32 fillMode)
    : UICalloutBackground(PRect(0, 0, 100, 100), "", color, fillMode)
{
}

UICalloutBackground::UICalloutBackground(uint32 firstColor, uint32 secondColor, bool vertical,
    int32 fillMode)
    : UICalloutBackground(PRect(0, 0, 100, 100), "", firstColor, fillMode)
{
    fGradientKind = vertical ? 1 : 2;
    fSecondColor = secondColor;
}

UICalloutBackground::UICalloutBackground(PRect frame, const char* name, uint32 color,
    int32 fillMode)
    : UIElement(frame, name, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0), fFillMode(fillMode),
      fColor(color)
{
}

UICalloutBackground::UICalloutBackground(const char* name, uint32 color, int32 fillMode)
    : UICalloutBackground(PRect(0, 0, 100, 100), name, color, fillMode)
{
}

UICalloutBackground::~UICalloutBackground() = default;

void UICalloutBackground::SetClickMessage(uint32 what)
{
    fClickMessage = what;
    if (what != 0)
        SetFlags(Flags() | UI_REQUIRES_MOUSE_DOWN_EVENTS);
    else
        SetFlags(Flags() & ~uint32(UI_REQUIRES_MOUSE_DOWN_EVENTS));
}

void UICalloutBackground::SetArrow(int32 side, float position, float size)
{
    fArrowSide = side;
    fArrowPosition = position;
    fArrowSize = size;
}

PPoint UICalloutBackground::ArrowTip() const
{
    const PRect frame = Frame();
    const float r = float(fRadius), s = fArrowSize;
    auto along = [&](float n) { return r + s + std::floor((n - 2 * r - 2 * s) * fArrowPosition); };
    switch (fArrowSide) {
    case 0: return PPoint(0, along(frame.Height()));
    case 2: return PPoint(frame.Width(), along(frame.Height()));
    case 3: return PPoint(along(frame.Width()), frame.Height());
    default: return PPoint(along(frame.Width()), 0);
    }
}

void UICalloutBackground::ShiftArrow(float dx)
{
    if (fArrowSide == 1 || fArrowSide == 3)
        fArrowPosition = shiftedPosition(ArrowTip().x + dx, Frame().Width());
}

void UICalloutBackground::ShiftArrowVertically(float dy)
{
    if (fArrowSide == 0 || fArrowSide == 2)
        fArrowPosition = shiftedPosition(ArrowTip().y + dy, Frame().Height());
}

float UICalloutBackground::shiftedPosition(float tip, float sideLength) const
{
    const float room = sideLength - 2 * float(fRadius) - 2 * fArrowSize;
    if (room <= 0)
        return 0;
    return std::clamp((tip - (float(fRadius) + fArrowSize)) / room, 0.0f, 1.0f);
}

PRect UICalloutBackground::body() const
{
    PRect r = Frame();
    switch (fArrowSide) {
    case 0: r.left += fArrowSize; break;
    case 1: r.top += fArrowSize; break;
    case 2: r.right -= fArrowSize; break;
    default: r.bottom -= fArrowSize; break;
    }
    return r;
}

void UICalloutBackground::Draw(PBitmap& bitmap, PRect)
{
    const uint32 color = ResolveColorValue(fColor);
    if ((color >> 24) == 0 && fFillMode == 1)
        return;
    const PRect b = body();
    const float r = float(fRadius);
    if (fGradientKind == 0)
        PBitmap::FillRect(bitmap, b, fFillMode, color);
    else
        PBitmap::FillGradient(bitmap, b, b.LeftTop(), color,
            fGradientKind == 1 ? b.LeftBottom() : b.RightTop(), ResolveColorValue(fSecondColor));
    CutRoundedCorners(bitmap, b, r);
    if (fBorderKind == 1)
        DrawRoundedEdge(bitmap, b, r,
            RoundedEdge{float(fBorderWidth), ResolveColorValue(fBorderColor), false, 0, 0});
    else if (fBorderKind == 2)
        DrawRoundedEdge(bitmap, b, r, RoundedEdge{1, 0, true, 0xa0ffffff, 0xa0000000});
    // A panel without a side has no arrow: nothing may cut into its edge.
    if (fArrowSize > 0)
        drawArrow(bitmap, color, b);
    float minW, maxW, minH, maxH;
    GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
    if (fSizeGrip && (minW != maxW || minH != maxH))
        DrawSizeGrip(bitmap, Frame().RightBottom());
}

void UICalloutBackground::drawArrow(PBitmap& bitmap, uint32 fill, PRect b)
{
    const PRect f = Frame();
    const float s = fArrowSize;
    const PPoint tip = f.LeftTop() + ArrowTip();
    const int32 bw = fBorderWidth;
    const float u = float(bw + bw / 2);
    if (s > 0) {
        const PRect strips[4] = {PRect(f.left, f.top, f.left + s, f.bottom),
            PRect(f.left, f.top, f.right, f.top + s), PRect(f.right - s, f.top, f.right, f.bottom),
            PRect(f.left, f.bottom - s, f.right, f.bottom)};
        PBitmap::FillRect(bitmap, strips[std::clamp(fArrowSide, 0, 3)], 0, 0);
    }
    const int32 n = int32(s);
    const uint32 edge = ResolveColorValue(fBorderColor);
    for (int32 i = -bw; i < n; i++) {
        const float d = float(n - i), fi = float(i);
        PRect line;
        switch (fArrowSide) {
        case 0: line = PRect(b.left - 1 - fi, tip.y - d, b.left - fi, tip.y + d); break;
        case 2: line = PRect(b.right + fi, tip.y - d, b.right + fi + 1, tip.y + d); break;
        case 3: line = PRect(tip.x - d, b.bottom + fi, tip.x + d, b.bottom + fi + 1); break;
        default: line = PRect(tip.x - d, b.top - 1 - fi, tip.x + d, b.top - fi); break;
        }
        PBitmap::FillRect(bitmap, line, 0, fill);
        if (fBorderKind != 1)
            continue;
        if (fArrowSide == 1 || fArrowSide == 3) {
            PBitmap::FillRect(bitmap,
                PRect(line.left, line.top, std::min(line.left + u, line.right), line.bottom), 1,
                edge);
            PBitmap::FillRect(bitmap,
                PRect(std::max(line.right - u, line.left), line.top, line.right, line.bottom), 1,
                edge);
        } else {
            PBitmap::FillRect(bitmap,
                PRect(line.left, line.top, line.right, std::min(line.top + u, line.bottom)), 1,
                edge);
            PBitmap::FillRect(bitmap,
                PRect(line.left, std::max(line.bottom - u, line.top), line.right, line.bottom), 1,
                edge);
        }
    }
}

void UICalloutBackground::MouseDown(PPoint, uint32, int32, uint32)
{
    UIWindowBase* window = Window();
    if (fClickMessage != 0 && window != nullptr)
        window->PostWhatFrom(fClickMessage, GetContext());
}

void FillColorRamp(uint32* values, int32 count, uint32 from, uint32 to)
{
    if (count <= 0)
        return;
    values[0] = from;
    float channels[4], steps[4];
    for (int32 c = 0; c < 4; c++) {
        channels[c] = float((from >> (8 * c)) & 0xff);
        steps[c] = count > 1 ? (float((to >> (8 * c)) & 0xff) - channels[c]) / float(count - 1) : 0;
    }
    for (int32 i = 1; i < count; i++) {
        uint32 packed = 0;
        for (int32 c = 0; c < 4; c++) {
            channels[c] += steps[c];
            packed |= (uint32(channels[c]) & 0xff) << (8 * c);
        }
        values[i] = packed;
    }
}
