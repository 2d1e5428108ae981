// UIDetailListItem: a list row that draws a title and a detail text, the detail either on
// the title's line at a fixed offset or on a second line. Both texts are markup: outside
// text (file names, tags) must be escaped with RichText::Escape by the caller.
#pragma once

#include "ui/widgets/UIListItem.h"

class RichText;

class UIDetailListItem : public UIListItem {
public:
    // A detail offset below 1 puts the detail on a second line; otherwise it is the
    // detail's x offset from the title's start.
    UIDetailListItem(const char* title, const char* detail, float detailOffset);
    ~UIDetailListItem() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;

    const char* Text() const;
    void SetText(const char* text);
    // Colour values (tokens or ARGB), resolved at each draw.
    void SetTextColors(uint32 title, uint32 detail, uint32 selectedText);
    // 0 draws no background.
    void SetBackgroundColors(uint32 normal, uint32 selected);
    float TextTop() const { return fTextTop; }
    float DetailTop() const { return fDetailTop; }

private:
    RichText* fTitle;  // owned
    RichText* fDetail; // owned
    uint32 fTitleColor = 0xF90000;
    uint32 fDetailColor = 0xF90000;
    uint32 fSelectedTextColor = 0xFA0000;
    uint32 fBackground = 0xF60000;
    uint32 fSelectedBackground = 0xF70000;
    float fTextTop = 0;
    float fDetailTop = 0;
    float fDetailOffset = 0;
};
