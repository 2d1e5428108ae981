// Solid fills in every mode, frames, the stipple pattern, the alpha fade and the checkerboard.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "draw/PBitmap.h"
#include "tests/draw/BitmapFixtures.h"
#include "tests/core/RectExpectations.h"

namespace {

// Compares the fill painters of PBitmap, pixel by pixel, with small tables, drawn patterns or a
// second bitmap. The tests share no state: each makes its bitmaps, gives them a known content
// where the old pixels matter, and reads the result with GetPixel. FillRect is checked first
// against fixed values and then serves as the reference for PBitmapSolidFills. Several tests also
// check the returned rectangle, which is the covered part on whole pixels.
TEST(Fills, ModesOnOnePixel)
{
    struct Case {
        int32 mode;
        uint32 color;
        uint32 before;
        uint32 after;
    };
    // Mode 0 stores the colour as it is. Mode 1 blends: 255 x 128 / 256 gives 0x7F, for the alpha
    // too when the pixel was empty. Mode 2 replaces the alpha alone. Mode 3 multiplies it, and
    // since the product is divided by 256, 255 x 255 gives 0xFE, so even a full alpha loses one
    // step. Modes 4 and -1 leave the pixel as it was.
    const Case cases[] = {
        {0, 0x80123456, 0xFF000000, 0x80123456},
        {1, 0x80FF0000, 0xFF000000, 0xFF7F0000},
        {1, 0x80FF0000, 0x00000000, 0x7F7F0000},
        {2, 0x40FFFFFF, 0xFF123456, 0x40123456},
        {3, 0xFF000000, 0xFF123456, 0xFE123456},
        {3, 0x00FFFFFF, 0xFF123456, 0x00123456},
        {4, 0xFFFFFFFF, 0xFF123456, 0xFF123456},
        {-1, 0xFFFFFFFF, 0xFF123456, 0xFF123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PBitmap bitmap(PRect(0, 0, 3, 3), 4);
        fillAll(bitmap, c.before);
        // The left edge 0.5 widens to 0 and the bottom edge 9 is cut to the bitmap's 3, so columns
        // 0 and 1 of rows 1 and 2 are covered.
        PRect covered = PBitmap::FillRect(bitmap, PRect(0.5f, 1, 2, 9), c.mode, c.color);
        expectEdges(covered, 0, 1, 2, 3); // also for modes that paint nothing
        for (int32 row = 0; row < 3; ++row)
            for (int32 column = 0; column < 3; ++column)
                EXPECT_EQ(bitmap.GetPixel(column, row),
                          row >= 1 && column < 2 ? c.after : c.before);
    }
}

// Inside the clip, on whole pixels or not: a rectangle covers every pixel it touches, and the
// covered part comes back on whole pixels.
TEST(Fills, RectanglesInsideTheClipCoverEveryPixelTheyTouch)
{
    struct Case {
        PRect rect;
        std::vector<std::string> expected;
    };
    // Edges move outward only: in the third case 1 to 2.5 becomes columns 1 and 2, and 0.5 to 2.25
    // becomes rows 0 to 2.
    const std::vector<Case> cases = {
        {PRect(1, 1, 3, 2), {"......", ".##...", "......", "......"}},
        {PRect(1.5f, 1, 3, 2), {"......", ".##...", "......", "......"}},
        {PRect(1, 0.5f, 2.5f, 2.25f), {".##...", ".##...", ".##...", "......"}},
        {PRect(4, 3, 6, 4), {"......", "......", "......", "....##"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                        << c.rect.bottom);
        PBitmap bitmap(PRect(0, 0, 6, 4), 4);
        fillAll(bitmap, 0xFF000000);
        const PRect covered = PBitmap::FillRect(bitmap, c.rect, 0, 0xFF00FF00);
        expectEdges(covered, std::floor(c.rect.left), std::floor(c.rect.top), std::ceil(c.rect.right),
            std::ceil(c.rect.bottom));
        for (int32 row = 0; row < 4; ++row) {
            for (int32 column = 0; column < 6; ++column) {
                EXPECT_EQ(bitmap.GetPixel(column, row),
                    c.expected[size_t(row)][size_t(column)] == '#' ? 0xFF00FF00u : 0xFF000000u)
                    << column << "," << row;
            }
        }
    }
}

// A run of fills made through one PBitmapSolidFills leaves the pixels FillRect leaves:
// bitmaps with whole and fractional origins and clips, rectangles inside, across and
// outside them, on whole pixels and between.
TEST(Fills, SolidFillsGiveFillRectsPixels)
{
    struct Case {
        PRect bounds;
        PRect clip;
    };
    // The origins matter because a pixel's column is counted from the bitmap's own left edge,
    // which may be negative or fractional. The last clip has no width, so nothing may be painted
    // there.
    const Case cases[] = {
        {PRect(0, 0, 20, 12), PRect(0, 0, 20, 12)},
        {PRect(0, 0, 20, 12), PRect(3, 2, 15, 9)},
        {PRect(-5, 7, 15, 19), PRect(-2, 8, 30, 18)},
        {PRect(0.5f, 0, 20.5f, 12), PRect(0, 0, 30, 12)},
        {PRect(0, 0, 20, 12), PRect(2.5f, 1, 14.25f, 9.5f)},
        {PRect(0, 0, 20, 12), PRect(5, 5, 5, 9)},
    };
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    const auto coordinate = [&](float low, float high) {
        const float value = std::uniform_real_distribution<float>(low, high)(random);
        // About one coordinate in three keeps its fraction and the others are floored, which mixes
        // whole-pixel and in-between rectangles.
        return random() % 3 == 0 ? value : std::floor(value);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bounds.left << "," << c.clip.left << "," << c.clip.right);
        PBitmap expected(c.bounds, 4);
        PBitmap ours(c.bounds, 4);
        expected.clip = c.clip;
        ours.clip = c.clip;
        // Both bitmaps start with the same content, so a pixel that only one of the two painters
        // touches shows up as a difference.
        fillNumbered(expected);
        fillNumbered(ours);
        PBitmapSolidFills fills(ours);
        for (int32 i = 0; i < 400; ++i) {
            const float left = coordinate(c.bounds.left - 4, c.bounds.right + 2);
            const float top = coordinate(c.bounds.top - 4, c.bounds.bottom + 2);
            // Widths and heights start at -1, so empty and inverted rectangles occur among the 400
            // as well.
            const PRect rect(left, top, left + coordinate(-1, 6), top + coordinate(-1, 4));
            // The low bytes hold the number of the fill and the alpha runs from 1 to 255, so no
            // two fills share a colour. Fill 300 has the colour 0x2E00012C. A wrong pixel thus
            // tells which fill reached it last.
            const uint32 color = 0x01000000u * uint32(i % 255 + 1) | uint32(i);
            PBitmap::FillRect(expected, rect, 0, color);
            fills.Fill(rect, color);
        }
        for (int32 row = 0; row < expected.height; ++row)
            for (int32 column = 0; column < expected.width; ++column)
                ASSERT_EQ(ours.GetPixel(column, row), expected.GetPixel(column, row)) << column << "," << row;
    }
}

TEST(Fills, FrameRect)
{
    PBitmap bitmap(PRect(0, 0, 5, 4), 4);
    PBitmap::FrameRect(bitmap, PRect(0, 0, 5, 4), 0, 0xFF0000FF);
    const char* expected[] = {"#####", "#...#", "#...#", "#####"};
    for (int32 row = 0; row < 4; ++row)
        for (int32 column = 0; column < 5; ++column)
            EXPECT_EQ(bitmap.GetPixel(column, row),
                      expected[row][column] == '#' ? 0xFF0000FFu : 0u);

    // A single pixel is the top and the bottom row: blended twice.
    PBitmap dot(PRect(0, 0, 3, 3), 4);
    fillAll(dot, 0xFF000000);
    PBitmap::FrameRect(dot, PRect(1, 1, 2, 2), 1, 0x80FFFFFF);
    // The first coat of half white over black gives 0x7F and the second gives 0xBF. A third coat
    // from a side column would be brighter still, so the sides must leave out the rows already
    // painted.
    EXPECT_EQ(dot.GetPixel(1, 1), 0xFFBFBFBFu);
    EXPECT_EQ(dot.GetPixel(0, 1), 0xFF000000u);
    EXPECT_EQ(dot.GetPixel(2, 1), 0xFF000000u);
}

TEST(Fills, StippleGoldens)
{
    struct Case {
        int32 density;
        const char* rows[8];
    };
    // Density 0 sets the pixels whose column and row add up to a multiple of 8, a diagonal.
    // Density 1 sets those whose sum is below 3, a small triangle in the corner of the 8 x 8 tile.
    const Case cases[] = {
        {0, {"#.......", ".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....",
             ".#......"}},
        {1, {"###.....", "##......", "#.......", "........", "........", "........", "........",
             "........"}},
        {0x101, {"###.....", "##......", "#.......", "........", "........", "........",
                 "........", "........"}}, // only the low byte counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.density);
        PBitmap bitmap(PRect(0, 0, 8, 8), 4);
        PBitmap::FillStippled(bitmap, PRect(0, 0, 8, 8), 0, 0xFFFFFFFF, c.density);
        for (int32 row = 0; row < 8; ++row)
            for (int32 column = 0; column < 8; ++column)
                EXPECT_EQ(bitmap.GetPixel(column, row),
                          c.rows[row][column] == '#' ? 0xFFFFFFFFu : 0u)
                    << column << "," << row;
    }

    PBitmap other(PRect(0, 0, 8, 8), 4);
    PBitmap::FillStippled(other, PRect(0, 0, 8, 8), 2, 0xFFFFFFFF, 0);
    EXPECT_EQ(other.GetPixel(0, 0), 0u); // modes other than 0 and 1 paint nothing
}

TEST(Fills, StippleStaysInPlaceWhenClipped)
{
    const PRect rect(3, 2, 13, 11);
    // The unclipped fill is the reference. The pattern has to be counted from the rectangle's
    // corner: if it started at the clip's edge instead, it would shift whenever only part of the
    // area is redrawn.
    PBitmap whole(PRect(0, 0, 16, 16), 4);
    PBitmap::FillStippled(whole, rect, 0, 0xFFFFFFFF, 1);
    const PRect clips[] = {PRect(5, 0, 16, 16), PRect(0, 6, 16, 16), PRect(0, 0, 9, 16),
                           PRect(0, 0, 16, 7), PRect(6, 5, 10, 8)};
    for (const PRect& clip : clips) {
        PBitmap part(PRect(0, 0, 16, 16), 4);
        part.clip = clip;
        PBitmap::FillStippled(part, rect, 0, 0xFFFFFFFF, 1);
        for (int32 row = 0; row < 16; ++row)
            for (int32 column = 0; column < 16; ++column) {
                bool inClip = clip.Contains(PPoint(float(column), float(row)));
                ASSERT_EQ(part.GetPixel(column, row), inClip ? whole.GetPixel(column, row) : 0u)
                    << column << "," << row;
            }
    }
}

TEST(Fills, FadeAlphaVertical)
{
    PBitmap bitmap(PRect(0, 0, 1, 5), 4);
    fillAll(bitmap, 0xFF102030);
    PRect covered = PBitmap::FadeAlphaVertical(bitmap, PRect(0, 0, 1, 4), 255, 0);
    expectEdges(covered, 0, 0, 1, 4);
    // The ramp from 255 to 0 over four rows is 255, 191, 127, 63. Each value multiplies the old
    // alpha of 255 and is divided by 256, which gives 254, 190, 126 and 62. Row 4 lies below the
    // rectangle and keeps its 255.
    const uint32 alphas[] = {254, 190, 126, 62, 255};
    for (int32 row = 0; row < 5; ++row)
        EXPECT_EQ(bitmap.GetPixel(0, row), alphas[row] << 24 | 0x102030u);
    // A rectangle without height gives back an invalid one, so callers can tell that nothing was
    // covered.
    EXPECT_FALSE(PBitmap::FadeAlphaVertical(bitmap, PRect(0, 2, 1, 2), 0, 255).IsValid());
}

TEST(Fills, CheckerboardCells)
{
    constexpr uint32 white = 0xFFFFFFFF;
    constexpr uint32 grey = 0xFFBFBFBF;
    PBitmap bitmap(PRect(0, 0, 20, 20), 4);
    bitmap.FillCheckerboard();
    // The cells are 8 pixels wide and 20 is no multiple of 8, so the last ones are cut to 4. Pixel
    // (19, 11) lies in cell (2, 1), whose odd sum makes it grey, and (19, 19) in cell (2, 2),
    // which is white.
    const struct {
        int32 column, row;
        uint32 color;
    } cases[] = {
        {0, 0, white}, {16, 0, white}, {8, 8, white}, {8, 0, grey}, {0, 8, grey},
        {7, 7, white}, {15, 15, white}, {19, 19, white}, {19, 11, grey}, {16, 16, white}, {19, 8, grey}, {3, 17, white},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitmap.GetPixel(c.column, c.row), c.color) << c.column << "," << c.row;
}

TEST(Fills, CheckerboardStaysInsideSmallBitmaps)
{
    // Each bitmap lies in a larger block whose bytes past the bitmap must stay untouched.
    for (const auto& [width, height] : {std::pair{1, 1}, {5, 3}, {30, 9}, {9, 30}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const size_t words = size_t(width) * size_t(height);
        // The 16 extra words sit directly behind the last pixel, so a cell painted past the final
        // row lands in them.
        std::vector<uint32> block(words + 16, 0x12345678);
        // The bitmap draws straight into this memory, so the block has to be declared first and
        // must not be resized while the bitmap is in use.
        PBitmap bitmap(PRect(0, 0, float(width), float(height)), 4, reinterpret_cast<uint8*>(block.data()));
        bitmap.FillCheckerboard();
        for (int32 row = 0; row < height; ++row)
            for (int32 column = 0; column < width; ++column)
                ASSERT_EQ(bitmap.GetPixel(column, row), ((column / 8 + row / 8) % 2 == 0 ? 0xFFFFFFFFu : 0xFFBFBFBFu));
        for (size_t i = words; i < block.size(); ++i)
            ASSERT_EQ(block[i], 0x12345678u);
    }
}

} // namespace
