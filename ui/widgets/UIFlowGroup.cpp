// UIFlowGroup: row-wrapping limits and layout.
#include "ui/widgets/UIFlowGroup.h"

#include <algorithm>

// Wraps children into rows in two passes that work alike. CalculateLimits brings each eligible
// child's preferred size up to date through measure and simulates the rows at the current width,
// which yields the group's height; Layout then walks the children again and gives them their
// places and preferred sizes. The height therefore depends on the width of the last frame, or on
// the default width while that frame is narrower than 10.
UIFlowGroup::UIFlowGroup(float defaultWidth, uint32 options)
    : UIElement(kGroupKind, nullptr, 0, 0), fDefaultWidth(defaultWidth), fOptions(options)
{
}

UIFlowGroup::~UIFlowGroup() = default;

// Nested groups work out their own limits. On the first pass other children are measured afresh;
// later, a pair's second child takes its present frame size as preferred, and the rest are
// measured again if they have no positive preferred width.
void UIFlowGroup::measure(UIElement* child, bool notMeasuredYet, bool partner)
{
    if (child->GroupType() != 0) {
        child->CalculateLimits();
        return;
    }
    if (notMeasuredYet) {
        child->ResetPreferredSize();
        return;
    }
    if (partner) {
        child->SetPreferredSize(child->Frame().Width(), child->Frame().Height());
        return;
    }
    float width = 0;
    child->GetPreferredSize(&width, nullptr);
    if (width > 0)
        return;
    child->ResetPreferredSize();
    child->GetPreferredSize(&width, nullptr);
    if (width < 0)
        child->ResetPreferredSize();
}

void UIFlowGroup::CalculateLimits()
{
    float frameWidth = Frame().Width();
    if (frameWidth < 10)
        frameWidth = fDefaultWidth;
    const float innerWidth = std::max(frameWidth - fMarginLeft - fMarginRight, 0.0f);
    const float rowEnd = innerWidth + fMarginLeft;
    const float s = Spacing();
    // A negative preferred width marks a group that has not been through this method yet; the end
    // of the pass replaces it.
    const bool notMeasuredYet = fPreferredWidth < 0;
    float x = fMarginLeft;
    float y = fMarginTop;
    float rowHeight = 0;
    // A child wider than the group starts a row of its own; an empty row is never broken,
    // so no blank row is left above it.
    auto breakRowBefore = [&](float width) {
        // With a frame of 200, margins of 10 and spacing 5, rowEnd is 190. A first child of 90
        // moves x to 105; a second of 90 would end at 195, so it opens a new row.
        if (x <= fMarginLeft || x + width <= rowEnd)
            return;
        y += s + rowHeight;
        x = fMarginLeft;
        rowHeight = 0;
    };
    const int32 count = CountChildren();
    for (int32 i = 0; i < count; i++) {
        UIElement* child = ChildAt(i);
        if (!IsLayoutEligible(child))
            continue;
        measure(child, notMeasuredYet, false);
        float w = 0, h = 0;
        child->GetPreferredSize(&w, &h);
        UIElement* partner = nullptr;
        // A child whose next neighbour is not eligible, or that is the last one, is placed alone.
        if ((fOptions & kKeepPairs) != 0 && i + 1 < count && IsLayoutEligible(ChildAt(i + 1)))
            partner = ChildAt(i + 1);
        if (partner == nullptr) {
            breakRowBefore(w);
            x += s + w;
            rowHeight = std::max(rowHeight, h);
            continue;
        }
        measure(partner, notMeasuredYet, true);
        float w2 = 0, h2 = 0;
        partner->GetPreferredSize(&w2, &h2);
        // The pair is tested as one width, gap included, so a break can fall before it but not
        // inside it.
        breakRowBefore(w + s + w2);
        x += (s + w2) + (s + w);
        rowHeight = std::max({rowHeight, h, h2});
        // The partner has been counted already.
        i++;
    }
    const float total = y + rowHeight;
    // Minimum and maximum are both set to the height of the rows, so the parent cannot stretch or
    // squeeze it. With top margin 10, spacing 5 and two rows of 20, y ends at 35 and the total is
    // 55.
    fMinHeight = fMaxHeight = fPreferredHeight = total;
    fPreferredWidth = notMeasuredYet ? fDefaultWidth : Frame().Width();
    ApplyLimits();
}

bool UIFlowGroup::Layout(float, float height)
{
    const float available = std::max(height - fMarginTop - fMarginBottom, 0.0f);
    const PRect frame = Frame();
    const float s = Spacing();
    const bool pairs = (fOptions & kKeepPairs) != 0;
    float x = fMarginLeft;
    float y = fMarginTop;
    float rowHeight = 0;
    const int32 count = CountChildren();
    for (int32 i = 0; i < count; i++) {
        UIElement* child = ChildAt(i);
        if (!IsLayoutEligible(child))
            continue;
        const int32 k = i + 1;
        bool rowBreak = false;
        const float w = child->Frame().Width();
        if (!pairs) {
            rowBreak = frame.left + x + w > frame.right;
        } else if (k % 2 == 1) {
            UIElement* next = ChildAt(i + 1);
            const float w2 = next != nullptr ? next->Frame().Width() : 0;
            rowBreak = frame.left + x + w + s + w2 > frame.right;
        }
        if (rowBreak && x > fMarginLeft) {
            x = fMarginLeft;
            y += s + rowHeight;
            rowHeight = 0;
            // Once a row would start below the available height the pass stops, and the remaining
            // children keep their old frames.
            if (y >= available)
                return true;
        }
        float preferredWidth = 0, preferredHeight = 0;
        child->GetPreferredSize(&preferredWidth, &preferredHeight);
        // A nested group is laid out before it is moved; if its Layout returns true this pass ends
        // too, with that child and those after it not yet placed.
        if (child->GroupType() != 0 && child->Layout(preferredWidth, preferredHeight))
            return true;
        child->MoveTo(PPoint(frame.left + x, frame.top + y), true);
        child->ResizeTo(preferredWidth, preferredHeight, true);
        x += child->Frame().Width() + s;
        rowHeight = std::max(rowHeight, child->Frame().Height());
    }
    return available > y + rowHeight;
}
