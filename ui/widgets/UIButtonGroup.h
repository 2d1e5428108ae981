// UIButtonGroup: the buttons its owner adds, given one look at every layout pass (a joined
// segmented row, a radio set or plain text buttons) and placed left to right at their
// preferred sizes, wrapping into further rows where the width runs out.
#pragma once

#include "ui/UIElement.h"

// Belongs to its window's threads like every element. Every child is a UIButton; the
// group re-applies its look at each measuring, so the owner sets only values, texts, help
// and messages on them.
class UIButtonGroup : public UIElement {
public:
    static constexpr int32 kGroupKind = 106;
    // Options: the low two bits choose the rows and the least width.
    enum : int32 {
        ONE_ROW = 0x0,          // least width: the sum of the buttons'
        WRAP_HALF_WIDTH = 0x1,  // least width: half that sum
        WRAP_WIDEST = 0x2,      // least width: the widest button's
        WRAP_KEEP_WIDTH = 0x3,  // least width: left as it is
        ROW_BITS = 0x3,
        TEXT_BUTTONS = 0x4,     // labels without a face; the paddings are kept
        SMALL_BUTTONS = 0x8,    // small font, one line high
    };

    // width: the least width at which rows wrap while the preferred size is recomputed.
    UIButtonGroup(int32 options, bool radio, bool radioInParent, int32 hSpacing,
        int32 vSpacing, float width, bool resetTextColor, bool noPadding);
    ~UIButtonGroup() override;

    bool Layout(float width, float height) override;
    void CalculateLimits() override;
    // Enables or disables every button, then the group.
    virtual void SetEnabled(bool enabled);

    // Gives every button the group's look and behaviour.
    void PrepareButtons();
    // Places the buttons in rows within the width; true when the rows' height changed
    // from what the last measuring found.
    bool FlowLayout(float width);
    float ContentHeight() const { return fContentHeight; }

private:
    int32 fOptions;
    bool fRadio;
    bool fRadioInParent;
    int32 fHSpacing;
    int32 fVSpacing;
    float fWrapWidth;
    float fContentHeight = 0;
    bool fResetTextColor;
    bool fNoPadding;
};
