// UICaptionListItem: a list row with a caption in a colour of the caller's choice that can
// carry a further element under its caption. The caption is markup: outside text must be
// escaped with RichText::Escape by the caller.
#pragma once

#include "ui/widgets/UIListItem.h"

class PFont;
class RichText;

class UICaptionListItem : public UIListItem {
public:
    // The font may be null (the default font); the text colour is a colour value.
    UICaptionListItem(const char* text, PFont* font, uint32 textColor);
    ~UICaptionListItem() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

    const char* Text() const;
    void SetText(const char* text);
    void SetFont(PFont* font);
    void SetTextColors(uint32 normal, uint32 selected);
    void SetBackgroundColors(uint32 normal, uint32 selected);
    // The element shown under the caption becomes a child of the row (null: none).
    void SetSubElement(UIElement* element);
    UIElement* SubElement() const { return fSubElement; }
    float TextY() const { return fTextY; }
    float CaptionHeight() const { return fCaptionHeight; }

private:
    void resizeToText();

    RichText* fText; // owned
    uint32 fTextColor;
    uint32 fSelectedTextColor = 0xFA0000;
    uint32 fBackgroundColor = 0xF60000;
    uint32 fSelectedBackgroundColor = 0xF70000;
    float fTextY = 0;
    float fCaptionHeight = 0;
    UIElement* fSubElement = nullptr; // a child of the row
};
