// UIIconListItem: the icon-and-text row: its icon's ownership, measuring, drawing and the
// icon as drag image.
#include "ui/widgets/UIIconListItem.h"

#include <algorithm>
#include <cmath>

#include "draw/RichText.h"
#include "ui/widgets/ListRowGeometry.h"
#include "ui/widgets/UIList.h"

// Draws a list row with an optional icon before its text. The row either borrows its icon or owns
// it, as fOwnsIcon records, and freeIcon relies on that flag. ResetPreferredSize sets the row's
// height and the text's top, which Draw uses later; IconFrame computes the icon's place for both
// Draw and GetDragImage, so the spot that can be grabbed matches what is on screen.
void DrawIconInRect(PBitmap* target, PBitmap* icon, PRect rectangle)
{
    if (target == nullptr || icon == nullptr)
        return;
    PBitmap::BlitAlpha(*target, *icon, rectangle, 1);
}

UIIconListItem::UIIconListItem(const char* text, PBitmap* icon, bool ownsIcon,
    float iconPosition)
    : UIListItem(nullptr, nullptr),
      fLabel(new RichText(text != nullptr ? text : "", nullptr, 0xFF000000)),
      fIcon(icon), fOwnsIcon(ownsIcon), fIconPosition(iconPosition)
{
    SetFlags(Flags() | UI_WILL_DRAW | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT
        | UI_ADJUST_MAXIMUM_WIDTH | UI_ADJUST_MAXIMUM_HEIGHT);
    // Without it a text filter would hide every icon row.
    SetFilterText(ListRowFilterText(fLabel->Text()).String());
}

UIIconListItem::~UIIconListItem()
{
    freeIcon();
    delete fLabel;
}

void UIIconListItem::freeIcon()
{
    if (fOwnsIcon)
        delete fIcon;
    // Both fields are reset, so a second call finds nothing to delete; a borrowed icon is just
    // forgotten.
    fIcon = nullptr;
    fOwnsIcon = false;
}

PBitmap* UIIconListItem::Icon(bool* owns, float* iconPosition) const
{
    if (owns != nullptr)
        *owns = fOwnsIcon;
    if (iconPosition != nullptr)
        *iconPosition = fIconPosition;
    return fIcon;
}

void UIIconListItem::SetIcon(PBitmap* icon, bool adopt, float iconPosition)
{
    // The row already owns this very icon, so whatever adopt says, just the position changes.
    if (icon == fIcon && fOwnsIcon) {
        // Freeing first would leave nothing to adopt or copy.
        fIconPosition = iconPosition;
        Invalidate();
        return;
    }
    freeIcon();
    fIconPosition = iconPosition;
    if (icon != nullptr) {
        // Without adopt the row makes a copy, so it owns its icon either way. If no copy comes
        // back, the row has no icon and owns none.
        fIcon = adopt ? icon : icon->Clone().release();
        fOwnsIcon = fIcon != nullptr;
    }
    Invalidate();
}

const char* UIIconListItem::Text() const
{
    return fLabel->Text();
}

void UIIconListItem::SetText(const char* text)
{
    fLabel->SetText(text);
    int32 w = 0, h = 0;
    fLabel->Size(&w, &h);
    ResizeListRowToText(this, float(w), float(h));
}

void UIIconListItem::SetColors(uint32 text, uint32 selectedText, uint32 background,
    uint32 selectedBackground)
{
    // The values are just stored; the next Draw picks them up.
    fTextColor = text;
    fSelectedTextColor = selectedText;
    fBackground = background;
    fSelectedBackground = selectedBackground;
}

void UIIconListItem::ResetPreferredSize()
{
    int32 w = 0, th = 0;
    fLabel->Size(&w, &th);
    // In a list the row spans the list's data width; outside one it is as wide as its text.
    const float width = List() != nullptr ? List()->DataRect().Width() : float(w);
    const float h = ListRowFontHeight(fLabel->Font());
    // Font height 16 and text height 18 give 6 + 18 + 1 = 25, with the text starting at 4. An icon
    // 32 high raises the row to 34, while the text stays at 4.
    float height = std::floor(0.4f * h) + float(th) + 1;
    fTextTop = std::floor(0.2f * h) + 1;
    if (fIcon != nullptr)
        height = std::max(height, float(fIcon->Height()) + 2);
    SetMeasuredSize(width, height);
    ApplyLimits();
}

PRect UIIconListItem::IconFrame() const
{
    if (fIcon == nullptr)
        return PRect();
    const PRect frame = Frame();
    const float free = frame.Height() - float(fIcon->Height());
    // The position is the share of the spare height left above the icon: a row of 40, an icon of
    // 16 and 0.5 give 12. An icon taller than the row makes the spare height negative and is held
    // at 1.
    const float top = std::max(1.0f, std::floor(free * fIconPosition));
    const float left = frame.left + ListRowIndent(this);
    return PRect(left, frame.top + top, left + float(fIcon->Width()),
        frame.top + top + float(fIcon->Height()));
}

void UIIconListItem::Draw(PBitmap& bitmap, PRect)
{
    const ListRowClip clip(bitmap, this);
    if (clip.IsEmpty())
        return;
    const PRect strip = ListRowStrip(this);
    float x = ListRowIndent(this);
    const uint32 background = IsSelected() ? fSelectedBackground : fBackground;
    if (background != 0)
        PBitmap::FillRect(bitmap, strip, 1, background);
    if (fIcon != nullptr) {
        DrawIconInRect(&bitmap, fIcon, IconFrame());
        // The text starts 10 after the icon; without an icon it starts at the indent.
        x += float(fIcon->Width()) + 10;
    }
    fLabel->SetColor(IsSelected() ? fSelectedTextColor : fTextColor);
    const PPoint p = Frame().LeftTop();
    fLabel->Draw(&bitmap, PPoint(p.x + x, p.y + fTextTop));
}

bool UIIconListItem::GetDragImage(PBitmap* bitmap, bool* ownsPixels, PPoint* offset,
    PPoint point)
{
    if (fIcon == nullptr)
        return false;
    const PRect size(0, 0, float(fIcon->Width()), float(fIcon->Height()));
    // The drag bitmap gets the icon's own pixel pointer and the caller is told that it does not
    // own it, so freeing the pixels stays with the icon.
    bitmap->SetTo(size, size, fIcon->bytesPerPixel, fIcon->pixels);
    *ownsPixels = false;
    const PRect drawn = IconFrame();
    // Keeps the grabbed spot under the pointer: an icon drawn at (10, 5) and grabbed at (14, 9)
    // gives (4, 4). A drag begun elsewhere in the row holds the icon by its middle.
    if (drawn.Contains(point))
        *offset = point - drawn.LeftTop();
    else
        *offset = PPoint(std::floor(float(fIcon->Width()) / 2),
            std::floor(float(fIcon->Height()) / 2));
    return true;
}
