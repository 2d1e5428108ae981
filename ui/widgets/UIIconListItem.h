// UIIconListItem: a list row that draws an icon bitmap followed by a text, and offers the
// icon as the image of a drag that starts on the row. The text is markup: outside text
// must be escaped with RichText::Escape by the caller.
#pragma once

#include "ui/widgets/UIListItem.h"

class RichText;

// Blends the icon into the target with its top-left corner at the rectangle's.
void DrawIconInRect(PBitmap* target, PBitmap* icon, PRect rectangle);

class UIIconListItem : public UIListItem {
public:
    // The icon may be null; with ownsIcon the row deletes it. The icon position places it
    // in the row's free height: 0 top, 0.5 middle, 1 bottom.
    UIIconListItem(const char* text, PBitmap* icon, bool ownsIcon, float iconPosition);
    ~UIIconListItem() override;

    void Draw(PBitmap& bitmap, PRect update) override;
    void ResetPreferredSize() override;
    // Describes the icon's pixels (not owned) with the pressed spot as the offset, or the
    // icon's centre when the press was beside it; false without an icon.
    bool GetDragImage(PBitmap* bitmap, bool* ownsPixels, PPoint* offset, PPoint point) override;

    PBitmap* Icon(bool* owns, float* iconPosition) const;
    // Frees the icon the row owns; with adopt the row takes the given bitmap, otherwise it
    // keeps a copy of it and its pixels.
    void SetIcon(PBitmap* icon, bool adopt, float iconPosition);
    const char* Text() const;
    void SetText(const char* text);
    // Plain ARGB values; a background of 0 draws none.
    void SetColors(uint32 text, uint32 selectedText, uint32 background,
        uint32 selectedBackground);
    float TextTop() const { return fTextTop; }
    // Where the icon is drawn, in window coordinates; invalid without an icon.
    PRect IconFrame() const;

private:
    void freeIcon();

    RichText* fLabel; // owned
    uint32 fTextColor = 0xFF000000;
    uint32 fSelectedTextColor = 0xFF000000;
    uint32 fBackground = 0xFFFFFFFF;
    uint32 fSelectedBackground = 0xFFD2D2D2;
    float fTextTop = 0;
    PBitmap* fIcon = nullptr; // owned when fOwnsIcon
    bool fOwnsIcon = false;
    float fIconPosition = 0.5f;
};
