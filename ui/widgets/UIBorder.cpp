// UIBorder: drawing of the five styles, and the one-child layout of the frame styles.
#include "ui/widgets/UIBorder.h"

#include <algorithm>

#include "draw/UIColorManager.h"
#include "ui/widgets/DrawPanelFrame.h"

namespace {

uint32 resolve(uint32 value)
{
    UIColorManager* manager = UIColorManager::Get();
    if (manager != nullptr)
        return manager->GetColor(value);
    return value >= 0x100 && value <= 0xFFFFFF ? 0xff000000 : value;
}

} // namespace

UIBorder::UIBorder(uint32 color, int32 thickness)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fStyle(SINGLE), fThickness(thickness), fColor(color)
{
    SetGroupType(kGroupKind);
}

UIBorder::UIBorder(int32 thickness, uint32 left, uint32 top, uint32 right, uint32 bottom)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fStyle(FOUR_COLORS), fThickness(thickness), fSides{left, top, right, bottom}
{
    SetGroupType(kGroupKind);
}

UIBorder::UIBorder(int32 count, const uint32* left, const uint32* top, const uint32* right,
    const uint32* bottom)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fStyle(RINGS), fThickness(count)
{
    const uint32* arrays[4] = {left, top, right, bottom};
    for (int32 side = 0; side < 4; side++)
        fRingColors[side].assign(arrays[side], arrays[side] + std::max(count, 0));
    SetGroupType(kGroupKind);
}

UIBorder::UIBorder(int32 count, bool vertical, const uint32* colors, float startInset,
    float endInset, UIElement* overlay)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fStyle(LINES), fThickness(count), fVertical(vertical), fStartInset(startInset),
      fEndInset(endInset), fLineColors(colors, colors + std::max(count, 0)), fOverlay(overlay)
{
}

