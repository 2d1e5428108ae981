// Drag cursor pixels: three-quarter opacity, cut corners and the arrow at the hot spot.
#include <gtest/gtest.h>

#include "ui/platform/DragCursor.h"

namespace {

uint32 alphaOf(uint32 pixel)
{
    return pixel >> 24;
}

std::unique_ptr<PBitmap> filled(int32 width, int32 height, uint32 color)
{
    auto image = std::make_unique<PBitmap>(PRect(0, 0, float(width), float(height)), 4);
    PBitmap::FillRect(*image, image->Bounds(), 0, color);
    return image;
}

TEST(DragCursorTests, EveryPixelBecomesThreeQuartersOpaque)
{
    struct Case {
        uint32 in;
        uint32 out;
    };
    // The alpha is the high byte of (p >> 1) + (p >> 2) of the whole pixel; colours stay.
    const Case cases[] = {
        {0xFFFFFFFF, 0xBFFFFFFF},
        {0xFF000000, 0xBF000000},
        {0x80FFFFFF, 0x60FFFFFF},
        {0x00123456, 0x00123456},
        {0x01FFFFFF, 0x01FFFFFF}, // the lower bytes carry into the alpha
    };
    for (const Case& c : cases) {
        auto image = filled(4, 4, c.in);
        auto cursor = DragCursorPixels(*image, 0, 0, false, false);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetPixel(2, 2), c.out) << std::hex << c.in;
    }
}

TEST(DragCursorTests, CornersAreCutByADiscOfRadiusThree)
{
    auto image = filled(20, 12, 0xFFFFFFFF);
    auto cursor = DragCursorPixels(*image, 0, 0, false, true);
    ASSERT_NE(cursor, nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 11}, {19, 11}})
        EXPECT_EQ(alphaOf(cursor->GetPixel(x, y)), 0u) << x << "," << y;
    // Partly covered rim pixels, fully covered ones inside the disc and the untouched middle.
    const uint32 rim = alphaOf(cursor->GetPixel(0, 1));
    EXPECT_GT(rim, 0u);
    EXPECT_LT(rim, 191u);
    EXPECT_EQ(alphaOf(cursor->GetPixel(1, 1)), 191u);
    EXPECT_EQ(alphaOf(cursor->GetPixel(18, 10)), 191u);
    EXPECT_EQ(alphaOf(cursor->GetPixel(3, 0)), 191u);
    EXPECT_EQ(alphaOf(cursor->GetPixel(10, 6)), 191u);
    // Without corners the corner pixels keep their alpha.
    auto square = DragCursorPixels(*image, 0, 0, false, false);
    EXPECT_EQ(alphaOf(square->GetPixel(0, 0)), 191u);
}

TEST(DragCursorTests, ArrowIsBlendedWithItsTipAtTheHotSpot)
{
    auto image = filled(40, 40, 0x00000000);
    auto cursor = DragCursorPixels(*image, 5, 7, true, false);
    ASSERT_NE(cursor, nullptr);
    const PBitmap& arrow = DragArrowImage();
    EXPECT_EQ(arrow.Width(), 17);
    EXPECT_EQ(arrow.Height(), 23);
    // The black tip and white inside, as the blend rounds them.
    EXPECT_GE(alphaOf(cursor->GetPixel(5, 7)), 0xFEu);
    EXPECT_EQ(cursor->GetPixel(5, 7) & 0xFFFFFF, 0u);
    EXPECT_GE(alphaOf(cursor->GetPixel(6, 9)), 0xFEu);
    EXPECT_GE(cursor->GetPixel(6, 9) & 0xFF, 0xFEu);
    EXPECT_EQ(alphaOf(cursor->GetPixel(4, 7)), 0u);  // left of the tip
    EXPECT_EQ(alphaOf(cursor->GetPixel(20, 8)), 0u); // right of the arrow
}

TEST(DragCursorTests, EmptyImageGivesNoCursor)
{
    PBitmap empty;
    EXPECT_EQ(DragCursorPixels(empty, 0, 0, true, true), nullptr);
    EXPECT_EQ(CreateCursorFromBitmap(nullptr, empty, 0, 0, true, true), 0u);
}

} // namespace
