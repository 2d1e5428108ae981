// UIAutoGroup: flows its items into rows, left to right, starting a new row where the
// next item would not fit. It builds the rows itself as plain row groups inside a column
// group, all named "UIAutoGroup", and rebuilds them only when the row breaks move.
#pragma once

#include "core/TArray.h"
#include "core/TList.h"
#include "ui/UIElement.h"

// Belongs to its window's threads like every element. Items must not be named
// "UIAutoGroup": that name marks the group's own rows, columns and spacers.
class UIAutoGroup : public UIElement {
public:
    static constexpr int32 kGroupKind = 102;
    static constexpr const char* kContainerName = "UIAutoGroup";
    // Options.
    enum : int32 {
        KEEP_OWN_WIDTH_LIMITS = 1,
        FILL_LAST_ROW = 2,
    };

    // wrapWidth: the width the preferred size is computed for.
    UIAutoGroup(float wrapWidth, int32 options);
    ~UIAutoGroup() override;

    bool Layout(float width, float height) override;
    void CalculateLimits() override;

    // The children that are items, in order, and the group's own containers below them
    // (inner ones first).
    static void CollectItems(UIElement* element, TList<UIElement*>& items,
        TList<UIElement*>& containers);
    // How many items go into each row at the width; the preferred height of those rows,
    // stacked as the column group stacks them, goes to height when asked for.
    void ComputeRows(const TList<UIElement*>& items, float width, TArray<int32>& rows,
        float* height) const;
    const TArray<int32>& RowCounts() const { return fRowCounts; }

private:
    void rebuild(TList<UIElement*>& items, TList<UIElement*>& containers,
        const TArray<int32>& rows, float width, float height);

    float fWrapWidth;
    int32 fOptions;
    TArray<int32> fRowCounts;
};
