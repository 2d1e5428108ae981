// UIProgressBar: sizing from the UI font size, and the two panels it draws.
#include "ui/widgets/UIProgressBar.h"

#include <cmath>

#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/DrawPanelFrame.h"

UIProgressBar::UIProgressBar(uint32 barColor)
    : UIElement(PRect(0, 0, 1, 1), nullptr, UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0),
      fBarColor(barColor)
{
}

UIProgressBar::~UIProgressBar() = default;

void UIProgressBar::SetValue(float fraction)
{
    fValue = fraction;
    Invalidate();
}

void UIProgressBar::ResetPreferredSize()
{
    const float height = UIScale(0.7f);
    fCornerRadius = int32(std::floor(height / 2));
    fMinWidth = 16;
    fMaxWidth = 64000;
    fMinHeight = fMaxHeight = fPreferredHeight = height;
    fPreferredWidth = UIScale(10);
    ApplyLimits();
}

void UIProgressBar::Draw(PBitmap& bitmap, PRect)
{
    UIColorManager* colors = UIColorManager::Get();
    const PRect frame = Frame();
    DrawPanelFrame(&bitmap, frame, 1, 0xff000000, fCornerRadius, colors->GetColor(0xb00000), 3,
        false, false, 3);
    // The bar is the same panel in the bar colour, cut off at the value by the clip.
    const float end = std::floor(frame.Width() * fValue + 0.5f) + frame.left;
    const PRect savedClip = bitmap.clip;
    if (end < bitmap.clip.right)
        bitmap.clip.right = end;
    DrawPanelFrame(&bitmap, frame, 1, 0xff000000, fCornerRadius, colors->GetColor(fBarColor), 3,
        false, false, 3);
    bitmap.clip = savedClip;
}
