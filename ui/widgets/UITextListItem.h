// UITextListItem: the text row of plain lists and trees: one rich-text line in the list's
// colours, optionally with a detail text beside it or on a second line. The text is
// markup: outside text (file names) must be escaped with RichText::Escape by the caller.
#pragma once

#include "ui/widgets/UIListItem.h"

class PFont;
class RichText;

class UITextListItem : public UIListItem {
public:
    UITextListItem(const char* text, PFont* font);
    UITextListItem(PString text, PFont* font);
    ~UITextListItem() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

    const char* Text() const;
    void SetText(const char* text);
    void SetFont(PFont* font);
    void SetDetailText(float offset, const char* text, PFont* font);
    void SetColors(uint32 normal, uint32 selected);
    void SetDetailTextColors(uint32 normal, uint32 selected);
    void SetBackgroundColors(uint32 normal, uint32 selected);
    float TextY() const { return fTextY; }
    float DetailY() const { return fDetailY; }

private:
    void resizeToText(bool byPreferredSize);

    RichText* fText; // owned
    uint32 fTextColor = 0xF90000;
    uint32 fSelectedTextColor = 0xFA0000;
    uint32 fDetailColor = 0xF90000;
    uint32 fSelectedDetailColor = 0xFA0000;
    uint32 fBackgroundColor = 0xF60000;
    uint32 fSelectedBackgroundColor = 0xF70000;
    float fTextY = 0;
    float fDetailOffset = 0;
    RichText* fDetailText = nullptr; // owned
    float fDetailY = 0;
};
