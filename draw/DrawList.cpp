// DrawList: building the list, copying it, and reaching the objects of its items.
#include "draw/DrawList.h"

#include "draw/PBitmap.h"
#include "draw/RichText.h"

// Items go into a fixed array through append, and the Add methods then fill in what a kind needs
// beyond corners, colour and mode. Adding records only anchored coordinates: rectangles are worked
// out when LayoutItems runs, or SetBounds with changed bounds, and Draw relies on that having
// happened. The list owns the RichText of its text items and the bitmaps it cloned. For a bitmap
// item, color is the ownership flag, and AddBitmap, the copy constructor and the destructor must
// agree on it.
DrawList::DrawList(const PRect& bounds)
    : fBounds(bounds)
{
}

DrawList::DrawList(const DrawList& other)
    : fCount(other.fCount)
    , fBounds(other.fBounds)
{
    for (int32 i = 0; i < fCount; ++i) {
        DrawItem& item = fItems[i];
        // The plain copy leaves both lists holding the same object pointer. Owned objects must be
        // replaced below, or both destructors would delete them; a bitmap with color 0 stays
        // shared and must outlive both lists.
        item = other.fItems[i];
        if (item.kind == DRAW_ITEM_TEXT && item.object != nullptr) {
            const RichText* text = textOf(other.fItems[i]);
            item.object = new RichText(text->Text(), text->Font(), text->Color());
        } else if (item.kind == DRAW_ITEM_BITMAP && item.color != 0 && item.object != nullptr) {
            std::unique_ptr<PBitmap> copy = bitmapOf(other.fItems[i])->Clone();
            item.object = copy.release();
            // When Clone gives nothing, the flag drops to 0 along with the pointer: the item owns
            // nothing, takes size 0 in layout and is not drawn.
            item.color = item.object != nullptr ? 1 : 0;
        }
    }
}

// Deletes by kind, because object is a void pointer and delete needs the real type. A bitmap with
// color 0 belongs to the caller and is left alone.
DrawList::~DrawList()
{
    for (int32 i = 0; i < fCount; ++i) {
        DrawItem& item = fItems[i];
        if (item.kind == DRAW_ITEM_TEXT)
            delete textOf(item);
        else if (item.kind == DRAW_ITEM_BITMAP && item.color != 0)
            delete bitmapOf(item);
        item.object = nullptr;
    }
}

// The kind decides which type object really has, so this check is what makes the cast valid. Other
// kinds give null, which the callers use as their test for a text item.
RichText* DrawList::textOf(const DrawItem& item)
{
    return item.kind == DRAW_ITEM_TEXT ? static_cast<RichText*>(item.object) : nullptr;
}

PBitmap* DrawList::bitmapOf(const DrawItem& item)
{
    return item.kind == DRAW_ITEM_BITMAP ? static_cast<PBitmap*>(item.object) : nullptr;
}

// Holds only straight after append, while the new item is still the last one.
int32 DrawList::added(const DrawItem* item) const { return item != nullptr ? fCount - 1 : -1; }

// A full list is left unchanged and gives null. Otherwise the slot at fCount is filled and the
// count raised; the pointer leads into the list's own array, so callers can add the fields special
// to their kind.
DrawItem* DrawList::append(int32 kind, float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
    int16 x2Anchor, float y2, int16 y2Anchor, uint32 color, int32 mode)
{
    if (fCount >= kMaxItems)
        return nullptr;
    DrawItem& item = fItems[fCount];
    item = DrawItem();
    item.kind = kind;
    item.x1 = x1;
    item.anchorX1 = x1Anchor;
    item.y1 = y1;
    item.anchorY1 = y1Anchor;
    item.x2 = x2;
    item.anchorX2 = x2Anchor;
    item.y2 = y2;
    item.anchorY2 = y2Anchor;
    item.color = color;
    item.mode = mode;
    ++fCount;
    return &item;
}

int32 DrawList::AddPoint(float x, int16 xAnchor, float y, int16 yAnchor, uint32 color, int32 mode)
{
    return added(
        append(DRAW_ITEM_POINT, x, xAnchor, y, yAnchor, x, xAnchor, y, yAnchor, color, mode));
}

// The second y is one unit below the first with the same anchor, so y = 5 from the top gives top 5
// and bottom 6, and items anchored to the line's end clear its thickness.
int32 DrawList::AddHLine(float x1, int16 x1Anchor, float y, int16 yAnchor, float x2, int16 x2Anchor,
    uint32 color, int32 mode)
{
    return added(append(
        DRAW_ITEM_HLINE, x1, x1Anchor, y, yAnchor, x2, x2Anchor, y + 1, yAnchor, color, mode));
}

int32 DrawList::AddVLine(float x, int16 xAnchor, float y1, int16 y1Anchor, float y2, int16 y2Anchor,
    uint32 color, int32 mode)
{
    return added(append(
        DRAW_ITEM_VLINE, x, xAnchor, y1, y1Anchor, x + 1, xAnchor, y2, y2Anchor, color, mode));
}

int32 DrawList::AddLine(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
    int16 x2Anchor, float y2, int16 y2Anchor, uint32 color, int32 mode)
{
    return added(append(
        DRAW_ITEM_LINE, x1, x1Anchor, y1, y1Anchor, x2, x2Anchor, y2, y2Anchor, color, mode));
}

int32 DrawList::AddFrame(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
    int16 x2Anchor, float y2, int16 y2Anchor, uint32 color, int32 mode)
{
    return added(append(
        DRAW_ITEM_FRAME, x1, x1Anchor, y1, y1Anchor, x2, x2Anchor, y2, y2Anchor, color, mode));
}

