// UIElement's layout: rows and columns share their space among the children by weight and
// preferred size, within each child's limits; frames end on whole pixels.
#include <algorithm>
#include <cmath>

#include "ui/UIElement.h"
#include "ui/window/UIWindowBase.h"

namespace {

struct AxisLimits {
    float minimum;
    float maximum;
    float preferred;
};

AxisLimits limitsAlong(UIElement* child, bool horizontal)
{
    float minW, maxW, minH, maxH, prefW, prefH;
    child->GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
    child->GetPreferredSize(&prefW, &prefH);
    return horizontal ? AxisLimits{minW, maxW, prefW} : AxisLimits{minH, maxH, prefH};
}

float clampSize(float value, float minimum, float maximum)
{
    if (minimum >= maximum)
        std::swap(minimum, maximum);
    return std::min(std::max(value, minimum), maximum);
}

} // namespace

bool UIElement::excludeOneRemovableChild()
{
    for (int32 i = CountChildren() - 1; i >= 0; i--) {
        UIElement* child = ChildAt(i);
        if ((child->fFlags & UI_REMOVE_WHEN_SIZED_TO_SMALLER_THAN_MINIMUM) != 0
            && (child->fFlags & UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT) == 0) {
            child->fFlags |= UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT;
            child->fFrame = PRect(0, 0, 0, 0);
            return true;
        }
    }
    return false;
}

// Sizes the eligible children along the axis into their layout sizes. Rows share what is
// left after the fixed children between the weighted ones; columns share what is left
// after every child the proportional pass sized.
void UIElement::distribute(bool horizontal, float width, float height)
{
    const float available = horizontal ? width : height;
    const float across = horizontal ? height : width;
    for (;;) {
        TList<UIElement*> children;
        for (int32 i = 0; i < CountChildren(); i++) {
            if (IsLayoutEligible(ChildAt(i)))
                children.Add(ChildAt(i));
        }
        const int32 n = children.Count();
        float space = n >= 2 ? available - float(n - 1) * fSpacing : available;
        const float gapless = space;
        float preferredSum = 0;
        float weightSum = 0;
        bool overflow = false;
        for (UIElement* child : children) {
            preferredSum += limitsAlong(child, horizontal).preferred;
            if (child->fWeight > 0)
                weightSum += child->fWeight;
            if (limitsAlong(child, !horizontal).minimum > across)
                overflow = true;
            child->fFixed = false;
        }

        float used = 0;
        bool restart = true;
        while (restart) {
            restart = false;
            used = 0;
            for (UIElement* child : children) {
                if (child->fFixed) {
                    used += child->fLayoutSize;
                    continue;
                }
                const AxisLimits limits = limitsAlong(child, horizontal);
                if (child->fWeight == -2) {
                    child->fLayoutSize = limits.preferred;
                    space -= limits.preferred;
                    preferredSum -= limits.preferred;
                    child->fFixed = true;
                    restart = true;
                    break;
                }
                if (child->fWeight != 0 && child->fGroupKind == 0)
                    continue;
                float share = preferredSum > 0 ? limits.preferred * space / preferredSum : 0;
                float size = horizontal ? std::floor(share) : std::floor(share + 0.5f);
                if (limits.minimum < size && size < limits.maximum) {
                    child->fLayoutSize = size;
                    if (child->fWeight <= 0)
                        used += size;
                    continue;
                }
                child->fLayoutSize = size <= limits.minimum ? limits.minimum : limits.maximum;
                child->fFixed = true;
                space -= child->fLayoutSize;
                preferredSum -= limits.preferred;
                restart = true;
                break;
            }
        }

        float shared = horizontal ? space : gapless - used;
        restart = true;
        while (restart) {
            restart = false;
            for (UIElement* child : children) {
                if (child->fFixed || child->fWeight <= 0)
                    continue;
                const AxisLimits limits = limitsAlong(child, horizontal);
                const float size = std::floor(child->fWeight * shared / weightSum);
                if (size > limits.maximum || size < limits.minimum) {
                    child->fLayoutSize = size > limits.maximum ? limits.maximum
                                                               : limits.minimum;
                    child->fFixed = true;
                    weightSum -= child->fWeight;
                    shared -= child->fLayoutSize;
                    restart = true;
                    break;
                }
                child->fLayoutSize = size;
            }
        }

        if ((fFlags & UI_CHECK_CHILDREN_FOR_EXCLUDING_FROM_LAYOUT) != 0
            && (shared < 0 || overflow) && excludeOneRemovableChild())
            continue;
        return;
    }
}

