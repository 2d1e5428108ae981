// Anti-aliased lines: golden alpha rows per width, the dot case, ends, clipping, and
// sub-pixel points.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "draw/PBitmap.h"
#include "tests/draw/BitmapFixtures.h"

namespace {

// Alpha of a pixel painted in mode 0 with colour 0x00FFFFFF, or -1 when untouched.
int alphaAt(const PBitmap& bitmap, int32 column, int32 row)
{
    uint32 pixel = bitmap.GetPixel(column, row);
    // Zero means untouched because the bitmaps start zeroed. A pixel painted with alpha 0 reads
    // 0x00FFFFFF, which is not zero, so it gives 0 and not -1.
    return pixel == 0 ? -1 : int(pixel >> 24);
}

// The RGB part has to be non-zero, or alphaAt could not tell a pixel painted with alpha 0 from an
// untouched one. The alpha byte is 0, so any alpha found in a pixel comes from the line's
// coverage.
constexpr uint32 kWhiteRGB = 0x00FFFFFF;

TEST(Lines, HorizontalWidthOneGolden)
{
    PBitmap bitmap(PRect(0, 0, 12, 8), 4);
    bitmap.DrawLine(0, 5, 10, 5, kWhiteRGB, 1, 0);
    // Rows 5 and 6; the ends have half coverage (gap 0.5), row 6 is painted with alpha 0.
    const int expected5[12] = {127, 255, 255, 255, 255, 255, 255, 255, 255, 255, 127, -1};
    // y = 5 lies exactly on a row, so the second row of the pair gets no share, but mode 0 still
    // stores the colour there.
    const int expected6[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1};
    for (int32 column = 0; column < 12; ++column) {
        EXPECT_EQ(alphaAt(bitmap, column, 5), expected5[column]) << column;
        EXPECT_EQ(alphaAt(bitmap, column, 6), expected6[column]) << column;
        EXPECT_EQ(alphaAt(bitmap, column, 4), -1);
        EXPECT_EQ(alphaAt(bitmap, column, 7), -1);
    }

    // The same line drawn right to left paints the same pixels.
    PBitmap reversed(PRect(0, 0, 12, 8), 4);
    reversed.DrawLine(10, 5, 0, 5, kWhiteRGB, 1, 0);
    // Both buffers start zeroed and have the same size, so a byte compare also proves that no
    // pixel beside the line differs.
    EXPECT_EQ(std::memcmp(bitmap.pixels, reversed.pixels, size_t(bitmap.ByteSize())), 0);
    // The thin line is the width-1 line.
    PBitmap thin(PRect(0, 0, 12, 8), 4);
    thin.DrawThinLine(0, 5, 10, 5, kWhiteRGB, 0);
    EXPECT_EQ(std::memcmp(bitmap.pixels, thin.pixels, size_t(bitmap.ByteSize())), 0);
}

TEST(Lines, BodyRowsPerWidth)
{
    // Column 10 of a line from (0, 5.5) to (20, 5.5), rows 1 to 9.
    struct Case {
        int32 width;
        int rows[9];
    };
    // At y = 5.5 a width of w gives w - 1 full rows between two rows of 127 (255 * 0.5, cut). Even
    // widths add their row above and odd ones below: width 2 adds row 4, width 3 adds row 7. Width
    // 9 gives the rows of width 5, so the body stops growing there.
    const Case cases[] = {
        {1, {-1, -1, -1, -1, 127, 127, -1, -1, -1}},
        {2, {-1, -1, -1, 127, 255, 127, -1, -1, -1}},
        {3, {-1, -1, -1, 127, 255, 255, 127, -1, -1}},
        {4, {-1, -1, 127, 255, 255, 255, 127, -1, -1}},
        {5, {-1, -1, 127, 255, 255, 255, 255, 127, -1}},
        {9, {-1, -1, 127, 255, 255, 255, 255, 127, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PBitmap bitmap(PRect(0, 0, 22, 12), 4);
        bitmap.DrawLine(0, 5.5f, 20, 5.5f, kWhiteRGB, c.width, 0);
        for (int32 row = 1; row <= 9; ++row)
            EXPECT_EQ(alphaAt(bitmap, 10, row), c.rows[row - 1]) << row;
    }
}

TEST(Lines, SteepLinesAreTransposed)
{
    PBitmap across(PRect(0, 0, 12, 12), 4), down(PRect(0, 0, 12, 12), 4);
    across.DrawLine(1, 3.25f, 10, 6.75f, kWhiteRGB, 3, 0);
    down.DrawLine(3.25f, 1, 6.75f, 10, kWhiteRGB, 3, 0);
    // The first line runs mostly along x and the second has x and y swapped, so pixel (column,
    // row) of one must equal (row, column) of the other. The bitmaps are square to make that swap
    // valid.
    for (int32 row = 0; row < 12; ++row)
        for (int32 column = 0; column < 12; ++column)
            ASSERT_EQ(across.GetPixel(column, row), down.GetPixel(row, column));
}

TEST(Lines, DotColumns)
{
    struct Case {
        int32 width;
        int rows[6]; // rows 0 to 5 of column 3
    };
    // m = 4.25: I = 4, a = 191.
    const Case cases[] = {
        {1, {-1, -1, -1, -1, 191, 64}},
        {2, {-1, -1, -1, 191, 255, 64}},
        {3, {-1, -1, 191, 255, 255, 64}},
        {5, {191, 255, 255, 255, 255, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PBitmap bitmap(PRect(0, 0, 6, 6), 4);
        // The line spans one column, so it becomes a dot at the middle height, (4 + 4.5) / 2 =
        // 4.25. The top row gets 255 * 0.75 = 191 and row 5 the remaining 64. Wider dots grow
        // upward only: width 3 has 191 in row 2, 255 in rows 3 and 4, and still 64 in row 5.
        bitmap.DrawLine(3, 4, 4, 4.5f, kWhiteRGB, c.width, 0);
        for (int32 row = 0; row < 6; ++row) {
            EXPECT_EQ(alphaAt(bitmap, 3, row), c.rows[row]) << row;
            for (int32 column : {0, 1, 2, 4, 5})
                EXPECT_EQ(alphaAt(bitmap, column, row), -1);
        }
    }
}

TEST(Lines, NothingToPaint)
{
    PBitmap bitmap(PRect(0, 0, 10, 10), 4);
    bitmap.clip = PRect(2, 2, 8, 8);
    bitmap.DrawLine(NAN, 1, 5, 5, kWhiteRGB, 1, 0);
    // Infinity minus infinity is NaN, so this covers a bad end point where the call above covers a
    // bad start point.
    bitmap.DrawLine(1, 1, 5, INFINITY - INFINITY, kWhiteRGB, 3, 0);
    bitmap.DrawThinLine(NAN, 1, 5, 5, kWhiteRGB, 0);
    // Both ends are the same point inside the clip rectangle, so it is the zero length that leaves
    // nothing to paint.
    bitmap.DrawLine(4, 4, 4, 4, kWhiteRGB, 1, 0);
    bitmap.DrawLine(0, 0, 9, 1, kWhiteRGB, 1, 0);   // above the clip rectangle
    bitmap.DrawThinLine(9, 0, 9, 9, kWhiteRGB, 0); // right of it
    // The check compares whole pixels with 0, so even a pixel painted with alpha 0 inside or
    // outside the clip rectangle would fail it.
    for (int32 i = 0; i < 100; ++i)
        ASSERT_EQ(bitmap.GetPixel(i % 10, i / 10), 0u) << i;

    // A line crossing the clip rectangle is cut pixel by pixel.
    bitmap.DrawLine(0, 0, 10, 10, kWhiteRGB, 2, 0);
    int painted = 0;
    for (int32 row = 0; row < 10; ++row)
        for (int32 column = 0; column < 10; ++column) {
            bool inClip = column >= 2 && column < 8 && row >= 2 && row < 8;
            if (!inClip) {
                ASSERT_EQ(bitmap.GetPixel(column, row), 0u) << column << "," << row;
            }
            painted += bitmap.GetPixel(column, row) != 0;
        }
    // The clip rectangle is 6 columns wide and the diagonal crosses each of them, so at least one
    // pixel per column is expected. The exact count is left open.
    EXPECT_GE(painted, 6);
}

TEST(Lines, BlendModeAndPixels)
{
    PBitmap bitmap(PRect(0, 0, 4, 4), 4);
    fillAll(bitmap, 0xFF000000);
    // The coordinates are cut to pixel (1, 2). Mode 1 blends: alpha 0x80 moves black about halfway
    // to white, rounded down to 0x7F, and the opaque target stays opaque.
    bitmap.PlotPixel(1.7f, 2.2f, 1, 0x80FFFFFF);
    EXPECT_EQ(bitmap.GetPixel(1, 2), 0xFF7F7F7Fu);
    // Mode 0 stores the colour as it is, alpha included, with no regard to the pixel below.
    bitmap.PlotPixel(2, 2, 0, 0x12345678);
    EXPECT_EQ(bitmap.GetPixel(2, 2), 0x12345678u);
    bitmap.PlotPixel(3, 3, 2, 0x12345678); // other modes do nothing
    bitmap.PlotPixel(-1, 3, 0, 0x12345678);
    EXPECT_EQ(bitmap.GetPixel(3, 3), 0xFF000000u);

    PBitmap pair(PRect(0, 0, 4, 4), 4);
    // The fraction 0.25 gives the lower row 255 * 0.25 = 63 and the upper row the rest, 192 or
    // 0xC0. Taking the rest by subtraction keeps the sum of the two alphas at 255.
    pair.PlotPixelPairV(1, 1.25f, 0, 0xFFFFFFFF);
    EXPECT_EQ(pair.GetPixel(1, 1), 0xC0FFFFFFu); // 255 - 63
    EXPECT_EQ(pair.GetPixel(1, 2), 0x3FFFFFFFu);
    // The same split between columns: 0.5 gives the right pixel 127 and the left one 128, so equal
    // shares still differ by one.
    pair.PlotPixelPairH(2.5f, 3, 0, 0xFF00FF00);
    EXPECT_EQ(pair.GetPixel(2, 3), 0x8000FF00u);
    EXPECT_EQ(pair.GetPixel(3, 3), 0x7F00FF00u);
}

} // namespace
