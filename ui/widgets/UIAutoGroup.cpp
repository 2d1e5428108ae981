// UIAutoGroup: row breaking by the items' measures, and the row and column groups rebuilt
// when the breaks change.
#include "ui/widgets/UIAutoGroup.h"

#include <algorithm>
#include <cstring>

#include "ui/widgets/UIColorBox.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kAutoGroupFlags = UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE
    | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT;
constexpr int32 kRowGrowthStep = 128;

bool isContainer(const UIElement* element)
{
    return element->Name() != nullptr
        && std::strcmp(element->Name(), UIAutoGroup::kContainerName) == 0;
}

// A fixed item is as large as it prefers; any other takes its least size in a row.
void measuresOf(const UIElement* item, float* width, float* height)
{
    if (item->Weight() == -2) {
        item->GetPreferredSize(width, height);
        return;
    }
    item->GetSizeLimits(width, nullptr, height, nullptr, nullptr, nullptr);
}

bool sameRows(const TArray<int32>& first, const TArray<int32>& second)
{
    if (first.Count() != second.Count())
        return false;
    for (int32 i = 0; i < first.Count(); i++) {
        if (first[i] != second[i])
            return false;
    }
    return true;
}

UIElement* newContainer(int32 kind, float spacing)
{
    auto* container = new UIElement(kind, UIAutoGroup::kContainerName, 0, 0);
    if (kind == 1)
        container->SetSpacing(spacing);
    return container;
}

// A blank shaped like the item, so a short last row keeps the columns of the rows above.
UIElement* spacerLike(const UIElement* item)
{
    auto* spacer = new UIColorBox(0, 0);
    spacer->SetName(UIAutoGroup::kContainerName);
    float minWidth, maxWidth, minHeight, maxHeight, width, height;
    item->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
    spacer->SetSizeLimits(minWidth, maxWidth, minHeight, maxHeight, item->Weight(),
        item->Ortho());
    item->GetPreferredSize(&width, &height);
    spacer->SetPreferredSize(width, height);
    return spacer;
}

} // namespace

UIAutoGroup::UIAutoGroup(float wrapWidth, int32 options)
    : UIElement(PRect(0, 0, 1, 1), nullptr, kAutoGroupFlags, 1, 64000, 1, 1024, 0, 0),
      fWrapWidth(wrapWidth), fOptions(options), fRowCounts(0, 0, kRowGrowthStep)
{
    SetGroupType(kGroupKind);
}

UIAutoGroup::~UIAutoGroup() = default;

void UIAutoGroup::CollectItems(UIElement* element, TList<UIElement*>& items,
    TList<UIElement*>& containers)
{
    for (int32 i = 0; i < element->CountChildren(); i++) {
        UIElement* child = element->ChildAt(i);
        if (!isContainer(child)) {
            items.Add(child);
            continue;
        }
        CollectItems(child, items, containers);
        containers.Add(child);
    }
}

void UIAutoGroup::ComputeRows(const TList<UIElement*>& items, float width,
    TArray<int32>& rows, float* height) const
{
    rows.SetCount(0);
    rows.Add(0);
    TArray<float> heights;
    heights.Add(0);
    float used = 0;
    const float spacing = Spacing();
    for (UIElement* item : items) {
        float w, h;
        measuresOf(item, &w, &h);
        const int32 j = rows.Count() - 1;
        if (rows[j] == 0) {
            rows[j] = 1;
            heights[j] = h;
            used = w;
        } else if (spacing + used + w > width) {
            rows.Add(1);
            heights.Add(h);
            used = w;
        } else {
            rows[j]++;
            heights[j] = std::max(heights[j], h);
            used += spacing + w;
        }
    }
    if (height != nullptr) {
        // The rows stand as far apart as the column group that stacks them spaces them.
        *height = float(heights.Count() - 1) * UIElement(2, nullptr, 0, 0).Spacing();
        for (float rowHeight : heights)
            *height += rowHeight;
    }
}