UIBorder::UIBorder(int32 orientation, float minimumLength, float maximumLength)
    : UIElement(PRect(0, 0, 100, 12), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fStyle(LINES), fThickness(12), fVertical(orientation != 1),
      fLineColors{0, 0, 0, 0, 0, 0x80000000, 0x80ffffff, 0, 0, 0, 0, 0}
{
    // The separator's weight stays 0, so that a column gives it its 12 pixels (a negative
    // weight would size it to nothing).
    if (fVertical)
        SetSizeLimits(12, 12, minimumLength, maximumLength, kKeepWeight, -1);
    else
        SetSizeLimits(minimumLength, maximumLength, 12, 12, kKeepWeight, -1);
}

UIBorder::UIBorder(float horizontalMargin, float verticalMargin, int32 edgeWidth,
    uint32 edgeColor, int32 radius, uint32 faceColor, int32 shading)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fStyle(PANEL), fThickness(0), fEdgeWidth(edgeWidth), fEdgeColor(edgeColor),
      fRadius(radius), fFaceColor(faceColor), fShading(shading)
{
    SetGroupType(kGroupKind);
    SetMargins(horizontalMargin, verticalMargin, horizontalMargin, verticalMargin);
}

UIBorder::~UIBorder() = default;

void UIBorder::ring(PBitmap& bitmap, int32 i, uint32 left, uint32 top, uint32 right,
    uint32 bottom) const
{
    const PRect f = Frame();
    const float d = float(i);
    PBitmap::FillRect(bitmap, PRect(f.left + d, f.top + d, f.right - d, f.top + d + 1), 1, top);
    PBitmap::FillRect(bitmap, PRect(f.left + d, f.bottom - d - 1, f.right - d, f.bottom - d), 1,
        bottom);
    PBitmap::FillRect(bitmap, PRect(f.left + d, f.top + d + 1, f.left + d + 1,
        f.bottom - d - 1), 1, left);
    PBitmap::FillRect(bitmap, PRect(f.right - d - 1, f.top + d + 1, f.right - d,
        f.bottom - d - 1), 1, right);
}

void UIBorder::Draw(PBitmap& bitmap, PRect)
{
    const PRect f = Frame();
    const float n = float(fThickness);
    switch (fStyle) {
    case SINGLE:
        PBitmap::FillRect(bitmap, PRect(f.left, f.top, f.right, f.top + n), 1, fColor);
        PBitmap::FillRect(bitmap, PRect(f.left, f.top, f.left + n, f.bottom), 1, fColor);
        PBitmap::FillRect(bitmap, PRect(f.right - n, f.top, f.right, f.bottom), 1, fColor);
        PBitmap::FillRect(bitmap, PRect(f.left, f.bottom - n, f.right, f.bottom), 1, fColor);
        break;
    case FOUR_COLORS:
        for (int32 i = 0; i < fThickness; i++)
            ring(bitmap, i, resolve(fSides[0]), resolve(fSides[1]), resolve(fSides[2]),
                resolve(fSides[3]));
        break;
    case RINGS:
        for (int32 i = 0; i < fThickness; i++)
            ring(bitmap, i, resolve(fRingColors[0][i]), resolve(fRingColors[1][i]),
                resolve(fRingColors[2][i]), resolve(fRingColors[3][i]));
        break;
    case LINES: {
        for (int32 i = 0; i < fThickness; i++) {
            const float d = float(i);
            const PRect line = fVertical
                ? PRect(f.left + d, f.top + fStartInset, f.left + d + 1, f.bottom - fEndInset)
                : PRect(f.left + fStartInset, f.top + d, f.right - fEndInset, f.top + d + 1);
            PBitmap::FillRect(bitmap, line, 1, resolve(fLineColors[i]));
        }
        if (fOverlay != nullptr && fOverlay->Window() == Window()) {
            const PRect savedClip = bitmap.clip;
            bitmap.clip = savedClip.Intersection(f);
            fOverlay->Draw(bitmap, bitmap.clip);
            bitmap.clip = savedClip;
        }
        break;
    }
    case PANEL:
        DrawPanelFrame(&bitmap, f, uint32(fEdgeWidth), fEdgeColor, fRadius, fFaceColor,
            fShading, false, false, 3);
        break;
    default:
        break;
    }
}

void UIBorder::ResetPreferredSize()
{
    if (fStyle == LINES) {
        if (fVertical)
            SetSizeLimits(12, 12, -1, -1, kKeepWeight, -1);
        else
            SetSizeLimits(-1, -1, 12, 12, kKeepWeight, -1);
        if (fVertical)
            fPreferredWidth = 12;
        else
            fPreferredHeight = 12;
    }
    ApplyLimits();
}

void UIBorder::insets(float* left, float* top, float* right, float* bottom) const
{
    if (fStyle == PANEL) {
        GetMargins(left, top, right, bottom);
        return;
    }
    *left = *top = *right = *bottom = float(fThickness);
}

bool UIBorder::Layout(float width, float height)
{
    UIElement* child = ChildAt(0);
    if (GroupType() != kGroupKind || child == nullptr)
        return false;
    float left, top, right, bottom;
    insets(&left, &top, &right, &bottom);
    const float childWidth = width - left - right;
    const float childHeight = height - top - bottom;
    child->MoveTo(Frame().LeftTop() + PPoint(left, top), false);
    child->ResizeTo(childWidth, childHeight, false);
    return child->GroupType() != 0 && child->Layout(childWidth, childHeight);
}

void UIBorder::CalculateLimits()
{
    const bool reset = fPreferredWidth < 0;
    UIElement* child = ChildAt(0);
    if (child == nullptr)
        return;
    if (child->GroupType() != 0)
        child->CalculateLimits();
    else if (reset)
        child->ResetPreferredSize();
    else
        child->SetPreferredSize(child->Frame().Width(), child->Frame().Height());
    ClampToDeclaredLimits();
    child->ClampToDeclaredLimits();
    if (GroupType() == kGroupKind) {
        float left, top, right, bottom;
        insets(&left, &top, &right, &bottom);
        float minW, maxW, minH, maxH, prefW, prefH;
        child->GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
        child->GetPreferredSize(&prefW, &prefH);
        fMinWidth = minW + left + right;
        fMaxWidth = maxW + left + right;
        fPreferredWidth = prefW + left + right;
        fMinHeight = minH + top + bottom;
        fMaxHeight = maxH + top + bottom;
        fPreferredHeight = prefH + top + bottom;
    }
    ApplyLimits();
}
