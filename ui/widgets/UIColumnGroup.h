// UIColumnGroup: places its children side by side at fixed column stops, each filling its
// column.
#pragma once

#include "core/TArray.h"
#include "ui/UIElement.h"

// Belongs to its window's threads like every element.
class UIColumnGroup : public UIElement {
public:
    static constexpr int32 kGroupKind = 4;

    UIColumnGroup();
    ~UIColumnGroup() override;

    bool Layout(float width, float height) override;
    void CalculateLimits() override;

    // Where each column begins, relative to the group's frame; child i goes into column i.
    // The owner fills them, at least one before the group is laid out.
    TArray<int32>& ColumnStops() { return fColumnStops; }

private:
    TArray<int32> fColumnStops;
};