void UIElement::placeChild(UIElement* child, PRect frame, float width, float height,
    bool& repeat)
{
    child->fFrame = frame;
    if (child->fGroupKind != 0 && child->Layout(frame.Width(), frame.Height()))
        repeat = true;
    child->ResizeTo(width, height, false);
    child->MoveTo(frame.LeftTop(), false);
}

void UIElement::layoutHorizontally(float width, float height, bool& repeat)
{
    distribute(true, width, height);
    float x = fMarginLeft;
    for (int32 i = 0; i < CountChildren(); i++) {
        UIElement* child = ChildAt(i);
        if (!IsLayoutEligible(child))
            continue;
        float size = child->fLayoutSize;
        const float left = std::floor(x + fFrame.left);
        if (child->fWeight == -3) {
            size = std::max(child->fSpacing - x - fSpacing, 0.0f);
            const float top = std::floor((height - child->fPreferredHeight) * child->fOrtho
                                  + fFrame.top) + fMarginTop;
            child->ResizeTo(size, child->fPreferredHeight, false);
            child->MoveTo(PPoint(left, top), false);
        } else if (child->fWeight == -2) {
            const float top = std::floor((height - child->fPreferredHeight) * child->fOrtho
                                  + fFrame.top) + fMarginTop;
            const PRect frame(left, top, std::floor(left + size),
                std::floor(child->fPreferredHeight + top));
            placeChild(child, frame, size, child->fPreferredHeight, repeat);
        } else {
            const float h = std::max(child->fMinHeight, std::min(child->fMaxHeight, height));
            const float top = std::floor((height - h) * child->fOrtho + fFrame.top) + fMarginTop;
            const PRect frame(left, top, std::floor(left + size), std::floor(h + top));
            placeChild(child, frame, size, frame.bottom - frame.top, repeat);
        }
        x += size + fSpacing;
    }
}

void UIElement::layoutVertically(float width, float height, bool& repeat)
{
    distribute(false, width, height);
    float y = fMarginTop;
    for (int32 i = 0; i < CountChildren(); i++) {
        UIElement* child = ChildAt(i);
        if (!IsLayoutEligible(child))
            continue;
        const float size = child->fLayoutSize;
        const float top = std::floor(y + fFrame.top);
        if (child->fWeight == -2) {
            const float left = std::floor((width - child->fPreferredWidth) * child->fOrtho
                                   + fFrame.left) + fMarginLeft;
            const PRect frame(left, top, std::floor(left + child->fPreferredWidth),
                std::floor(top + size));
            placeChild(child, frame, child->fPreferredWidth, size, repeat);
        } else {
            const float w = std::max(child->fMinWidth, std::min(child->fMaxWidth, width));
            const float left = std::floor((width - w) * child->fOrtho + fFrame.left)
                + fMarginLeft;
            PRect frame;
            if (child->fGroupKind == 0) {
                frame = PRect(left, top, std::floor(w + left), std::floor(top + size));
            } else {
                frame = PRect(left, top, std::floor(left + width),
                    std::min(std::floor(top + size), top + height + fMarginBottom));
            }
            placeChild(child, frame, frame.right - frame.left, size, repeat);
        }
        y += size + fSpacing;
    }
}

