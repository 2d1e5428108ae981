// UILabelGroup: measuring the label, the row's limits beside, above or without its label,
// the choice among them at layout, the shared label column, and drawing the label.
#include "ui/widgets/UILabelGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/TextLine.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kGroupFlags = UI_WILL_DRAW | UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE
    | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT;
// The gap between a label and its control.
constexpr float kLabelGap = 8;

struct Limits {
    float minWidth, maxWidth, minHeight, maxHeight, prefWidth, prefHeight;
};

Limits limitsOf(const UIElement* element)
{
    Limits limits;
    element->GetSizeLimits(&limits.minWidth, &limits.maxWidth, &limits.minHeight,
        &limits.maxHeight, nullptr, nullptr);
    element->GetPreferredSize(&limits.prefWidth, &limits.prefHeight);
    return limits;
}

} // namespace

UILabelGroup::UILabelGroup(const char* label, float labelWidth, UIElement* child,
    uint32 labelFlags, PFont* font, uint32 labelColor)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kGroupFlags, 1, 64000, 1, 1024, 0, 0)
{
    initGroup(label, labelWidth, child, labelFlags, font, labelColor);
}

UILabelGroup::UILabelGroup(const char* label, UIElement* child, float labelWidth,
    uint32 labelFlags, PFont* font, uint32 labelColor)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kGroupFlags, 1, 64000, 1, 1024, 0, 0)
{
    initGroup(label, labelWidth, child, labelFlags, font, labelColor);
}

UILabelGroup::UILabelGroup(const PString& label, uint32 labelColor)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kGroupFlags, 1, 64000, 1, 1024, 0, 0)
{
    initGroup(label.String(), kOwnWidth, nullptr, 0, nullptr, labelColor);
}

UILabelGroup::~UILabelGroup() = default;

void UILabelGroup::initGroup(const char* label, float labelWidth, UIElement* child,
    uint32 labelFlags, PFont* font, uint32 labelColor)
{
    // Columns align their label rows through the element base, which cannot know this
    // class; the hook is in place before any row can be measured.
    SetAlignLabelsFunction(&UILabelGroup::AlignLabels);
    SetGroupType(kGroupKind);
    fLabelColor = labelColor;
    fLabel = std::make_unique<RichText>(label, font, 0xff000000);
    fRequestedLabelWidth = fLabelWidth = labelWidth;
    fLabelFlags = labelFlags;
    if (child != nullptr)
        AddChild(child);
}

float UILabelGroup::labelHeight() const
{
    if ((fLabelFlags & LABEL_TEXT_HEIGHT) != 0)
        return fMeasuredHeight;
    return FontManager::Get()->LineHeight(nullptr, nullptr);
}

float UILabelGroup::MeasureLabel()
{
    int32 width = 0;
    int32 height = 0;
    fLabel->Size(&width, &height);
    fMeasuredWidth = float(width);
    fMeasuredHeight = float(height);
    fLabelColumn = std::max(fMeasuredWidth + kLabelGap, fRequestedLabelWidth);
    return fLabelColumn;
}

void UILabelGroup::AlignLabels(UIElement* parent)
{
    float widest = 0;
    bool aligning = false;
    for (int32 i = 0; i < parent->CountChildren(); i++) {
        UIElement* element = parent->ChildAt(i);
        if (element->GroupType() != kGroupKind)
            continue;
        auto* row = static_cast<UILabelGroup*>(element);
        widest = std::max(widest, row->MeasureLabel());
        aligning = aligning || row->fRequestedLabelWidth == kAlignWithSiblings;
    }
    if (!aligning)
        return;
    for (int32 i = 0; i < parent->CountChildren(); i++) {
        UIElement* element = parent->ChildAt(i);
        if (element->GroupType() != kGroupKind)
            continue;
        auto* row = static_cast<UILabelGroup*>(element);
        if (row->fRequestedLabelWidth == kAlignWithSiblings)
            row->fLabelWidth = widest;
    }
}

