// UIIconTextListItem: a list row whose text is led by up to two elements, such as an icon
// and a marker. The text is markup: outside text must be escaped with RichText::Escape by
// the caller.
#pragma once

#include "ui/widgets/UIListItem.h"

class PFont;
class RichText;

class UIIconTextListItem : public UIListItem {
public:
    // Each element that is not null becomes a child of the row, sized to its preferred
    // size. The text leaves room for them before it: a line height for the lead element
    // and the second element's preferred width.
    UIIconTextListItem(const char* text, UIElement* leadElement, UIElement* secondElement);
    ~UIIconTextListItem() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;

    const char* Text() const;
    void SetText(const char* text);
    void SetFont(PFont* font);
    // Colour values; a background resolving to 0 is not drawn.
    void SetColors(uint32 text, uint32 selectedText, uint32 background,
        uint32 selectedBackground);
    // Room for the text with the lead and second elements: two line heights, the text's
    // width and 10.
    float WidthForText();
    float TextY() const { return fTextY; }
    // The x of the text relative to the row strip's left edge.
    float TextIndent() const;

private:
    void resizeToText();

    RichText* fText; // owned
    UIElement* fLeadElement = nullptr;   // a child of the row
    UIElement* fSecondElement = nullptr; // a child of the row
    uint32 fTextColor = 0xF90000;
    uint32 fSelectedTextColor = 0xFA0000;
    uint32 fBackgroundColor = 0xF60000;
    uint32 fSelectedBackgroundColor = 0xF70000;
    float fTextY = 0;
};
