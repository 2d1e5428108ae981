// UIStackView: holds several pages and shows exactly one of them at its full size.
#pragma once

#include "ui/UIElement.h"

// Belongs to its window's threads like every element.
class UIStackView : public UIElement {
public:
    static constexpr int32 kGroupKind = 108;

    // Pages are added as ordinary children; adding neither shows nor hides them.
    UIStackView();
    ~UIStackView() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;

    // Makes the page the only visible one and asks for a layout; an index without a page
    // and null change nothing.
    void ShowChild(int32 index);
    void ShowElement(UIElement* element);
    // -1 when no page is shown.
    int32 ShownIndex() const;
    UIElement* ShownElement() const { return fShownElement; }
    // Removes and deletes the page; no other page is shown in place of a removed shown one.
    void RemoveChildAt(int32 index);
    void RemoveElement(UIElement* element);

private:
    UIElement* fShownElement = nullptr; // one of the children, or null
};