bool UIElement::Layout(float width, float height)
{
    if (ApplyCollapseRule(width, height))
        return true;
    const float availableWidth = std::max(width - fMarginLeft - fMarginRight, 0.0f);
    const float availableHeight = std::max(height - fMarginTop - fMarginBottom, 0.0f);
    if ((fFlags & UI_CHECK_CHILDREN_FOR_EXCLUDING_FROM_LAYOUT) != 0) {
        for (int32 i = 0; i < CountChildren(); i++)
            ChildAt(i)->fFlags &= ~uint32(UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT);
    }
    bool repeat = false;
    if (fGroupKind == 1)
        layoutHorizontally(availableWidth, availableHeight, repeat);
    else if (fGroupKind == 2 || fGroupKind == 3)
        layoutVertically(availableWidth, availableHeight, repeat);
    else
        return false;
    return repeat;
}

void UIElement::LayoutAtSize(float width, float height)
{
    UIWindowBase* window = fWindow;
    if (window != nullptr)
        window->DisableUpdates();
    if (window == nullptr || window->HasPendingLayout()) {
        if (fGroupKind != 0) {
            CalculateLimits();
        } else {
            ResetPreferredSize();
            ApplyLimits();
        }
    }
    auto target = [&](float& w, float& h) {
        if (width <= 0 && height <= 0) {
            w = fPreferredWidth;
            h = fPreferredHeight;
        } else {
            w = width;
            h = height;
        }
        w = clampSize(w, fMinWidth, fMaxWidth);
        h = clampSize(h, fMinHeight, fMaxHeight);
    };
    float targetWidth, targetHeight;
    target(targetWidth, targetHeight);
    bool again = Layout(targetWidth, targetHeight);
    for (int32 round = 0; again && round < 20; round++) {
        CalculateLimits();
        target(targetWidth, targetHeight);
        again = Layout(targetWidth, targetHeight);
    }
    ResizeTo(targetWidth, targetHeight, false);
    if (window != nullptr) {
        window->EnableUpdates();
        Invalidate();
    }
}

void UIElement::RequestLayout(int32 mode, PPoint point)
{
    fPreferredWidth = -1;
    fPreferredHeight = -1;
    if (fWindow == nullptr)
        return;
    UIElement* top = RootAncestor();
    if (top == fWindow->RootElement())
        fWindow->SetNeedsLayout(this, mode, point);
    else
        fWindow->SetLayerNeedsLayout(fWindow->LayerIdOf(top), this, mode == 1 || mode == 2);
}

void UIElement::SetCollapseRule(uint8 axis, float threshold, int32 mode, UIElement* first,
    UIElement* second)
{
    sparse().collapseRule = CollapseRule{true, axis, threshold, mode, 0, first, second};
}

namespace {

void showElement(UIElement* element)
{
    if (element != nullptr && element->IsHidden())
        element->Show();
}

void hideElement(UIElement* element)
{
    if (element == nullptr || element->IsHidden())
        return;
    element->SetFlags(element->Flags() | UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN);
    element->Hide();
}

} // namespace

bool UIElement::ApplyCollapseRule(float width, float height)
{
    CollapseRule* rule = fSparse != nullptr ? &fSparse->collapseRule : nullptr;
    if (rule == nullptr || !rule->active)
        return false;
    const float size = rule->axis == 0 ? width : height;
    float threshold = rule->threshold;
    if (threshold == -1)
        threshold = rule->axis == 0 ? fMinWidth : fMinHeight;
    else if (threshold == -2)
        threshold = rule->axis == 0 ? fPreferredWidth : fPreferredHeight;
    else if (threshold < 0)
        threshold = 0;
    const bool above = size > threshold;
    if ((above && rule->state == 2) || (!above && rule->state == 1))
        return false;
    rule->state = above ? 2 : 1;
    switch (rule->mode) {
    case 1:
        above ? showElement(rule->first) : hideElement(rule->first);
        break;
    case 2:
        if (above) {
            showElement(rule->first);
            hideElement(rule->second);
        } else {
            hideElement(rule->first);
            showElement(rule->second);
        }
        break;
    case 3:
        if (rule->first != nullptr)
            rule->first->SetGroupType(above ? 1 : 2);
        break;
    case 4:
        if (rule->first != nullptr)
            rule->first->SetGroupType(above ? 2 : 1);
        break;
    default:
        break;
    }
    RequestLayout(0, PPoint(0, 0));
    return true;
}
