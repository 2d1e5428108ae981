// DrawList: a small fixed display list of up to 31 items (pixels, lines, frames, boxes,
// gradients, texts, bitmaps) whose coordinates are anchored to the list's bounds or to
// other items, so the picture lays itself out again when the bounds change. Widgets build
// their faces with it.
//
// Anchor code of one coordinate (16 bits):
//   bits 15-14: the reference's start (00), end (10), centre (01), or a fraction of the
//               way (11) of bits 0-6 hundredths;
//   bits 13-7:  the reference: 0 the bounds, 127 the item itself, n the item n - 1.
// The coordinate is the reference position plus the value given with the code.
//
// Not locked: a list belongs to the element that draws it.
#pragma once

#include "core/Types.h"
#include "core/PPoint.h"
#include "core/PRect.h"

class PBitmap;
class PFont;
class RichText;

enum : int32 {
    DRAW_ITEM_POINT = 0,
    DRAW_ITEM_HLINE = 1,
    DRAW_ITEM_VLINE = 2,
    DRAW_ITEM_LINE = 3,
    DRAW_ITEM_FRAME = 4,
    DRAW_ITEM_FILLED_RECT = 5,
    DRAW_ITEM_TEXT = 6,
    DRAW_ITEM_GRADIENT = 8,
    DRAW_ITEM_BITMAP = 9,
    DRAW_ITEM_BEVEL_FRAME = 10,
    DRAW_ITEM_CORNER_PIXELS = 11,
    DRAW_ITEM_ROUNDED_TOP_GRADIENT = 12,
};

// Common anchor codes.
enum : int16 {
    ANCHOR_START = 0,
    ANCHOR_CENTER = 0x4000,
    ANCHOR_END = int16(0x8000),
};

// An anchor code: edge bits (0, 1 centre, 2 end, 3 fraction), reference, hundredths.
constexpr int16 MakeAnchor(int32 edge, int32 reference, int32 hundredths = 0)
{
    return int16(uint16((edge & 3) << 14 | (reference & 0x7F) << 7 | (hundredths & 0x7F)));
}

struct DrawItem {
    int32 kind = 0;
    int16 anchorX1 = 0;
    int16 anchorY1 = 0;
    int16 anchorX2 = 0;
    int16 anchorY2 = 0;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    uint32 color = 0; // for a bitmap item: whether the item owns a copy of the bitmap
    uint32 color2 = 0;
    uint32 color3 = 0;
    uint32 color4 = 0;
    int32 mode = 0;
    int16 anchorP0X = 0;
    int16 anchorP0Y = 0;
    int16 anchorP1X = 0;
    int16 anchorP1Y = 0;
    float p0x = 0; // for the rounded gradient: a value kept and not used
    float p0y = 0;
    float p1x = 0;
    float p1y = 0;
    PPoint p0;
    PPoint p1;
    void* object = nullptr; // the RichText (owned) or the PBitmap (owned when a copy)
};

class DrawList {
public:
    static constexpr int32 kMaxItems = 31;

    explicit DrawList(const PRect& bounds);
    DrawList(const DrawList& other);
    DrawList& operator=(const DrawList&) = delete;
    virtual ~DrawList();

    // Each returns the new item's index, or -1 when the list is full.
    int32 AddPoint(float x, int16 xAnchor, float y, int16 yAnchor, uint32 color, int32 mode);
    int32 AddHLine(float x1, int16 x1Anchor, float y, int16 yAnchor, float x2, int16 x2Anchor,
        uint32 color, int32 mode);
    int32 AddVLine(float x, int16 xAnchor, float y1, int16 y1Anchor, float y2, int16 y2Anchor,
        uint32 color, int32 mode);
    int32 AddLine(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2, int16 x2Anchor,
        float y2, int16 y2Anchor, uint32 color, int32 mode);
    int32 AddFrame(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2, int16 x2Anchor,
        float y2, int16 y2Anchor, uint32 color, int32 mode);
    int32 AddFilledRect(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
        int16 x2Anchor, float y2, int16 y2Anchor, uint32 color, int32 mode);
    // The item owns a new RichText of the text, font and colour.
    int32 AddTextItem(float x, int16 xAnchor, float y, int16 yAnchor, uint32 color,
        const char* text, PFont* font, int32 mode);
    int32 AddGradient(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
        int16 x2Anchor, float y2, int16 y2Anchor, uint32 color0, uint32 color1, float p0x,
        int16 p0xAnchor, float p0y, int16 p0yAnchor, float p1x, int16 p1xAnchor, float p1y,
        int16 p1yAnchor, int32 mode);
    // copy: the item owns a copy of the bitmap and its pixels; otherwise the caller's bitmap
    // must outlive the list.
    int32 AddBitmap(float x, int16 xAnchor, float y, int16 yAnchor, PBitmap* bitmap, bool copy,
        int32 mode);
    int32 AddBevelFrame(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
        int16 x2Anchor, float y2, int16 y2Anchor, uint32 top, uint32 right, uint32 bottom,
        uint32 left, int32 mode);
    int32 AddCornerPixels(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
        int16 x2Anchor, float y2, int16 y2Anchor, uint32 topLeft, uint32 topRight,
        uint32 bottomRight, uint32 bottomLeft, int32 mode);
    // A box with a vertical gradient and rounded top corners.
    int32 AddItem(float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2, int16 x2Anchor,
        float y2, int16 y2Anchor, uint32 topColor, uint32 bottomColor, float unused, int32 mode);

    int32 CountItems() const { return fCount; }
    const DrawItem& ItemAt(int32 index) const { return fItems[index]; }

    PRect Bounds() const { return fBounds; }
    void SetBounds(const PRect& bounds);
    void LayoutItems();
    PRect Draw(PBitmap* bitmap);

    // The n-th (from 0) item of the kind's object: the RichText of a text item, the PBitmap
    // of a bitmap item; null when there is none.
    void* FindItem(int32 kind, int32 n) const;
    // index < 0: every text item.
    void SetItemText(const char* text, int32 index);
    void SetItemFont(PFont* font, int32 index);
    void PreferredSize(float* width, float* height);

private:
    DrawItem* append(int32 kind, float x1, int16 x1Anchor, float y1, int16 y1Anchor, float x2,
        int16 x2Anchor, float y2, int16 y2Anchor, uint32 color, int32 mode);
    // The index of an item append just made, or -1 when it was refused.
    int32 added(const DrawItem* item) const;
    float resolveX(const DrawItem& item, float value, int16 anchor) const;
    float resolveY(const DrawItem& item, float value, int16 anchor) const;
    void layoutItem(DrawItem& item);
    void drawItem(PBitmap& bitmap, DrawItem& item);
    static RichText* textOf(const DrawItem& item);
    static PBitmap* bitmapOf(const DrawItem& item);

    int32 fCount = 0;
    // One slot more than is ever used.
    DrawItem fItems[kMaxItems + 1];
    PRect fBounds;
};
