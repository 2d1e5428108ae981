// Blits, mask drawing and channel copies: placement of the source, clipping on both
// sides, blend and copy results.
#include <cstring>

#include <gtest/gtest.h>

#include "draw/PBitmap.h"
#include "tests/draw/BitmapFixtures.h"
#include "tests/core/RectExpectations.h"

namespace {

// The icon starts 8 pixels left of and above the window, so its top-left quarter is cut off and
// its pixel (8, 8) lands on window pixel (0, 0).
TEST(Blit, IconPartlyOffTheWindow)
{
    PBitmap window(PRect(0, 0, 32, 32), 4);
    PBitmap icon(PRect(0, 0, 16, 16), 4);
    fillNumbered(icon);
    PRect drawn = PBitmap::BlitAlpha(window, icon, PRect(-8, -8, 8, 8), 0);
    // BlitAlpha returns the drawn part in the source's coordinates, not the window's: 8..16 here,
    // though the window receives it at 0..8.
    expectEdges(drawn, 8, 8, 16, 16);
    for (int32 row = 0; row < 32; ++row)
        for (int32 column = 0; column < 32; ++column) {
            // A new bitmap must start as zeros, since every pixel outside the 8 x 8 corner is
            // expected to be 0.
            uint32 expected = column < 8 && row < 8 ? numbered(column + 8, row + 8) : 0;
            ASSERT_EQ(window.GetPixel(column, row), expected) << column << "," << row;
        }
}

// Placement starts at the source's clip corner, not its origin. Window pixel (2, 3) gets the
// icon's column 1, row 1, because the clip begins at 101 and the bitmap at 100.
TEST(Blit, PlacementFollowsTheSourceClipAndBothSizes)
{
    PBitmap window(PRect(0, 0, 10, 10), 4);
    PBitmap icon(PRect(100, 100, 104, 104), 4); // an origin far away does not matter
    icon.clip = PRect(101, 101, 104, 104);
    fillNumbered(icon);
    // A target rectangle larger than the source draws only the source's visible size.
    PRect drawn = PBitmap::BlitAlpha(window, icon, PRect(2, 3, 9, 9), 0);
    // The returned rectangle keeps the size of the target rectangle, 7 x 6 from (101, 101), even
    // though only the 3 x 3 pixels inside the icon's clip are painted.
    expectEdges(drawn, 101, 101, 108, 107);
    for (int32 row = 0; row < 10; ++row)
        for (int32 column = 0; column < 10; ++column) {
            bool inside = column >= 2 && column < 5 && row >= 3 && row < 6;
            uint32 expected = inside ? numbered(column - 1, row - 2) : 0;
            ASSERT_EQ(window.GetPixel(column, row), expected) << column << "," << row;
        }

    // The window's own clip limits drawing too. It shares no pixel with the target rectangle, and
    // the answer is then an invalid rectangle.
    window.clip = PRect(0, 0, 2, 2);
    EXPECT_FALSE(PBitmap::BlitAlpha(window, icon, PRect(5, 5, 9, 9), 0).IsValid());
}

// Mode 1 blends each channel as t + ((s - t) * alpha >> 8), so opaque white over black stops at
// 255 * 255 >> 8 = 254. Modes 0 and 2 replace the pixel, alpha included, but below full opacity
// mode 0 blends by alpha as well, and a transparent source then leaves the target alone.
TEST(Blit, BlendCopyAndOpacity)
{
    struct Case {
        const char* name;
        int32 mode;
        int32 opacity;
        uint32 source;
        uint32 target;
        uint32 result;
    };
    const Case cases[] = {
        {"blend opaque white over black", 1, 255, 0xFFFFFFFF, 0xFF000000, 0xFFFEFEFE},
        {"blend transparent", 1, 255, 0x00FFFFFF, 0xFF102030, 0xFF102030},
        {"copy transparent replaces", 0, 255, 0x00FFFFFF, 0xFF102030, 0x00FFFFFF},
        {"copy mode 2 replaces", 2, 255, 0x80123456, 0xFF000000, 0x80123456},
        {"opacity 0 draws nothing", 1, 0, 0xFFFFFFFF, 0xFF000000, 0xFF000000},
        {"opacity 128 blends", 1, 128, 0xFFFFFFFF, 0xFF000000, 0xFF7F7F7F},
        {"partial copy blends by alpha", 0, 128, 0x00FFFFFF, 0xFF000000, 0xFF000000},
        {"low byte 255 is full", 0, 0x1FF, 0x00FFFFFF, 0xFF000000, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PBitmap target(PRect(0, 0, 5, 3), 4);
        PBitmap source(PRect(0, 0, 5, 3), 4);
        fillAll(target, c.target);
        fillAll(source, c.source);
        // Whole rows (one run) and a narrower block (row by row) give the same pixels.
        PBitmap::BlitWithOpacity(target, source, PRect(0, 0, 5, 2), c.mode, c.opacity);
        PBitmap::BlitWithOpacity(target, source, PRect(1, 2, 4, 3), c.mode, c.opacity);
        for (int32 row = 0; row < 3; ++row)
            for (int32 column = 0; column < 5; ++column) {
                // In the last row columns 0 and 4 lie outside the narrower block and must keep the
                // target colour.
                bool drawn = row < 2 || (column >= 1 && column < 4);
                EXPECT_EQ(target.GetPixel(column, row), drawn ? c.result : c.target);
            }
    }
}

// Source alphas run from 0 to 240 in steps of 16. Both targets start with the same colour, so
// comparing all their bytes also covers the border that neither call may touch.
TEST(Blit, OpacityFullEqualsBlitAlpha)
{
    PBitmap a(PRect(0, 0, 7, 5), 4), b(PRect(0, 0, 7, 5), 4), source(PRect(0, 0, 4, 4), 4);
    fillAll(a, 0xFF336699);
    fillAll(b, 0xFF336699);
    for (int32 i = 0; i < 16; ++i)
        source.SetPixel(i % 4, i / 4, uint32(i * 16) << 24 | 0x00C08040);
    PBitmap::BlitAlpha(a, source, PRect(1, 1, 6, 6), 1);
    PBitmap::BlitWithOpacity(b, source, PRect(1, 1, 6, 6), 1, 255);
    EXPECT_EQ(std::memcmp(a.pixels, b.pixels, size_t(a.ByteSize())), 0);
}

TEST(Blit, AlphaMaskDrawsGlyphCoverage)
{
    PBitmap target(PRect(0, 0, 4, 2), 4);
    fillAll(target, 0xFF000000);
    uint8 coverage[6] = {0, 128, 255, 255, 128, 0};
    // The glyph has one byte per pixel and reads the local array, with three bytes to a row.
    PBitmap glyph(PRect(0, 0, 3, 2), 1, coverage);
    // Unlike BlitAlpha, the result is in target coordinates, cut to the glyph's 3 x 2 pixels.
    PRect covered = PBitmap::DrawAlphaMask(target, glyph, PRect(1, 0, 10, 10), 0xFFFFFFFF);
    expectEdges(covered, 1, 0, 4, 2);
    // Coverage is first multiplied by the colour's alpha, which rounds down once more than a plain
    // blend: 255 * 255 >> 8 = 254, then 255 * 254 >> 8 = 253 (0xFD). Coverage 128 gives 127, then
    // 126 (0x7E).
    const uint32 expected[2][4] = {
        {0xFF000000, 0xFF000000, 0xFF7E7E7E, 0xFFFDFDFD},
        {0xFF000000, 0xFFFDFDFD, 0xFF7E7E7E, 0xFF000000},
    };
    for (int32 row = 0; row < 2; ++row)
        for (int32 column = 0; column < 4; ++column)
            EXPECT_EQ(target.GetPixel(column, row), expected[row][column]);
}

// Each copy must leave the other channels alone: the first pixel keeps its alpha 0x11 and takes
// the source's colour, the second keeps its colour and takes alpha 0xAA.
TEST(Blit, ChannelCopies)
{
    PBitmap target(PRect(0, 0, 2, 1), 4);
    PBitmap source(PRect(0, 0, 2, 1), 4);
    fillAll(target, 0x11223344);
    fillAll(source, 0xAABBCCDD);
    PBitmap::CopyColorFrom(target, source, PRect(0, 0, 1, 1));
    PBitmap::CopyAlphaFrom(target, source, PRect(1, 0, 2, 1));
    EXPECT_EQ(target.GetPixel(0, 0), 0x11BBCCDDu);
    EXPECT_EQ(target.GetPixel(1, 0), 0xAA223344u);
}

} // namespace
