// UILabelGroup: the labelled row of settings, info and editor pages: a label in a column
// of its own and one control beside it. Rows stacked in a column can share the widest
// label column; a narrow row shrinks its label column, drops the label or puts it above.
#pragma once

#include <memory>

#include "core/PString.h"
#include "draw/RichText.h"
#include "ui/UIElement.h"

class PFont;

// Belongs to its window's threads like every element; SetLabel takes the window lock.
class UILabelGroup : public UIElement {
public:
    static constexpr int32 kGroupKind = 104;
    // Requested label widths: the label's own, or the column shared with sibling rows.
    static constexpr float kOwnWidth = -1;
    static constexpr float kAlignWithSiblings = -2;
    // Label flags.
    enum : uint32 {
        LABEL_MAY_SHRINK = 0x1,
        LABEL_MAY_HIDE = 0x2,
        LABEL_MAY_GO_ABOVE = 0x4,
        LABEL_TEXT_HEIGHT = 0x100,
    };
    static constexpr uint32 kLabelColor = 0xff0000;

    // label is markup (outside text goes through RichText::Escape); font null: the default
    // font; labelWidth: kOwnWidth, kAlignWithSiblings, or a least width. The child, when
    // given, becomes the row's one child.
    UILabelGroup(const char* label, float labelWidth, UIElement* child, uint32 labelFlags = 0,
        PFont* font = nullptr, uint32 labelColor = kLabelColor);
    UILabelGroup(const char* label, UIElement* child, float labelWidth, uint32 labelFlags = 0,
        PFont* font = nullptr, uint32 labelColor = kLabelColor);
    UILabelGroup(const PString& label, uint32 labelColor);
    ~UILabelGroup() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;

    void SetLabel(const char* text, bool invalidate);
    const char* Label() const { return fLabel->Text(); }
    // Measures the label and answers the label column it asks for.
    float MeasureLabel();
    // Gives every row of the column that asked to align the widest label column of all
    // its rows.
    static void AlignLabels(UIElement* parent);

    float LabelColumn() const { return fLabelColumn; }
    float LabelWidth() const { return fLabelWidth; }
    bool IsLabelShown() const { return fLabelShown; }
    bool IsLabelAbove() const { return fLabelAbove; }

private:
    void initGroup(const char* label, float labelWidth, UIElement* child, uint32 labelFlags,
        PFont* font, uint32 labelColor);
    float labelHeight() const;

    uint32 fLabelColor = kLabelColor;
    std::unique_ptr<RichText> fLabel;
    float fRequestedLabelWidth = kOwnWidth;
    float fLabelWidth = kOwnWidth;
    float fLabelColumn = 0;
    uint32 fLabelFlags = 0;
    bool fLabelShown = true;
    bool fLabelAbove = false;
    float fMeasuredWidth = 0;
    float fMeasuredHeight = 0;
};