void UIAutoGroup::rebuild(TList<UIElement*>& items, TList<UIElement*>& containers,
    const TArray<int32>& rows, float width, float height)
{
    // The window must not keep a container it is about to lose as its hover element.
    if (Window() != nullptr) {
        for (UIElement* container : containers)
            Window()->ClearMouseElementsIn(container);
    }
    ReleaseAllChildren();
    for (UIElement* container : containers)
        container->ReleaseAllChildren();
    fRowCounts = rows;

    UIElement* structure = rows.Count() > 1 ? newContainer(2, 0) : nullptr;
    int32 next = 0;
    for (int32 i = 0; i < rows.Count(); i++) {
        UIElement* row = newContainer(1, Spacing());
        for (int32 k = 0; k < rows[i] && next < items.Count(); k++)
            row->AddChild(items.ItemAt(next++));
        const bool lastOfSeveral = i == rows.Count() - 1 && i > 0;
        if ((fOptions & FILL_LAST_ROW) != 0 && lastOfSeveral && next > 0) {
            const UIElement* last = items.ItemAt(next - 1);
            for (int32 k = rows[i]; k < rows[i - 1]; k++)
                row->AddChild(spacerLike(last));
        }
        if (structure == nullptr)
            structure = row;
        else
            structure->AddChild(row);
    }
    AddChild(structure);
    structure->SetFrame(PRect(fFrame.left, fFrame.top, fFrame.left + width,
        fFrame.top + height));
    structure->CalculateLimits();
    structure->Layout(width, height);
    for (UIElement* container : containers)
        delete container;
}

bool UIAutoGroup::Layout(float width, float height)
{
    TList<UIElement*> items;
    TList<UIElement*> containers;
    CollectItems(this, items, containers);
    TArray<int32> rows(0, 0, kRowGrowthStep);
    ComputeRows(items, width, rows, nullptr);
    UIElement* structure = ChildAt(0);
    if (sameRows(rows, fRowCounts) && structure != nullptr && isContainer(structure)) {
        structure->SetFrame(PRect(fFrame.left, fFrame.top, fFrame.left + width,
            fFrame.top + height));
        structure->CalculateLimits();
        structure->Layout(width, height);
        return false;
    }
    rebuild(items, containers, rows, width, height);
    // The new structure is measured and laid out once more by the caller.
    return true;
}

void UIAutoGroup::CalculateLimits()
{
    const bool reset = fPreferredWidth < 0;
    ChildLimitSums sums;
    SumChildLimits(reset, sums);
    UIElement* first = ChildAt(0);
    if (reset) {
        TList<UIElement*> items;
        TList<UIElement*> containers;
        CollectItems(this, items, containers);
        TArray<int32> rows(0, 0, kRowGrowthStep);
        float height = 0;
        ComputeRows(items, fWrapWidth, rows, &height);
        fPreferredWidth = fWrapWidth;
        fPreferredHeight = height;
    } else if (first != nullptr && isContainer(first)) {
        first->CalculateLimits();
        if (fFrame.Width() > 1) {
            fPreferredWidth = fFrame.Width();
            fPreferredHeight = fFrame.Height();
        }
    }
    // Only a structure gives the group its limits: before the first layout the first
    // child is an item, whose limits would keep every later layout to one item a row.
    if (first != nullptr && isContainer(first)) {
        float minWidth, maxWidth, minHeight, maxHeight;
        first->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight, nullptr, nullptr);
        if ((fOptions & KEEP_OWN_WIDTH_LIMITS) == 0) {
            fMinWidth = minWidth;
            fMaxWidth = maxWidth;
        }
        fMinHeight = minHeight;
        fMaxHeight = maxHeight;
        fPreferredWidth = std::max(fPreferredWidth, minWidth);
        fPreferredHeight = std::max(fPreferredHeight, minHeight);
    }
    ApplyLimits();
}
