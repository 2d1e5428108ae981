// The panel painter, the colour box and the border, drawn into small bitmaps.
#include <gtest/gtest.h>

#include <memory>

#include "ui/widgets/DrawPanelFrame.h"
#include "ui/widgets/UIBorder.h"
#include "ui/widgets/UIColorBox.h"

namespace {

// The fill tells untouched pixels from painted ones. Tests that check alpha pass 0, so that no
// opaque background hides it.
std::unique_ptr<PBitmap> canvas(uint32 fill = 0xff000000)
{
    auto bitmap = std::make_unique<PBitmap>(PRect(0, 0, 40, 30), 4);
    PBitmap::FillRect(*bitmap, bitmap->Bounds(), 0, fill);
    return bitmap;
}

TEST(WidgetPainterTests, SquarePanelEdgeAndFace)
{
    struct EdgeCase {
        uint32 width;
        float visible;
    };
    // The visible edge follows the requested width but stops at 8 pixels, as the request for 12
    // shows.
    for (const EdgeCase c : {EdgeCase{1, 1}, EdgeCase{2, 2}, EdgeCase{5, 5}, EdgeCase{12, 8}}) {
        SCOPED_TRACE(c.width);
        auto bitmap = canvas();
        DrawPanelFrame(bitmap.get(), PRect(0, 0, 30, 20), c.width, 0xffff0000, 0, 0xff00ff00, 0,
            false, true, 3);
        // Checks both sides of the boundary. For width 5 the edge covers x 0 to 4 and the face
        // starts at 5; at the bottom, row 15 is still edge and row 14 is face.
        EXPECT_EQ(bitmap->PixelAt(PPoint(c.visible - 1, 10)), 0xffff0000u);
        EXPECT_EQ(bitmap->PixelAt(PPoint(c.visible, 10)), 0xff00ff00u);
        EXPECT_EQ(bitmap->PixelAt(PPoint(15, 20 - c.visible)), 0xffff0000u);
        EXPECT_EQ(bitmap->PixelAt(PPoint(15, 19 - c.visible)), 0xff00ff00u);
        // The right side of the rectangle is exclusive: x 29 is the last painted column, and 30
        // keeps the background.
        EXPECT_EQ(bitmap->PixelAt(PPoint(30, 10)), 0xff000000u);
    }
}

TEST(WidgetPainterTests, RadiusOneCornersShowAFaintFace)
{
    auto bitmap = canvas(0);
    DrawPanelFrame(bitmap.get(), PRect(0, 0, 30, 20), 1, 0xffff0000, 1, 0xff00ff00, 0, false,
        true, 3);
    // The corner holds the face colour at alpha 0x50 instead of the red edge, while its neighbour
    // at (1, 0) is fully red.
    EXPECT_EQ(bitmap->PixelAt(PPoint(0, 0)), 0x5000ff00u);
    EXPECT_EQ(bitmap->PixelAt(PPoint(29, 19)), 0x5000ff00u);
    EXPECT_EQ(bitmap->PixelAt(PPoint(1, 0)), 0xffff0000u);
}

TEST(WidgetPainterTests, GlassFaceDarkensWhenPressedOnlyWhenRounded)
{
    for (const int32 radius : {0, 4}) {
        SCOPED_TRACE(radius);
        auto normal = canvas();
        auto pressed = canvas();
        DrawPanelFrame(normal.get(), PRect(0, 0, 30, 20), 0, 0, radius, 0xff4080c0, 4, false,
            true, 3);
        // Differs from the call before only in the pressed argument, so a difference in the pixels
        // comes from that alone.
        DrawPanelFrame(pressed.get(), PRect(0, 0, 30, 20), 0, 0, radius, 0xff4080c0, 4, true,
            true, 3);
        const uint32 a = normal->PixelAt(PPoint(15, 5));
        const uint32 b = pressed->PixelAt(PPoint(15, 5));
        if (radius == 0)
            EXPECT_EQ(a, b);
        else
            EXPECT_GT(a & 0xff, b & 0xff);
    }
}

TEST(WidgetPainterTests, ColorBoxFills)
{
    {
        SCOPED_TRACE("colour 0 blended draws nothing");
        auto bitmap = canvas(0xff123456);
        UIColorBox box(0, 1);
        // Turned on with the checked pixel near the bottom right corner, so the test also shows
        // that no grip is painted there for colour 0.
        box.fSizeGrip = true;
        box.SetFrame(PRect(0, 0, 40, 30));
        box.Draw(*bitmap, bitmap->Bounds());
        EXPECT_EQ(bitmap->PixelAt(PPoint(38, 28)), 0xff123456u);
    }
    {
        SCOPED_TRACE("colour 0 copied writes transparent black");
        auto bitmap = canvas(0xff123456);
        UIColorBox box(0, 0);
        box.SetFrame(PRect(0, 0, 40, 30));
        box.Draw(*bitmap, bitmap->Bounds());
        EXPECT_EQ(bitmap->PixelAt(PPoint(5, 5)), 0u);
    }
    {
        SCOPED_TRACE("bottom line derived from pure blue");
        auto bitmap = canvas();
        UIColorBox box(0xff0000ff, 0);
        box.SetBottomLine(1);
        box.SetFrame(PRect(0, 0, 40, 30));
        box.Draw(*bitmap, bitmap->Bounds());
        EXPECT_EQ(bitmap->PixelAt(PPoint(5, 5)), 0xff0000ffu);
        // Row 29 is the last one of the 30 pixel high box. The line is a lighter blue: red rises
        // above the 0 of the fill while blue and alpha stay at 0xff.
        const uint32 line = bitmap->PixelAt(PPoint(5, 29));
        EXPECT_EQ(line >> 24, 0xffu);
        EXPECT_EQ(line & 0xff, 0xffu);
        EXPECT_GT((line >> 16) & 0xff, 0u);
    }
}

TEST(WidgetPainterTests, FourColourBorderPaintsEachOutlinePixelOnce)
{
    auto bitmap = canvas(0);
    // The colours share alpha 0x40 and differ in their low bits. A corner belongs to two sides; if
    // both painted it, blending twice would raise its alpha to about 0x70, and it would no longer
    // match the middle of a side.
    UIBorder border(1, 0x40000001, 0x40000002, 0x40000004, 0x40000008);
    border.SetFrame(PRect(0, 0, 10, 10));
    border.Draw(*bitmap, bitmap->Bounds());
    // Blending a quarter-alpha colour once over transparent black leaves alpha 0x40.
    EXPECT_EQ(bitmap->PixelAt(PPoint(0, 0)) >> 24, bitmap->PixelAt(PPoint(0, 5)) >> 24);
    EXPECT_EQ(bitmap->PixelAt(PPoint(9, 9)) >> 24, bitmap->PixelAt(PPoint(5, 9)) >> 24);
    EXPECT_EQ(bitmap->PixelAt(PPoint(5, 5)), 0u);
}

TEST(WidgetPainterTests, BorderLaysOutItsChildInside)
{
    UIBorder border(0xff000000, 2);
    auto* child = new UIElement(0, 10, 64000, 20, 64000, 1, 0);
    border.AddChild(child);
    border.LayoutAtSize(0, 0);
    float minW, minH;
    border.GetSizeLimits(&minW, nullptr, &minH, nullptr, nullptr, nullptr);
    // The child's minimum of 10 by 20 plus the 2 pixel border on both sides gives 14 by 24.
    EXPECT_EQ(minW, 14);
    EXPECT_EQ(minH, 24);
    border.LayoutAtSize(100, 50);
    EXPECT_EQ(child->Frame(), PRect(2, 2, 98, 48));
    UIBorder empty(0xff000000, 2);
    // Without a child there is nothing to lay out, and Layout reports false.
    EXPECT_FALSE(empty.Layout(10, 10));
}

TEST(WidgetPainterTests, SeparatorIsTwelvePixelsAcross)
{
    // The first argument picks the direction: 1 lies across, 2 stands upright. Offered 300 by 300,
    // the separator fills its length and keeps 12 pixels the other way.
    UIBorder horizontal(1, 10, 500);
    horizontal.LayoutAtSize(300, 300);
    EXPECT_EQ(horizontal.Frame().Height(), 12);
    EXPECT_EQ(horizontal.Frame().Width(), 300);
    UIBorder vertical(2, 10, 500);
    vertical.LayoutAtSize(300, 300);
    EXPECT_EQ(vertical.Frame().Width(), 12);
}

// A menu's column: entries of weight 0 with the separator between them. The separator
// keeps its 12 pixels, also once a layout pass has reset its size.
TEST(WidgetPainterTests, SeparatorKeepsItsHeightInAColumn)
{
    UIElement column(2, "menu", 0, 0);
    column.SetSpacing(0);
    auto* above = new UIElement(0, 10, 64000, 20, 20, 0, 0);
    auto* separator = new UIBorder(1, 1, 64000);
    auto* below = new UIElement(0, 10, 64000, 20, 20, 0, 0);
    column.AddChild(above);
    column.AddChild(separator);
    column.AddChild(below);
    for (int32 pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        // The height is exactly 20 + 12 + 20, so a separator of another height would move the
        // entry below away from 32.
        column.LayoutAtSize(200, 52);
        EXPECT_EQ(separator->Frame(), PRect(0, 20, 200, 32));
        EXPECT_EQ(below->Frame().top, 32);
        // Takes effect in the second pass, which must arrive at the same frames as the first.
        separator->ResetPreferredSize();
    }
}

} // namespace
