// UIFlowGroup: places its children left to right and wraps them into rows like words in a
// paragraph, optionally keeping them in pairs that share a row.
#pragma once

#include "ui/UIElement.h"

// Belongs to its window's threads like every element.
class UIFlowGroup : public UIElement {
public:
    static constexpr int32 kGroupKind = 107;
    // Children are kept in pairs: the second of a pair always shares the row of the first.
    static constexpr uint32 kKeepPairs = 1;

    // defaultWidth: the width assumed while the group has no usable frame, and its
    // preferred width until it has been laid out.
    UIFlowGroup(float defaultWidth, uint32 options);
    ~UIFlowGroup() override;

    bool Layout(float width, float height) override;
    void CalculateLimits() override;

private:
    // Brings the child's preferred size up to date as the pass requires.
    void measure(UIElement* child, bool notMeasuredYet, bool partner);

    float fDefaultWidth;
    uint32 fOptions;
};