void UILabelGroup::CalculateLimits()
{
    MeasureLabel();
    const float label = labelHeight();
    UIElement* child = ChildAt(0);
    Limits c = {};
    if (child != nullptr) {
        child->CalculateLimits();
        c = limitsOf(child);
    }
    if (fPreferredWidth < 0) {
        fLabelShown = true;
        fLabelAbove = false;
        fLabelColumn = std::max(fLabelWidth, fMeasuredWidth + kLabelGap);
        if (child == nullptr) {
            fPreferredWidth = fLabelColumn;
            fPreferredHeight = fMinHeight = fMaxHeight = label;
        } else {
            fPreferredWidth = fLabelColumn + c.prefWidth;
            fPreferredHeight = std::max(label, c.prefHeight);
            fMinHeight = std::max(label, c.minHeight);
            fMaxHeight = std::max(label, c.maxHeight);
            if ((fLabelFlags & LABEL_MAY_HIDE) != 0)
                fMinWidth = c.minWidth;
            else if ((fLabelFlags & LABEL_MAY_GO_ABOVE) != 0)
                fMinWidth = std::max(fMeasuredWidth, c.minWidth);
            else
                fMinWidth = fLabelColumn + c.minWidth;
        }
    } else if (child == nullptr) {
        fMinWidth = fMaxWidth = fPreferredWidth = fMeasuredWidth;
        fMinHeight = fMaxHeight = fPreferredHeight = label;
    } else if (!fLabelShown) {
        fMinWidth = c.minWidth;
        fMaxWidth = c.maxWidth;
        fMinHeight = c.minHeight;
        fMaxHeight = c.maxHeight;
        fPreferredWidth = c.prefWidth;
        fPreferredHeight = c.prefHeight;
    } else if (fLabelAbove) {
        // The row is never narrower than its label, so neither is its maximum.
        fMinWidth = std::max(fMeasuredWidth, c.minWidth);
        fPreferredWidth = std::max(fMeasuredWidth, c.prefWidth);
        fMaxWidth = std::max(fMeasuredWidth, c.maxWidth);
        fMinHeight = label + c.minHeight;
        fMaxHeight = label + c.maxHeight;
        fPreferredHeight = label + c.prefHeight;
    } else {
        fMinWidth = fLabelColumn + c.minWidth;
        fMaxWidth = fLabelColumn + c.maxWidth;
        fPreferredWidth = fLabelColumn + c.prefWidth;
        fMinHeight = std::max(label, c.minHeight);
        fMaxHeight = std::max(label, c.maxHeight);
        fPreferredHeight = std::max(label, c.prefHeight);
    }
    ApplyLimits();
}

bool UILabelGroup::Layout(float width, float height)
{
    UIElement* child = ChildAt(0);
    if (child == nullptr)
        return false;
    const bool wasShown = fLabelShown;
    const bool wasAbove = fLabelAbove;
    const float label = labelHeight();
    const Limits c = limitsOf(child);
    const float ownColumn = std::max(fMeasuredWidth + kLabelGap, fLabelWidth);
    bool beside = true;
    if ((fLabelFlags & (LABEL_MAY_SHRINK | LABEL_MAY_HIDE | LABEL_MAY_GO_ABOVE)) == 0) {
        fLabelColumn = ownColumn;
    } else {
        const float room = width - c.minWidth;
        if (room >= ownColumn || (fLabelFlags & LABEL_MAY_SHRINK) == 0) {
            fLabelColumn = ownColumn;
        } else if (room >= fMeasuredWidth) {
            fLabelColumn = room;
        } else if ((fLabelFlags & LABEL_MAY_HIDE) != 0) {
            beside = false;
            fLabelShown = false;
            fLabelAbove = false;
            fLabelColumn = 0;
            fMinHeight = c.minHeight;
            fMaxHeight = c.maxHeight;
        } else if ((fLabelFlags & LABEL_MAY_GO_ABOVE) != 0) {
            beside = false;
            fLabelShown = true;
            fLabelAbove = true;
            fLabelColumn = 0;
            fMinHeight = label + c.minHeight;
            fMaxHeight = label + c.maxHeight;
        } else {
            fLabelColumn = fMeasuredWidth + kLabelGap;
        }
        if (beside) {
            fLabelShown = true;
            fLabelAbove = false;
        }
    }
    if (beside) {
        fMinHeight = std::max(label, c.minHeight);
        fMaxHeight = std::max(label, c.maxHeight);
    }

    const float top = fLabelAbove ? label : 0;
    const float childWidth = std::clamp(width - fLabelColumn, c.minWidth,
        std::max(c.minWidth, c.maxWidth));
    const float childHeight = std::clamp(height - top, c.minHeight,
        std::max(c.minHeight, c.maxHeight));
    child->MoveTo(PPoint(fFrame.left + fLabelColumn, fFrame.top + top), false);
    child->ResizeTo(childWidth, childHeight, false);
    const bool repeat = child->GroupType() != 0 && child->Layout(childWidth, childHeight);
    return repeat || wasShown != fLabelShown || wasAbove != fLabelAbove;
}

void UILabelGroup::Draw(PBitmap& bitmap, PRect)
{
    if (!fLabelShown)
        return;
    const PPoint position = DataPosition();
    PPoint origin(fFrame.left - std::floor(position.x + 0.499f),
        fFrame.top - std::floor(position.y + 0.499f));
    if ((fLabelFlags & LABEL_TEXT_HEIGHT) == 0)
        origin.y += HalfLeading(nullptr);
    UIColorManager* colors = UIColorManager::Get();
    uint32 color = colors != nullptr ? colors->GetColor(fLabelColor) : 0xff000000;
    if (!IsEnabled() && Window() != nullptr)
        color = Window()->TintColor(color);
    fLabel->SetColor(color);
    fLabel->Draw(&bitmap, origin, 1);
}

void UILabelGroup::SetLabel(const char* text, bool invalidate)
{
    const char* next = text != nullptr ? text : "";
    if (std::strcmp(fLabel->Text(), next) == 0)
        return;
    UIWindowBase* window = Window();
    if (window != nullptr && !window->LockWindow())
        return;
    fLabel->SetText(next);
    if (invalidate)
        Invalidate();
    if (window != nullptr)
        window->UnlockWindow();
}
