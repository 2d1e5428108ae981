// Discs in each fill mode against one golden coverage table, rings, corner discs and
// shaded balls.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "draw/PBitmap.h"
#include "tests/draw/BitmapFixtures.h"

namespace {

// Rim coverage of a disc of radius 2 centred at (3, 3) over its 6 x 6 box; -1 outside.
const int kCoverage[6][6] = {
    {-1, -1, -1, -1, -1, -1},    {-1, 96, 234, 234, 96, -1},  {-1, 234, 255, 255, 234, -1},
    {-1, 234, 255, 255, 234, -1}, {-1, 96, 234, 234, 96, -1}, {-1, -1, -1, -1, -1, -1},
};

TEST(Discs, FilledDiscInEachMode)
{
    struct Case {
        int32 mode;
        uint32 (*expected)(int coverage); // coverage -1: outside
    };
    const Case cases[] = {
        // Store: the colour's red, green and blue with the coverage as alpha; outside 0.
        {0, [](int c) { return c < 0 ? 0u : uint32(c) << 24 | 0xFF0000; }},
        // Blend by the colour's alpha (128), scaled by the rim coverage; outside untouched.
        {1,
         [](int c) {
             if (c < 0)
                 return 0xFF00FF00u;
             uint32 w = c == 255 ? 128 : (128 * uint32(c)) >> 8;
             return 0xFF000000u | ((255 * w) >> 8) << 16 | (255 - ((255 * w + 255) >> 8)) << 8;
         }},
        // Set alpha: the coverage; around the disc alpha 0.
        {2, [](int c) { return uint32(c < 0 ? 0 : c) << 24 | 0x00FF00; }},
        // Multiply alpha: coverage x 255 / 256 over opaque pixels.
        {3, [](int c) { return uint32(c < 0 ? 0 : (c * 255) >> 8) << 24 | 0x00FF00; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PBitmap bitmap(PRect(0, 0, 6, 6), 4);
        fillAll(bitmap, 0xFF00FF00);
        PBitmap::FillDisc(bitmap, true, 3, 3, 2, -1, 0x80FF0000, c.mode, 0, 0, 0, 0, 0, false);
        for (int32 row = 0; row < 6; ++row)
            for (int32 column = 0; column < 6; ++column)
                EXPECT_EQ(bitmap.GetPixel(column, row), c.expected(kCoverage[row][column]))
                    << column << "," << row;
    }
}

TEST(Discs, RadiusThreeAlphaMask)
{
    PBitmap bitmap(PRect(0, 0, 8, 8), 4);
    fillAll(bitmap, 0xFF336699);
    PBitmap::FillDisc(bitmap, true, 4, 4, 3, -1, 0xFFFFFFFF, 3, 0, 0, 0, 0, 0, false);
    for (int32 row = 0; row < 8; ++row)
        for (int32 column = 0; column < 8; ++column) {
            uint32 pixel = bitmap.GetPixel(column, row);
            EXPECT_EQ(pixel & 0xFFFFFF, 0x336699u); // colour bytes kept
            float d = std::hypot(float(column) + 0.5f - 4, float(row) + 0.5f - 4);
            if (d <= 2.5f) {
                EXPECT_EQ(pixel >> 24, 254u);
            } else if (d > 3.5f) {
                EXPECT_EQ(pixel >> 24, 0u);
            }
        }
}

TEST(Discs, Rings)
{
    // Ring width 0.6: the hole holds the four centre pixels (d 0.71 < 0.9).
    for (bool clearHole : {false, true}) {
        SCOPED_TRACE(clearHole);
        PBitmap bitmap(PRect(0, 0, 6, 6), 4);
        fillAll(bitmap, 0xFF00FF00);
        PBitmap::FillDisc(bitmap, true, 3, 3, 2, 0.6f, 0xFFFF0000, 0, 0, 0, 0, 0, 0, clearHole);
        EXPECT_EQ(bitmap.GetPixel(2, 2), clearHole ? 0u : 0xFF00FF00u);
        EXPECT_EQ(bitmap.GetPixel(2, 1), 0xEAFF0000u); // d 1.58: 255 - 20, times 255 / 256
        EXPECT_EQ(bitmap.GetPixel(1, 1), 0x60FF0000u); // d 2.12: 255 - 158 = 97
        EXPECT_EQ(bitmap.GetPixel(0, 0), 0u);          // outside is stored as 0
    }

    // Ring width 1: the centre pixels are its inner edge; stored mode blends them.
    PBitmap edge(PRect(0, 0, 6, 6), 4);
    fillAll(edge, 0xFF000000);
    PBitmap::FillDisc(edge, true, 3, 3, 2, 1, 0xFFFF0000, 0, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(edge.GetPixel(2, 2), 0xFF340000u); // coverage 255 - 202 = 53

    // A ring in blend mode leaves the outside alone.
    PBitmap blended(PRect(0, 0, 6, 6), 4);
    fillAll(blended, 0xFF000000);
    PBitmap::FillDisc(blended, true, 3, 3, 2, 0.6f, 0xFFFF0000, 1, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(blended.GetPixel(0, 0), 0xFF000000u);

    // A gradient by x from blue-less black at 0 to blue at 6.
    PBitmap gradient(PRect(0, 0, 6, 6), 4);
    PBitmap::FillDisc(gradient, true, 3, 3, 2, 0.6f, 0, 0, 2, 0, 0xFF000000, 6, 0xFF0000FF,
                      false);
    EXPECT_EQ(gradient.GetPixel(1, 2), 0xEA00003Fu); // x 1.5: blue 63.75
    EXPECT_EQ(gradient.GetPixel(4, 2), 0xEA0000BFu); // x 4.5: blue 191.25
}

TEST(Discs, CornerDiscTakesTheCentreColumn)
{
    // Column 2 holds blues and column 3 reds that grow by row, the rest is black.
    auto panel = [] {
        auto bitmap = std::make_unique<PBitmap>(PRect(0, 0, 6, 6), 4);
        fillAll(*bitmap, 0xFF000000);
        for (int32 row = 0; row < 6; ++row) {
            bitmap->SetPixel(3, row, 0xFF000000 | uint32(row * 40) << 16);
            bitmap->SetPixel(2, row, 0xFF000000 | uint32(row * 40));
        }
        return bitmap;
    };
    auto left = panel();
    PBitmap::FillCornerDisc(*left, true, 3, 3, 2, 1);
    // Pixel (2, 2), fully covered: (0, 0, 80) blended toward its row's sample (80, 0, 0).
    EXPECT_EQ(left->GetPixel(2, 2), 0xFF4F0000u);
    // Pixel (1, 2), rim coverage 234: black toward (80, 0, 0).
    EXPECT_EQ(left->GetPixel(1, 2), 0xFF490000u);
    EXPECT_EQ(left->GetPixel(0, 0), 0xFF000000u);

    auto right = panel();
    PBitmap::FillCornerDisc(*right, true, 3, 3, 2, -1);
    // Sampled one column left: (80, 0, 0) toward (0, 0, 80).
    EXPECT_EQ(right->GetPixel(3, 2), 0xFF00004Fu);
}

TEST(Discs, ShadedBalls)
{
    PBitmap bitmap(PRect(0, 0, 8, 8), 4);
    fillAll(bitmap, 0xFF000000);
    DrawShadedDisc(bitmap, 3.5f, 3.5f, 0, 0xFFFFFFFF, false);
    // Radius 0: only the position at the centre, at alpha 128.
    for (int32 i = 0; i < 64; ++i)
        EXPECT_EQ(bitmap.GetPixel(i % 8, i / 8), i == 27 ? 0xFF7F7F7Fu : 0xFF000000u) << i;

    PBitmap shaded(PRect(0, 0, 8, 8), 4);
    fillAll(shaded, 0xFF000000);
    DrawShadedDisc(shaded, 3.5f, 3.5f, 0, 0xFF000000, true);
    EXPECT_EQ(shaded.GetPixel(3, 3), 0xFF7C7C7Cu); // black lit to 249, then alpha 128

    PBitmap ball(PRect(0, 0, 12, 12), 4);
    fillAll(ball, 0xFF000000);
    DrawShadedDisc(ball, 6, 6, 4, 0xFF808080, true);
    // Lighter toward the top-left highlight, darker at the far rim.
    uint32 lit = ball.GetPixel(4, 4) & 0xFF, middle = ball.GetPixel(6, 6) & 0xFF;
    uint32 far = ball.GetPixel(8, 8) & 0xFF;
    EXPECT_GT(lit, middle);
    EXPECT_GT(middle, far);
}

} // namespace