int32 DrawList::AddFilledRect(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
    int16 x2Anchor, float y2, int16 y2Anchor, uint32 color, int32 mode)
{
    return added(append(DRAW_ITEM_FILLED_RECT, x1, x1Anchor, y1, y1Anchor, x2, x2Anchor, y2,
        y2Anchor, color, mode));
}

// The second corner is a placeholder: layout measures the text and sets right and bottom from its
// size.
int32 DrawList::AddTextItem(float x, int16 xAnchor, float y, int16 yAnchor, uint32 color,
    const char* text, PFont* font, int32 mode)
{
    DrawItem* item = append(DRAW_ITEM_TEXT, x, xAnchor, y, yAnchor, 0, 0, 0, 0, color, mode);
    // A refused item returns before the RichText is created, which would otherwise have no owner.
    if (item == nullptr)
        return -1;
    item->object = new RichText(text, font, color);
    return fCount - 1;
}

int32 DrawList::AddGradient(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
    int16 x2Anchor, float y2, int16 y2Anchor, uint32 color0, uint32 color1, float p0x,
    int16 p0xAnchor, float p0y, int16 p0yAnchor, float p1x, int16 p1xAnchor, float p1y,
    int16 p1yAnchor, int32 mode)
{
    DrawItem* item = append(
        DRAW_ITEM_GRADIENT, x1, x1Anchor, y1, y1Anchor, x2, x2Anchor, y2, y2Anchor, color0, mode);
    if (item == nullptr)
        return -1;
    item->color2 = color1;
    item->p0x = p0x;
    item->anchorP0X = p0xAnchor;
    item->p0y = p0y;
    item->anchorP0Y = p0yAnchor;
    item->p1x = p1x;
    item->anchorP1X = p1xAnchor;
    item->p1y = p1y;
    item->anchorP1Y = p1yAnchor;
    return fCount - 1;
}

int32 DrawList::AddBitmap(
    float x, int16 xAnchor, float y, int16 yAnchor, PBitmap* bitmap, bool copy, int32 mode)
{
    // Checked before cloning, since a clone made for a full list would have no owner. It also
    // means the append below cannot return null.
    if (fCount >= kMaxItems)
        return -1;
    void* object = bitmap;
    if (copy && bitmap != nullptr)
        object = bitmap->Clone().release();
    // The flag is 1 only if a copy was asked for and obtained; a caller's bitmap gets 0 and is
    // never deleted here.
    DrawItem* item = append(DRAW_ITEM_BITMAP, x, xAnchor, y, yAnchor, 0, 0, 0, 0,
        copy && object != nullptr ? 1 : 0, mode);
    item->object = object;
    return fCount - 1;
}

int32 DrawList::AddBevelFrame(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
    int16 x2Anchor, float y2, int16 y2Anchor, uint32 top, uint32 right, uint32 bottom, uint32 left,
    int32 mode)
{
    DrawItem* item = append(
        DRAW_ITEM_BEVEL_FRAME, x1, x1Anchor, y1, y1Anchor, x2, x2Anchor, y2, y2Anchor, top, mode);
    if (item == nullptr)
        return -1;
    // Colours run clockwise from the top edge in color to color4, the order in which drawItem
    // reads them.
    item->color2 = right;
    item->color3 = bottom;
    item->color4 = left;
    return fCount - 1;
}

int32 DrawList::AddCornerPixels(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
    int16 x2Anchor, float y2, int16 y2Anchor, uint32 topLeft, uint32 topRight, uint32 bottomRight,
    uint32 bottomLeft, int32 mode)
{
    DrawItem* item = append(DRAW_ITEM_CORNER_PIXELS, x1, x1Anchor, y1, y1Anchor, x2, x2Anchor, y2,
        y2Anchor, topLeft, mode);
    if (item == nullptr)
        return -1;
    // Clockwise again, starting from the top left corner.
    item->color2 = topRight;
    item->color3 = bottomRight;
    item->color4 = bottomLeft;
    return fCount - 1;
}

int32 DrawList::AddItem(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
    int16 x2Anchor, float y2, int16 y2Anchor, uint32 topColor, uint32 bottomColor, float unused,
    int32 mode)
{
    DrawItem* item = append(DRAW_ITEM_ROUNDED_TOP_GRADIENT, x1, x1Anchor, y1, y1Anchor, x2,
        x2Anchor, y2, y2Anchor, topColor, mode);
    if (item == nullptr)
        return -1;
    item->color2 = bottomColor;
    item->p0x = unused;
    return fCount - 1;
}

// Counts down n on matching items only. With the kinds text, line, text, asking for text 1 passes
// item 0, skips the line and returns the object of item 2. A negative n matches nothing, and kinds
// without an object give null even when the item exists.
void* DrawList::FindItem(int32 kind, int32 n) const
{
    for (int32 i = 0; i < fCount; ++i) {
        if (fItems[i].kind != kind)
            continue;
        if (n-- == 0)
            return textOf(fItems[i]) != nullptr ? static_cast<void*>(textOf(fItems[i]))
                                                : static_cast<void*>(bitmapOf(fItems[i]));
    }
    return nullptr;
}

void DrawList::SetItemText(const char* text, int32 index)
{
    for (int32 i = 0; i < fCount; ++i) {
        if ((index < 0 || index == i) && textOf(fItems[i]) != nullptr)
            textOf(fItems[i])->SetText(text);
    }
    // New text can change an item's size, which also moves centred texts and any later items
    // anchored to them.
    LayoutItems();
}

// Chooses items as SetItemText does but runs no layout, so rectangles keep their present size
// until the next one.
void DrawList::SetItemFont(PFont* font, int32 index)
{
    for (int32 i = 0; i < fCount; ++i) {
        if ((index < 0 || index == i) && textOf(fItems[i]) != nullptr)
            textOf(fItems[i])->SetFont(font);
    }
}
