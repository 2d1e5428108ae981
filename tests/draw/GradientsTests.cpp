// Linear, angular, span, alpha and OKLCH gradients.
#include <cmath>

#include <gtest/gtest.h>

#include "draw/PBitmap.h"
#include "tests/draw/BitmapFixtures.h"
#include "tests/core/RectExpectations.h"

namespace {

constexpr uint32 kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

uint32 grey(uint32 level)
{
    return 0xFF000000 | level * 0x010101;
}

TEST(Gradients, VerticalRampsBothWays)
{
    PBitmap bitmap(PRect(0, 0, 2, 30), 4);
    PRect covered = PBitmap::FillGradient(bitmap, PRect(0, 0, 2, 30), PPoint(0, 10), kBlack,
                                          PPoint(0, 20), kWhite);
    expectEdges(covered, 0, 0, 2, 30);
    for (int32 row = 0; row < 30; ++row) {
        uint32 expected = row < 10 ? kBlack : row >= 20 ? kWhite : grey(uint32(row - 10) * 51 / 2);
        EXPECT_EQ(bitmap.GetPixel(1, row), expected) << row;
    }

    PBitmap::FillGradient(bitmap, PRect(0, 0, 2, 30), PPoint(0, 20), kBlack, PPoint(0, 10),
                          kWhite);
    for (int32 row = 0; row < 30; ++row) {
        // 255 - 25.5 steps, in 16.16: 255 x 65536 - k x 1671168, shifted down.
        uint32 ramp = uint32((255 * 65536 - (row - 10) * 1671168) >> 16);
        uint32 expected = row < 10 ? kWhite : row >= 20 ? kBlack : grey(ramp);
        EXPECT_EQ(bitmap.GetPixel(0, row), expected) << row;
    }
}

TEST(Gradients, VerticalClippedAndDegenerate)
{
    // Only the visible rows are painted, and the ramp continues where it is cut.
    PBitmap bitmap(PRect(0, 0, 1, 30), 4);
    bitmap.clip = PRect(0, 13, 1, 16);
    PBitmap::FillGradient(bitmap, PRect(0, 0, 1, 30), PPoint(0, 10), kBlack, PPoint(0, 20),
                          kWhite);
    for (int32 row = 0; row < 30; ++row)
        EXPECT_EQ(bitmap.GetPixel(0, row),
                  row >= 13 && row < 16 ? grey(uint32(row - 10) * 51 / 2) : 0u);

    // A ramp entirely below the rectangle paints the start colour inside it only.
    PBitmap strip(PRect(0, 0, 1, 10), 4);
    PBitmap::FillGradient(strip, PRect(0, 2, 1, 5), PPoint(0, 40), kWhite, PPoint(0, 50),
                          kBlack);
    for (int32 row = 0; row < 10; ++row)
        EXPECT_EQ(strip.GetPixel(0, row), row >= 2 && row < 5 ? kWhite : 0u);
    // A ramp entirely above it paints the end colour inside it only.
    PBitmap::FillGradient(strip, PRect(0, 6, 1, 8), PPoint(0, -20), kWhite, PPoint(0, -10),
                          kBlack);
    for (int32 row = 5; row < 10; ++row)
        EXPECT_EQ(strip.GetPixel(0, row), row >= 6 && row < 8 ? kBlack : 0u);

    // Equal points: vertical with a ramp of one row.
    PBitmap same(PRect(0, 0, 1, 8), 4);
    PBitmap::FillGradient(same, PRect(0, 0, 1, 8), PPoint(0, 5), kBlack, PPoint(0, 5), kWhite);
    for (int32 row = 0; row < 8; ++row)
        EXPECT_EQ(same.GetPixel(0, row), row <= 5 ? kBlack : kWhite);
}

TEST(Gradients, HorizontalAndTranslucent)
{
    PBitmap bitmap(PRect(0, 0, 8, 1), 4);
    fillAll(bitmap, 0xFF0000FF);
    PBitmap::FillGradient(bitmap, PRect(0, 0, 8, 1), PPoint(2, 3), 0x80000000, PPoint(6, 3),
                          0x80FFFFFF);
    // c0's alpha below 255: every strip blends; alpha moves toward 255 (already there).
    const uint32 expected[] = {0xFF00007F, 0xFF00007F, 0xFF00007F, 0xFF1F1F9F,
                               0xFF3F3FBF, 0xFF5F5FDF, 0xFF7F7FFF, 0xFF7F7FFF};
    for (int32 column = 0; column < 8; ++column)
        EXPECT_EQ(bitmap.GetPixel(column, 0), expected[column]) << column;
}

TEST(Gradients, Diagonal)
{
    PBitmap bitmap(PRect(0, 0, 4, 4), 4);
    PBitmap::FillGradient(bitmap, PRect(0, 0, 4, 4), PPoint(1, 1), kBlack, PPoint(3, 3), kWhite);
    EXPECT_EQ(bitmap.GetPixel(0, 0), kBlack);
    EXPECT_EQ(bitmap.GetPixel(3, 3), kWhite);
    // Pixel (1, 1) has its centre a quarter of the way: t = 0.25.
    EXPECT_EQ(bitmap.GetPixel(1, 1), grey(63));
    EXPECT_EQ(bitmap.GetPixel(2, 0), bitmap.GetPixel(0, 2));

    PBitmap translucent(PRect(0, 0, 4, 4), 4);
    fillAll(translucent, 0x40102030);
    PBitmap::FillGradient(translucent, PRect(0, 0, 4, 4), PPoint(0, 0), 0x80FF0000,
                          PPoint(4, 4), 0xFF0000FF);
    for (int32 i = 0; i < 16; ++i)
        EXPECT_EQ(translucent.GetPixel(i % 4, i / 4) >> 24, 0x40u);
    // t = 0.125 at the first pixel centre: (223, 0, 31) mixed in by c0's alpha.
    EXPECT_EQ(translucent.GetPixel(0, 0), 0x40771027u);
}

TEST(Gradients, AngularQuarter)
{
    PBitmap bitmap(PRect(0, 0, 10, 10), 4);
    const float pi = 3.14159265f;
    PRect region = bitmap.FillAngularGradient(true, 5, 5, pi / 2, 0, 0xFF000000, 0xFF00FF00,
                                              100, 0, 0, 0);
    expectEdges(region, 0, 0, 10, 10);
    for (int32 row = 0; row < 10; ++row)
        for (int32 column = 0; column < 10; ++column) {
            bool quarter = column >= 5 && row < 5;
            uint32 pixel = bitmap.GetPixel(column, row);
            if (!quarter) {
                EXPECT_EQ(pixel, 0xFF00FF00u) << column << "," << row;
                continue;
            }
            // Red grows with the distance from the arc's end, 100 per radian.
            float angle = std::atan2(float(row) + 0.5f - 5, float(column) + 0.5f - 5) + 2 * pi;
            float expected = 100 * (2 * pi - angle);
            EXPECT_NEAR(float((pixel >> 16) & 0xFF), expected, 1.01f) << column << "," << row;
            EXPECT_EQ(pixel & 0xFF00FFFF, 0xFF000000u);
        }

    // Without the limit the whole area is painted, clip rectangle or not.
    bitmap.clip = PRect(0, 0, 2, 2);
    bitmap.FillAngularGradient(false, 5, 5, 0, 0, 0, 0xFF0000FF, 0, 0, 0, 0);
    EXPECT_EQ(bitmap.GetPixel(9, 9), 0xFF0000FFu);
    bitmap.FillAngularGradient(true, 5, 5, 0, 0, 0, 0xFFFF0000, 0, 0, 0, 0);
    EXPECT_EQ(bitmap.GetPixel(9, 9), 0xFF0000FFu);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0xFFFF0000u);
}

