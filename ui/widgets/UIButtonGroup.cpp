// UIButtonGroup: the look given to the buttons, the rows counted for the group's size and
// the rows the buttons are placed in.
#include "ui/widgets/UIButtonGroup.h"

#include <algorithm>
#include <cmath>

#include "draw/FontManager.h"
#include "ui/widgets/UIButton.h"

namespace {

constexpr uint32 kNormalText = 0xF30000;
constexpr uint32 kGlobalSelectionActive = 0xF10000;
constexpr uint32 kSelectedButtonBackground = 0xC00000;
constexpr uint32 kTextOnActiveSelection = 0xF40000;
// Leaves a colour of the button as it is.
constexpr uint32 kUnchanged = 2;

float halfBaseSize()
{
    return std::floor(UIScale(1.0f) * 0.5f);
}

float preferredWidth(const UIElement* child)
{
    float width;
    child->GetPreferredSize(&width, nullptr);
    return width;
}

float preferredHeight(const UIElement* child)
{
    float height;
    child->GetPreferredSize(nullptr, &height);
    return height;
}

} // namespace

UIButtonGroup::UIButtonGroup(int32 options, bool radio, bool radioInParent, int32 hSpacing,
    int32 vSpacing, float width, bool resetTextColor, bool noPadding)
    : UIElement(kGroupKind, "buttongrp", 0, 0), fOptions(options), fRadio(radio),
      fRadioInParent(radioInParent), fHSpacing(hSpacing), fVSpacing(vSpacing),
      fWrapWidth(width), fResetTextColor(resetTextColor), fNoPadding(noPadding)
{
    ResizeTo(width, 40, true);
}

UIButtonGroup::~UIButtonGroup() = default;

void UIButtonGroup::SetEnabled(bool enabled)
{
    for (int32 i = 0; i < CountChildren(); i++)
        static_cast<UIButton*>(ChildAt(i))->SetEnabled(enabled);
    UIElement::SetEnabled(enabled);
}

void UIButtonGroup::PrepareButtons()
{
    const int32 count = CountChildren();
    for (int32 i = 0; i < count; i++) {
        auto* button = static_cast<UIButton*>(ChildAt(i));
        uint64 flags;
        if (fRadio) {
            uint32 elementFlags = button->UIElement::Flags() | UI_RADIO_BUTTON;
            if (fRadioInParent)
                elementFlags |= UI_RADIO_BUTTON_IN_PARENT | UI_RADIO_BUTTON_CHECK_FIRST_CHILD;
            button->UIElement::SetFlags(elementFlags);
            flags = BUTTON_STAY_ON | (fResetTextColor ? uint64(BUTTON_RESET_TEXT_COLOR) : uint64(0));
        } else {
            flags = BUTTON_TOGGLE | (button->Flags() & BUTTON_KEEP_VALUE);
        }
        if ((fOptions & TEXT_BUTTONS) != 0) {
            button->SetKind(BUTTON_KIND_TEXT);
            button->SetTextColors(kNormalText, kGlobalSelectionActive);
            fNoPadding = true;
        } else {
            button->SetFaceColor2(kSelectedButtonBackground);
            button->SetTextColors(kUnchanged, kTextOnActiveSelection);
        }
        if (count == 1)
            flags |= BUTTON_GROUP_FIRST | BUTTON_GROUP_LAST;
        else if (i == 0)
            flags |= BUTTON_GROUP_FIRST;
        else if (i == count - 1)
            flags |= BUTTON_GROUP_LAST;
        else
            flags |= BUTTON_GROUP_MIDDLE;
        button->SetFlags(flags);
        if (!fNoPadding)
            button->SetPaddings(-1, halfBaseSize());
        button->ClearLayoutRules();
        if ((fOptions & SMALL_BUTTONS) != 0) {
            FontManager* fonts = FontManager::Get();
            PFont* small = fonts->SmallFont();
            button->SetFonts(small, nullptr);
            if (small != nullptr)
                small->Release();
            button->SetFixedHeight(fonts->LineHeight(nullptr, nullptr));
            button->SetLabelYOffset(-1);
        } else if ((fOptions & TEXT_BUTTONS) != 0) {
            button->SetPaddings(-1, halfBaseSize());
        }
        button->FixSizeToPreferred();
        button->ResetPreferredSize();
    }
}

void UIButtonGroup::CalculateLimits()
{
    const bool reset = fPreferredWidth < 0;
    PrepareButtons();
    ChildLimitSums sums;
    SumChildLimits(reset, sums);
    const float wrapAt = reset ? std::max(fWrapWidth, fFrame.Width()) : fFrame.Width();

    const int32 count = CountChildren();
    float row = 0;
    float widest = 0;
    float height = 0;
    for (int32 i = 0; i < count; i++) {
        UIElement* child = ChildAt(i);
        row += float(fHSpacing) + preferredWidth(child);
        if ((fOptions & ROW_BITS) != ONE_ROW && i < count - 1
            && row > wrapAt - preferredWidth(ChildAt(i + 1))) {
            height += float(fVSpacing) + preferredHeight(child);
            widest = std::max(widest, row);
            row = 0;
        }
    }
    if (count > 0)
        height += preferredHeight(ChildAt(count - 1));
    fContentHeight = fPreferredHeight = fMinHeight = fMaxHeight = height;
    fPreferredWidth = std::max(widest, row);
    switch (fOptions & ROW_BITS) {
    case ONE_ROW: fMinWidth = sums.sumMinWidth; break;
    case WRAP_HALF_WIDTH: fMinWidth = std::floor(sums.sumMinWidth / 2); break;
    case WRAP_WIDEST: fMinWidth = sums.maxMinWidth; break;
    default: break;
    }
    ApplyLimits();
}

bool UIButtonGroup::FlowLayout(float width)
{
    const float left = fFrame.left;
    float x = left;
    float y = fFrame.top;
    const int32 count = CountChildren();
    float lastHeight = 0;
    for (int32 i = 0; i < count; i++) {
        UIElement* child = ChildAt(i);
        InvalidateRect(child->Frame(), false, false);
        child->MoveTo(PPoint(x, y), true);
        child->ResizeTo(preferredWidth(child), preferredHeight(child), true);
        const PRect frame = child->Frame();
        lastHeight = frame.Height();
        x += frame.Width() + float(fHSpacing);
        // Wraps whatever the options say: a group given less than its one row needs.
        if (i < count - 1 && x > width + left - ChildAt(i + 1)->Frame().Width()) {
            x = left;
            y += frame.Height() + float(fVSpacing);
        }
    }
    return lastHeight + y - fFrame.top != fContentHeight;
}

bool UIButtonGroup::Layout(float width, float)
{
    return FlowLayout(width);
}
