// DrawList: anchored coordinates, item rectangles, the painters each kind calls, the
// 31-item limit, copies and the preferred size; the rounded-top gradient painter.
#include <gtest/gtest.h>

#include <cmath>

#include "RichTextTestSupport.h"
#include "draw/DrawList.h"

namespace {

// Builds lists of draw items, gives them bounds and checks the resolved rectangles or the pixels
// that Draw leaves on a canvas. Each Add call takes its coordinates as pairs of offset and anchor,
// x before y, and returns the item's index. SetBounds turns the pairs into pixel positions, so it
// has to come after the Add calls and before Draw. The last two tests skip the list and call the
// rounded-top gradient painter on a canvas directly.
constexpr uint32 kRed = 0xFFFF0000;
constexpr uint32 kHalfRed = 0x80FF0000;

TEST(DrawListTest, AnchorsResolveAgainstBoundsItemsAndSelf)
{
    DrawList list(PRect(0, 0, -1, -1));
    // 0: spans the bounds from left to right, 2 pixels in from top and bottom.
    list.AddFilledRect(0, ANCHOR_START, 2, ANCHOR_START, 0, ANCHOR_END, -2, ANCHOR_END, kRed, 0);
    // 1: from item 0's left + 5 to the centre of the bounds.
    list.AddFilledRect(5, MakeAnchor(0, 1), 0, ANCHOR_START, 0, ANCHOR_CENTER, 0, ANCHOR_END,
        kRed, 0);
    // 2: half way along the bounds (0xC032), 10 wide measured from its own left.
    list.AddFilledRect(0, int16(0xC032), 0, ANCHOR_START, 10, MakeAnchor(0, 127), 4,
        MakeAnchor(0, 127), kRed, 0);
    // 3: x1 anchored to its own end: the right edge is resolved first.
    list.AddFilledRect(-8, MakeAnchor(2, 127), 0, ANCHOR_START, -3, ANCHOR_END, 1, ANCHOR_START,
        kRed, 0);
    // The anchors are resolved here and not when the items are added. The list starts with the
    // rectangle (0, 0, -1, -1), so this call is a real change of bounds, which the resolving
    // depends on.
    list.SetBounds(PRect(10, 20, 111, 60));

    // Worked out for bounds of 10 to 111 across: item 1 starts at 10 + 5 = 15 and ends at the
    // centre, 60.5 floored to 60. Item 2 starts at 10 + 50.5, also floored to 60, and ends 10
    // further on at 70. Item 3 ends at 111 - 3 = 108 and starts 8 before that, at 100.
    const struct {
        float left, top, right, bottom;
    } expected[] = {
        {10, 22, 111, 58},
        {15, 20, std::floor((10 + 111) * 0.5f), 60},
        {std::floor(10 + 0.5f * 101), 20, std::floor(10 + 0.5f * 101) + 10, 24},
        {100, 20, 108, 21},
    };
    ASSERT_EQ(list.CountItems(), 4);
    for (int32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DrawItem& item = list.ItemAt(i);
        EXPECT_FLOAT_EQ(item.left, expected[i].left);
        EXPECT_FLOAT_EQ(item.top, expected[i].top);
        EXPECT_FLOAT_EQ(item.right, expected[i].right);
        EXPECT_FLOAT_EQ(item.bottom, expected[i].bottom);
    }
}

TEST(DrawListTest, CentredTextItemsAreCentredOnTheirAnchor)
{
    FontHandle font = HeldFont("system", 0, 12);
    DrawList list(PRect(0, 0, -1, -1));
    ASSERT_EQ(list.AddTextItem(0, ANCHOR_CENTER, 0, ANCHOR_CENTER, 0xFF000000, "Centred",
                  font.get(), 1),
        0);
    list.SetBounds(PRect(0, 0, 201, 40));
    // The cast relies on the kind passed in, so the two have to be changed together.
    auto* text = static_cast<RichText*>(list.FindItem(DRAW_ITEM_TEXT, 0));
    ASSERT_NE(text, nullptr);
    int32 width = 0;
    int32 height = 0;
    text->Size(&width, &height);
    const DrawItem& item = list.ItemAt(0);
    // The text's measured size decides the rectangle, so the expectation is computed from Size and
    // not written as a number that would change with the font. The centre of 201 pixels is 100.5,
    // floored to 100, and half the size, floored as well, is taken off to keep the item on whole
    // pixels.
    EXPECT_FLOAT_EQ(item.left, 100 - std::floor(float(width) * 0.5f));
    EXPECT_FLOAT_EQ(item.top, 20 - std::floor(float(height) * 0.5f));
    EXPECT_FLOAT_EQ(item.right, item.left + float(width));
}

TEST(DrawListTest, FramesPaintTheirBorderPixels)
{
    // A 10 x 10 outline has 4 x 10 - 4 = 36 pixels, and without its four corners 32. Half red over
    // black gives 0x7F after one coat and 0xBF after two, so the red value tells how often a pixel
    // was painted.
    const struct {
        bool bevel;
        int32 painted;
        uint32 cornerRed;
        uint32 edgeRed;
    } cases[] = {
        {false, 36, 0xBF, 0x7F}, // corners painted twice: more red in blend mode
        {true, 32, 0x00, 0x7F},  // corners untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bevel);
        DrawList list(PRect(0, 0, -1, -1));
        if (c.bevel)
            list.AddBevelFrame(0, 0, 0, 0, 10, 0, 10, 0, kHalfRed, kHalfRed, kHalfRed, kHalfRed, 1);
        else
            list.AddFrame(0, 0, 0, 0, 10, 0, 10, 0, kHalfRed, 1);
        list.SetBounds(PRect(0, 0, 20, 20));
        auto canvas = Canvas(20, 20);
        // The canvas needs an opaque black ground, because the count below takes every pixel that
        // differs from it as painted.
        PBitmap::FillRect(*canvas, canvas->Bounds(), 0, 0xFF000000);
        list.Draw(canvas.get());
        int32 painted = 0;
        for (int32 y = 0; y < 20; ++y)
            for (int32 x = 0; x < 20; ++x)
                painted += canvas->GetPixel(x, y) != 0xFF000000 ? 1 : 0;
        EXPECT_EQ(painted, c.painted);
        // The frame ends at 10 and the end is exclusive, so its last column and row are 9.
        for (const PPoint corner : {PPoint(0, 0), PPoint(9, 0), PPoint(0, 9), PPoint(9, 9)})
            EXPECT_EQ((canvas->GetPixel(int32(corner.x), int32(corner.y)) >> 16) & 0xFF, c.cornerRed);
        EXPECT_EQ((canvas->GetPixel(5, 0) >> 16) & 0xFF, c.edgeRed);
        EXPECT_EQ((canvas->GetPixel(9, 5) >> 16) & 0xFF, c.edgeRed);
    }
}

TEST(DrawListTest, KindsCallTheirPainters)
{
    FontHandle font = HeldFont("system", 0, 12);
    PBitmap swatch(PRect(0, 0, 3, 3), 4);
    PBitmap::FillRect(swatch, swatch.Bounds(), 0, 0xFF0000FF);
    DrawList list(PRect(0, 0, -1, -1));
    // Each item gets its own area of the canvas, so that none can cover up a painter that was not
    // called.
    list.AddPoint(1, 0, 1, 0, kRed, 0);
    list.AddHLine(0, 0, 3, 0, 10, 0, kRed, 0);
    list.AddVLine(12, 0, 0, 0, 8, 0, kRed, 0);
    list.AddCornerPixels(20, 0, 0, 0, 30, 0, 10, 0, 0xFF000001, 0xFF000002, 0xFF000003,
        0xFF000004, 0);
    list.AddBitmap(40, 0, 0, 0, &swatch, true, 0);
    // The two points of the gradient are anchored to the item itself, the first to its own top and
    // the second to its own bottom, so the ramp follows the item wherever its rectangle ends up.
    list.AddGradient(0, 0, 20, 0, 10, 0, 30, 0, 0xFF000000, 0xFFFFFFFF, 0, 0, 0, MakeAnchor(0, 127),
        0, 0, 0, MakeAnchor(2, 127), 0);
    list.SetBounds(PRect(0, 0, 60, 40));
    auto canvas = Canvas(60, 40);
    list.Draw(canvas.get());
    EXPECT_EQ(canvas->GetPixel(1, 1), kRed);
    EXPECT_EQ(canvas->GetPixel(0, 1), 0u);
    EXPECT_EQ(canvas->GetPixel(9, 3), kRed);
    // Pixel 9 is red and pixel 10 is empty: lines stop before their end coordinate.
    EXPECT_EQ(canvas->GetPixel(10, 3), 0u);
    EXPECT_EQ(canvas->GetPixel(12, 7), kRed);
    EXPECT_EQ(canvas->GetPixel(12, 8), 0u);
    EXPECT_EQ(canvas->GetPixel(20, 0), 0xFF000001u);
    EXPECT_EQ(canvas->GetPixel(29, 0), 0xFF000002u);
    EXPECT_EQ(canvas->GetPixel(29, 9), 0xFF000003u);
    EXPECT_EQ(canvas->GetPixel(20, 9), 0xFF000004u);
    // The corner item writes its four pixels and leaves the middle of its rectangle empty.
    EXPECT_EQ(canvas->GetPixel(25, 5), 0u);
    EXPECT_EQ(canvas->GetPixel(42, 2), 0xFF0000FFu);
    // The gradient runs down from its top (p0) to its bottom (p1).
    EXPECT_LT(canvas->GetPixel(5, 21) & 0xFF, canvas->GetPixel(5, 28) & 0xFF);
    // The copy stays with the list when the caller's bitmap changes.
    PBitmap::FillRect(swatch, swatch.Bounds(), 0, 0xFF00FF00);
    // The swatch is now green, so a list that kept only the caller's pointer would paint green
    // here.
    list.Draw(canvas.get());
    EXPECT_EQ(canvas->GetPixel(42, 2), 0xFF0000FFu);
}

TEST(DrawListTest, TheThirtySecondItemIsRefused)
{
    DrawList list(PRect(0, 0, 10, 10));
    for (int32 i = 0; i < DrawList::kMaxItems; ++i)
        ASSERT_EQ(list.AddPoint(float(i), 0, 0, 0, kRed, 0), i);
    // The indices 0 to 30 are used up, so a further item gets -1 whatever its kind. The text and
    // the bitmap are tried too, since they bring an object along, and the refused text must not
    // turn up in FindItem.
    EXPECT_EQ(list.AddPoint(0, 0, 0, 0, kRed, 0), -1);
    FontHandle font = HeldFont("system", 0, 12);
    EXPECT_EQ(list.AddTextItem(0, 0, 0, 0, kRed, "no room", font.get(), 0), -1);
    PBitmap swatch(PRect(0, 0, 2, 2), 4);
    EXPECT_EQ(list.AddBitmap(0, 0, 0, 0, &swatch, true, 0), -1);
    EXPECT_EQ(list.CountItems(), DrawList::kMaxItems);
    EXPECT_EQ(list.FindItem(DRAW_ITEM_TEXT, 0), nullptr);
}

TEST(DrawListTest, ItemsAddedAfterTheBoundsWaitForTheNextChange)
{
    DrawList list(PRect(0, 0, 10, 10));
    list.SetBounds(PRect(0, 0, 20, 20));
    list.AddFilledRect(2, 0, 2, 0, 0, ANCHOR_END, 0, ANCHOR_END, kRed, 0);
    EXPECT_FLOAT_EQ(list.ItemAt(0).right, 0);
    // Setting equal bounds again is no change, so the new item keeps its unresolved right edge of
    // 0. Only the step from 20 to 30 lays it out. Code that adds items late has to reckon with
    // this.
    list.SetBounds(PRect(0, 0, 20, 20));
    EXPECT_FLOAT_EQ(list.ItemAt(0).right, 0);
    list.SetBounds(PRect(0, 0, 30, 20));
    EXPECT_FLOAT_EQ(list.ItemAt(0).right, 30);
}

TEST(DrawListTest, CopiesOwnTheirTextsAndBitmaps)
{
    FontHandle font = HeldFont("system", 0, 12);
    PBitmap swatch(PRect(0, 0, 2, 2), 4);
    auto original = std::make_unique<DrawList>(PRect(0, 0, 50, 20));
    original->AddTextItem(0, 0, 0, 0, 0xFF000000, "label", font.get(), 1);
    original->AddBitmap(0, 0, 0, 0, &swatch, true, 0);
    DrawList copy(*original);
    auto* text = static_cast<RichText*>(copy.FindItem(DRAW_ITEM_TEXT, 0));
    auto* bitmap = static_cast<PBitmap*>(copy.FindItem(DRAW_ITEM_BITMAP, 0));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_NE(text, original->FindItem(DRAW_ITEM_TEXT, 0));
    EXPECT_NE(bitmap, original->FindItem(DRAW_ITEM_BITMAP, 0));
    // The original goes first, so the copy's text and bitmap are read after their sources are
    // destroyed. Sharing either one would leave a dangling pointer here.
    original.reset();
    EXPECT_STREQ(text->Text(), "label");
    EXPECT_EQ(bitmap->Width(), 2);
    // The text object is changed in place: the pointer fetched earlier stays valid and shows the
    // new string.
    copy.SetItemText("relabelled", -1);
    EXPECT_STREQ(text->Text(), "relabelled");
    EXPECT_EQ(copy.FindItem(DRAW_ITEM_FRAME, 0), nullptr);
}

TEST(DrawListTest, PreferredSizeSpansAllItems)
{
    DrawList list(PRect(0, 0, 100, 100));
    list.AddFilledRect(5, 0, 10, 0, 25, 0, 30, 0, kRed, 0);
    list.AddFrame(15, 0, 2, 0, 45, 0, 12, 0, kRed, 0);
    list.SetBounds(PRect(0, 0, 200, 200));
    float width = 0;
    float height = 0;
    list.PreferredSize(&width, &height);
    // The size is the extent of the items together and does not count from the origin: 5 to 45
    // across is 40, and 2 to 30 down is 28. The bounds have no part in it and come out unchanged.
    EXPECT_FLOAT_EQ(width, 40);
    EXPECT_FLOAT_EQ(height, 28);
    EXPECT_EQ(list.Bounds(), PRect(0, 0, 200, 200));
}

TEST(RoundedTopGradientTest, RoundsTheTopCornersAndRunsTheColours)
{
    auto canvas = Canvas(20, 10);
    canvas->FillRoundedTopGradient(0, 0, 20, 8, 0xFF000000, 0xFF8040F0, 0);
    // Row 0, outermost pixel first: alpha 0, 40, 178, 255 on both sides.
    const uint32 alphas[4] = {0, 40, 178, 255};
    for (int32 k = 0; k < 4; ++k) {
        EXPECT_EQ(canvas->GetPixel(k, 0) >> 24, alphas[k]);
        EXPECT_EQ(canvas->GetPixel(19 - k, 0) >> 24, alphas[k]);
    }
    EXPECT_EQ(canvas->GetPixel(3, 3) >> 24, 255u);
    EXPECT_EQ(canvas->GetPixel(0, 3) >> 24, 242u);
    // The rounding ends after row 3. From row 4 down the edge pixel equals one in the middle, so
    // the sides are straight.
    EXPECT_EQ(canvas->GetPixel(0, 4), canvas->GetPixel(10, 4));
    // 16.16 steps: row 4 of 8 is half way.
    EXPECT_EQ(canvas->GetPixel(10, 4), 0xFF402078u);
    EXPECT_EQ(canvas->GetPixel(10, 8), 0u);

    // A height of 1 paints just row 0, while zero and negative heights paint nothing. Row 1 is
    // checked each time to catch a row too many.
    const struct {
        float height;
        int32 rows;
    } heights[] = {{1, 1}, {0, 0}, {-3, 0}};
    for (const auto& h : heights) {
        auto box = Canvas(12, 4);
        box->FillRoundedTopGradient(0, 0, 12, h.height, 0xFFFFFFFF, 0xFFFFFFFF, 0);
        EXPECT_EQ(CountInkedPixels(*box) > 0, h.rows > 0);
        EXPECT_EQ(box->GetPixel(6, 1), 0u);
    }
}

TEST(RoundedTopGradientTest, WritesNoCornerOutsideTheClip)
{
    auto canvas = Canvas(20, 6);
    // The left edge of the clip runs through the rounded corner, whose row 0 has partly covered
    // pixels at columns 1 and 2. Corner pixels therefore have to be clipped one by one, and not
    // just the full-width part of each row.
    canvas->clip = PRect(2, 0, 18, 6);
    canvas->FillRoundedTopGradient(0, 0, 20, 6, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    for (int32 y = 0; y < 6; ++y) {
        EXPECT_EQ(canvas->GetPixel(0, y), 0u);
        EXPECT_EQ(canvas->GetPixel(1, y), 0u);
        EXPECT_EQ(canvas->GetPixel(19, y), 0u);
    }
}

} // namespace