TEST(Gradients, ColorAndAlphaSpans)
{
    PBitmap bitmap(PRect(0, 0, 6, 3), 4);
    bitmap.DrawColorSpan(0, 4, 0, 0x00000000, 0x00FF8040);
    const uint32 reds[] = {0, 63, 127, 191};
    for (int32 column = 0; column < 4; ++column)
        EXPECT_EQ(bitmap.GetPixel(column, 0) >> 16, 0xFF00u | reds[column]);
    EXPECT_EQ(bitmap.GetPixel(4, 0), 0u);

    bitmap.clip = PRect(2, 0, 6, 3); // clipped on the left: the ramp continues
    bitmap.DrawColorSpan(0, 4, 1, 0x00000000, 0x00FF8040);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0u);
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0xFF7F4020u);

    // Both ends in one whole pixel: no slope, no division by zero.
    bitmap.DrawColorSpan(3.2f, 3.8f, 2, 0xFF123456, 0xFF654321);
    EXPECT_EQ(bitmap.GetPixel(3, 2), 0xFF123456u);
    bitmap.DrawAlphaSpan(4.1f, 4.9f, 2, 0x00FF0000, 100, 200, 0);
    EXPECT_EQ(bitmap.GetPixel(4, 2), 0x64FF0000u);

    PBitmap alpha(PRect(0, 0, 4, 2), 4);
    fillAll(alpha, 0x80000000);
    PRect covered = PBitmap::FillAlphaGradient(alpha, PRect(0.4f, 0, 4.4f, 1), 0, 0x00FFFFFF, 0, 255);
    expectEdges(covered, 0, 0, 4, 1);
    const uint32 stored[] = {0x00FFFFFF, 0x3FFFFFFF, 0x7FFFFFFF, 0xBFFFFFFF};
    for (int32 column = 0; column < 4; ++column)
        EXPECT_EQ(alpha.GetPixel(column, 0), stored[column]);
    PBitmap::FillAlphaGradient(alpha, PRect(0, 1, 4, 2), 1, 0x00FFFFFF, 128, 128);
    EXPECT_EQ(alpha.GetPixel(2, 1), 0xFF7F7F7Fu); // blended as if opaque, alpha 255
}

TEST(Gradients, OKLCH)
{
    const ui_hcl_color start{0, 0.1f, 0.4f, 1}, end{200, 0.1f, 0.8f, 1};
    PBitmap bitmap(PRect(0, 0, 4, 3), 4);
    bitmap.clip = PRect(1, 0, 4, 3);
    PRect covered = PBitmap::FillHCLGradientH(bitmap, PRect(0, 0, 4, 3), start, end);
    expectEdges(covered, 1, 0, 4, 3);
    for (int32 column = 1; column < 4; ++column) {
        // The first visible pixel takes the start value.
        float n = float(column - 1);
        uint32 expected =
            HCLToColor(ui_hcl_color{50 * n, 0.1f, 0.4f + 0.1f * n, 1});
        for (int32 row = 0; row < 3; ++row)
            EXPECT_EQ(bitmap.GetPixel(column, row), expected);
    }
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0u);

    PBitmap vertical(PRect(0, 0, 2, 4), 4);
    PBitmap::FillHCLGradientV(vertical, PRect(0, 0, 2, 4), start, end);
    for (int32 row = 0; row < 4; ++row)
        EXPECT_EQ(vertical.GetPixel(1, row),
                  HCLToColor(ui_hcl_color{50 * float(row), 0.1f, 0.4f + 0.1f * float(row), 1}));

    EXPECT_FALSE(PBitmap::FillHCLGradientH(vertical, PRect(1, 0, 1, 4), start, end).IsValid());
}

} // namespace
