// ListRowGeometry: the strip, indent, font height, accessory placement and text-size rule
// of self-drawing list rows.
#include "ui/widgets/ListRowGeometry.h"

#include <cstring>

#include "draw/ColorBlend.h"
#include "draw/FontManager.h"
#include "draw/MarkupTags.h"
#include "draw/PFont.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UIList.h"

// Gives self-drawing list rows their clip, measures, colours and text. The clip object narrows the
// bitmap's clip for its own lifetime, while most of the functions just read the row and its list.
// Two of them change elements: placing the accessory sizes and moves it, and fitting a row to its
// text resizes the row and lays out its list again.
ListRowClip::ListRowClip(PBitmap& bitmap, const UIListItem* row)
    : fBitmap(bitmap), fSaved(bitmap.clip)
{
    PRect visible;
    // When nothing is visible the bitmap's clip stays as it was, so callers must test IsEmpty
    // before drawing.
    fEmpty = !row->VisibleFrame(&visible);
    if (!fEmpty)
        bitmap.clip = fSaved.Intersection(visible);
}

ListRowClip::~ListRowClip()
{
    fBitmap.clip = fSaved;
}

PRect ListRowStrip(const UIListItem* row)
{
    const PRect frame = row->Frame();
    const UIList* list = row->List();
    if (list == nullptr)
        return frame;
    return PRect(list->Frame().left, frame.top, list->Frame().right, frame.bottom);
}

uint32 ListRowBackground(const UIListItem* row, uint32 normal, uint32 selected)
{
    const bool isSelected = row->IsSelected();
    const uint32 background = UIColorManager::Get()->GetColor(isSelected ? selected : normal);
    return !isSelected && row->IsOdd() ? BlendColors(background, 0x20808080) : background;
}

float ListRowIndent(const UIListItem* row)
{
    if (row->List() == nullptr)
        return 0;
    float elementIndent = 0, levelIndent = 0;
    row->List()->GetSpacing(&elementIndent, &levelIndent, nullptr);
    // At depth 2, with a level indent of 16 and an element indent of 4, the content starts 36 in.
    return float(row->Depth()) * levelIndent + elementIndent;
}

float ListRowFontHeight(PFont* font)
{
    if (font != nullptr)
        return float(font->GetHeight(nullptr, nullptr, nullptr));
    PFont* fallback = FontManager::Get()->DefaultFont();
    if (fallback == nullptr)
        return 0;
    const float height = float(fallback->GetHeight(nullptr, nullptr, nullptr));
    // The reference to the default font is given back here, after the last use. A font passed in
    // stays the caller's and is not released.
    fallback->Release();
    return height;
}

PPoint PlaceListRowAccessory(UIListItem* row, float left, float top)
{
    UIElement* accessory = row->Accessory();
    if (accessory == nullptr)
        return PPoint(0, 0);
    float width = 0, height = 0;
    accessory->GetPreferredSize(&width, &height);
    // A negative size means not yet measured. A group computes its limits and lays out its
    // children first; another element just resets its preferred size. Either way the size is read
    // again below, as the old values are stale.
    if (width < 0 || height < 0) {
        if (accessory->GroupType() != 0) {
            accessory->CalculateLimits();
            accessory->GetPreferredSize(&width, &height);
            accessory->LayoutAtSize(width, height);
        } else {
            accessory->ResetPreferredSize();
        }
        accessory->GetPreferredSize(&width, &height);
        accessory->ResizeTo(width, height, false);
    }
    const PPoint offset = row->AccessoryPosition();
    accessory->MoveTo(PPoint(left + offset.x, top + offset.y), false);
    const PRect frame = row->Frame();
    // With left 10, offset 2, width 16 and a row starting at 4, the right edge returned is 24.
    return PPoint(left + offset.x + width - frame.left, top + offset.y + height - frame.top);
}

PString ListRowFilterText(const char* markup)
{
    PString text;
    if (markup == nullptr)
        return text;
    for (const char* p = markup; *p != 0; p++) {
        text.AppendChar(*p);
        if (strncmp(p, kEscapedBracket, kEscapedBracketLength) == 0)
            p += kEscapedBracketLength - 1;
    }
    return text;
}

void ResizeListRowToText(UIListItem* row, float textWidth, float textHeight)
{
    const uint32 flags = row->Flags();
    if ((flags & (UI_ALLOW_H_RESIZE | UI_ALLOW_V_RESIZE)) != 0) {
        row->ResetPreferredSize();
        // The axis without a resize flag keeps the frame's present size.
        float width = row->Frame().Width(), height = row->Frame().Height();
        if ((flags & UI_ALLOW_H_RESIZE) != 0)
            width = textWidth;
        if ((flags & UI_ALLOW_V_RESIZE) != 0)
            height = textHeight;
        row->ResizeTo(width, height, true);
        // The row's new size can change the list's limits, so these are computed before its
        // preferred size is read and used for the layout.
        if (UIList* list = row->List()) {
            list->CalculateLimits();
            float listWidth = 0, listHeight = 0;
            list->GetPreferredSize(&listWidth, &listHeight);
            list->Layout(listWidth, listHeight);
        }
    }
    row->Invalidate();
}
