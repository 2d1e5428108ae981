// UIColumnGroup: limits from the stops and the last column's child, and the column layout.
#include "ui/widgets/UIColumnGroup.h"

#include <algorithm>
#include <cmath>

UIColumnGroup::UIColumnGroup() : UIElement(kGroupKind, nullptr, 0, 0)
{
}

UIColumnGroup::~UIColumnGroup() = default;

bool UIColumnGroup::Layout(float, float height)
{
    const float available = std::max(height - fMarginTop - fMarginBottom, 0.0f);
    if ((Flags() & UI_CHECK_CHILDREN_FOR_EXCLUDING_FROM_LAYOUT) != 0) {
        for (int32 i = 0; i < CountChildren(); i++) {
            UIElement* child = ChildAt(i);
            child->SetFlags(child->Flags() & ~uint32(UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT));
        }
    }
    if (GroupType() != kGroupKind || fColumnStops.Count() == 0)
        return false;
    const PRect frame = Frame();
    float x0 = float(fColumnStops[0]);
    int32 column = 0;
    for (int32 i = 0; i < CountChildren(); i++) {
        UIElement* child = ChildAt(i);
        if (!IsLayoutEligible(child))
            continue;
        const float end = column + 1 < fColumnStops.Count()
            ? float(fColumnStops[column + 1]) - Spacing()
            : frame.Width();
        const float columnWidth = end - x0;
        float minW, maxW, minH, maxH, weight;
        child->GetSizeLimits(&minW, &maxW, &minH, &maxH, &weight, nullptr);
        float preferredHeight = 0;
        child->GetPreferredSize(nullptr, &preferredHeight);
        if (weight != -2)
            preferredHeight = std::clamp(available, minH, std::max(minH, maxH));
        PRect rect;
        rect.left = std::floor(frame.left + x0);
        rect.top = std::floor(frame.top + (available - preferredHeight) * child->Ortho())
            + fMarginTop;
        rect.right = std::floor(rect.left + columnWidth);
        rect.bottom = std::floor(rect.top + preferredHeight);
        child->SetFrame(rect);
        if (child->GroupType() != 0 && child->Layout(rect.Width(), rect.Height()))
            return true;
        child->ResizeTo(columnWidth, rect.bottom - rect.top, false);
        child->MoveTo(rect.LeftTop(), false);
        x0 += columnWidth + Spacing();
        column++;
    }
    return false;
}

void UIColumnGroup::CalculateLimits()
{
    if (GroupType() != kGroupKind || fColumnStops.Count() == 0) {
        UIElement::CalculateLimits();
        return;
    }
    ChildLimitSums sums;
    SumChildLimits(fPreferredWidth < 0, sums);
    const int32 stops = fColumnStops.Count();
    fMinWidth = float(fColumnStops[stops - 1]);
    UIElement* last = CountChildren() >= stops ? ChildAt(stops - 1) : nullptr;
    if (last == nullptr) {
        fMaxWidth = 64000;
        fPreferredWidth = fMinWidth + 200;
    } else {
        float maxW = 0, preferredW = 0;
        last->GetSizeLimits(nullptr, &maxW, nullptr, nullptr, nullptr, nullptr);
        last->GetPreferredSize(&preferredW, nullptr);
        fMaxWidth = fMinWidth + maxW;
        fPreferredWidth = fMinWidth + preferredW;
    }
    const float margins = fMarginTop + fMarginBottom;
    fMinHeight = sums.maxMinHeight + margins;
    if ((Flags() & UI_MAXIMUM_HEIGHT_IS_MINIMUM_OF_MAXHS) != 0)
        fMaxHeight = std::max(sums.smallestMaxHeight + margins, fMinHeight);
    else
        fMaxHeight = sums.maxMaxHeight + margins;
    fPreferredHeight = sums.maxPrefHeight + margins;
    const int32 taking = CountLayoutChildren();
    if (taking > 1) {
        const float gaps = float(taking - 1) * Spacing();
        fMinWidth += gaps;
        fMaxWidth += gaps;
        fPreferredWidth += gaps;
    }
    ApplyLimits();
}
