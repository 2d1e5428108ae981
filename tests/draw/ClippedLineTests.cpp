// The fixed-point clipped line: exact pixels, symmetry, clipping and modes.
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "draw/PBitmap.h"
#include "tests/draw/BitmapFixtures.h"

namespace {

using Pixel = std::pair<int32, int32>;

// Draws one white line on an empty 10 x 10 bitmap and returns the painted pixels as (column, row).
// Any pixel that is not 0 counts as painted, and the set orders them by column first.
std::set<Pixel> drawn(float x0, float y0, float x1, float y1, PRect clip = PRect(0, 0, 10, 10))
{
    PBitmap bitmap(PRect(0, 0, 10, 10), 4);
    bitmap.clip = clip;
    bitmap.DrawLineClipped(bitmap.Bounds(), PPoint(x0, y0), PPoint(x1, y1), 0, 0xFFFFFFFF);
    std::set<Pixel> pixels;
    for (int32 row = 0; row < 10; ++row)
        for (int32 column = 0; column < 10; ++column)
            if (bitmap.GetPixel(column, row) != 0)
                pixels.insert({column, row});
    return pixels;
}

// Coordinates are cut to whole pixels, so (4.3, 6.7) paints (4, 6), and both end points belong to
// the line: columns 2 to 5 are four pixels.
TEST(ClippedLine, ExactPixels)
{
    EXPECT_EQ(drawn(4.3f, 6.7f, 4.3f, 6.7f), (std::set<Pixel>{{4, 6}}));
    EXPECT_EQ(drawn(2, 3, 5, 3), (std::set<Pixel>{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    EXPECT_EQ(drawn(1, 1, 1, 4), (std::set<Pixel>{{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    EXPECT_EQ(drawn(1, 1, 4, 4), (std::set<Pixel>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(drawn(1, 4, 4, 1), (std::set<Pixel>{{1, 4}, {2, 3}, {3, 2}, {4, 1}}));
    // An error of exactly 0 takes the diagonal step first.
    EXPECT_EQ(drawn(0, 0, 6, 3),
              (std::set<Pixel>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}}));
}

// Swapping the end points must give the same set of pixels, for shallow and steep lines and for
// fractional ends alike.
TEST(ClippedLine, DirectionDoesNotMatter)
{
    const float lines[][4] = {{0.5f, 0.5f, 8.2f, 3.1f}, {1, 9, 3.5f, 0.2f}, {9, 1, 0.3f, 2.2f},
                              {2.2f, 8.8f, 8.1f, 0.4f}, {0, 9.5f, 9.5f, 0}};
    for (const auto& l : lines) {
        std::set<Pixel> forward = drawn(l[0], l[1], l[2], l[3]);
        EXPECT_EQ(forward, drawn(l[2], l[3], l[0], l[1]));
        // Connected: every pixel has a neighbour among the others.
        for (const Pixel& p : forward) {
            // A line of a single pixel has no neighbour to find, so it passes from the start.
            // Diagonal contact counts as touching.
            bool neighbour = forward.size() == 1;
            for (const Pixel& q : forward)
                neighbour |= q != p && std::abs(q.first - p.first) <= 1 &&
                             std::abs(q.second - p.second) <= 1;
            EXPECT_TRUE(neighbour);
        }
    }
}

// Covers lines wholly outside, lines crossing the whole bitmap and clip rectangles smaller than
// it.
TEST(ClippedLine, Clipping)
{
    EXPECT_TRUE(drawn(-5, -1, 20, -3).empty());
    // This clip leaves only column 0, and the line begins at column 2.
    EXPECT_TRUE(drawn(2, 2, 8, 8, PRect(0, 0, 1, 10)).empty());
    std::set<Pixel> across = drawn(-5, 4.5f, 20, 4.5f);
    EXPECT_EQ(across.size(), 10u);
    // As the set is sorted by column, its first and last entries are the line's left and right
    // ends.
    EXPECT_EQ(across.begin()->first, 0);
    EXPECT_EQ(across.rbegin()->first, 9);
    std::set<Pixel> diagonal = drawn(-3, -3, 30, 30);
    EXPECT_TRUE(diagonal.count({0, 0}));
    EXPECT_TRUE(diagonal.count({9, 9}));
    // The half-pixel margin of the limit never paints outside the clip rectangle.
    std::set<Pixel> clipped = drawn(0, 5, 9, 5, PRect(3, 0, 6, 10));
    // Right and bottom clip edges are exclusive: a clip from 3 to 6 leaves columns 3, 4 and 5.
    EXPECT_EQ(clipped, (std::set<Pixel>{{3, 5}, {4, 5}, {5, 5}}));
    EXPECT_EQ(drawn(4, 0, 4, 9, PRect(0, 3, 10, 6)), (std::set<Pixel>{{4, 3}, {4, 4}, {4, 5}}));
    // An end point that is not a number must draw nothing at all.
    EXPECT_TRUE(drawn(NAN, 1, 2, 3).empty());
}

TEST(ClippedLine, Modes)
{
    PBitmap bitmap(PRect(0, 0, 4, 1), 4);
    fillAll(bitmap, 0x40000000);
    bitmap.DrawLineClipped(bitmap.Bounds(), PPoint(0, 0), PPoint(1, 0), 1, 0x80FFFFFF);
    // Mode 1 blends the colours by the line's alpha, 255 * 128 >> 8 = 127, and keeps the target's
    // alpha 0x40.
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x407F7F7Fu);
    // Mode 2 leaves the pixel as it was, unlike in BlitWithOpacity, where mode 2 copies. Pixels 2
    // and 3 were not touched by the first line.
    bitmap.DrawLineClipped(bitmap.Bounds(), PPoint(2, 0), PPoint(3, 0), 2, 0xFFFFFFFF);
    EXPECT_EQ(bitmap.GetPixel(2, 0), 0x40000000u);
}

} // namespace
