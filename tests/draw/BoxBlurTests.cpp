// Box blur passes and rectangle blurs, and grey conversion.
#include "draw/BoxBlur.h"

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "draw/PBitmap.h"
#include "tests/draw/BitmapFixtures.h"
#include "tests/core/RectExpectations.h"

namespace {

uint32 argb(uint32 a, uint32 r, uint32 g, uint32 b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Entry n holds 65536 / n rounded down, so a sum is divided by a multiplication and a 16-bit
// shift: 65536 / 3 gives 21845 and 65536 / 511 gives 128. Entry 0 repeats entry 1, as there is no
// quotient for it.
TEST(BoxBlur, Reciprocals)
{
    EXPECT_EQ(BoxBlurReciprocals[0], 65536);
    EXPECT_EQ(BoxBlurReciprocals[1], 65536);
    EXPECT_EQ(BoxBlurReciprocals[2], 32768);
    EXPECT_EQ(BoxBlurReciprocals[3], 21845);
    EXPECT_EQ(BoxBlurReciprocals[511], 128);
}

// With radius 1 the window is the pixel and its right neighbour. Red becomes (0 + 100) / 2 = 50,
// while blue in the third pixel is (31 + 40) / 2 = 35 and then 34 once its lowest bit is lost.
TEST(BoxBlur, RadiusOneAveragesWithTheNextPixel)
{
    PBitmap bitmap(PRect(0, 0, 4, 1), 4);
    const uint32 before[4] = {argb(254, 0, 2, 10), argb(254, 100, 4, 20),
                              argb(254, 200, 6, 31), argb(254, 50, 8, 40)};
    for (int32 i = 0; i < 4; ++i)
        bitmap.SetPixel(i, 0, before[i]);
    bitmap.BoxBlur(PRect(0, 0, 4, 1), 1);
    // Red and alpha keep 8 bits, blue and green lose their lowest; the last pixel keeps
    // its (even) values; one row high, nothing changes vertically.
    const uint32 after[4] = {argb(254, 50, 2, 14), argb(254, 150, 4, 24),
                             argb(254, 125, 6, 34), argb(254, 50, 8, 40)};
    for (int32 i = 0; i < 4; ++i)
        EXPECT_EQ(bitmap.GetPixel(i, 0), after[i]) << i;
}

// Calls the passes directly. The arguments are the output and its stride, the input and its
// stride, rows, columns and the window; strides count pixels, not bytes.
TEST(BoxBlur, RunLengthsAndWindows)
{
    // A run of two pixels becomes (mean of both, second pixel).
    const uint32 pair[2] = {argb(0, 0, 0, 0), argb(200, 100, 50, 20)};
    uint32 out[2];
    BoxBlurRows(out, 2, pair, 2, 1, 2, 3);
    // Green averages to 25 and drops to 24, while alpha 100, red 50 and blue 10 come out
    // unchanged.
    EXPECT_EQ(out[0], argb(100, 50, 24, 10));
    EXPECT_EQ(out[1], pair[1]);

    // A single pixel keeps its pixel, odd bits and all; window 1 copies.
    const uint32 one = argb(255, 255, 255, 255);
    BoxBlurRows(out, 1, &one, 1, 1, 1, 9);
    EXPECT_EQ(out[0], one);
    // Two rows of one pixel with stride 1 make a column, so the second array element is the pixel
    // below the first.
    BoxBlurColumns(out, 1, pair, 1, 2, 1, 1);
    EXPECT_EQ(out[1], pair[1]);

    // Windows above 254 behave as 254; a run shorter than the window uses half its length.
    std::mt19937 random(7);
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::vector<uint32> run(300);
    for (uint32& p : run)
        p = random() & 0xFEFEFEFE;
    std::vector<uint32> a(300), b(300);
    BoxBlurRows(a.data(), 300, run.data(), 300, 1, 300, 254);
    BoxBlurRows(b.data(), 300, run.data(), 300, 1, 300, 999);
    EXPECT_EQ(a, b);
    // Only the first five pixels are blurred here. Window 12 does not fit into them and must give
    // the same result as window 5.
    std::vector<uint32> shortA(5), shortB(5);
    BoxBlurRows(shortA.data(), 5, run.data(), 5, 1, 5, 12);
    BoxBlurRows(shortB.data(), 5, run.data(), 5, 1, 5, 5);
    EXPECT_EQ(shortA, shortB);
}

// The source pixels are random in all 32 bits, so even results must come from the blur itself and
// not from the input.
TEST(BoxBlur, AveragedPixelsHaveEvenBlueAndGreen)
{
    std::mt19937 random(11);
    PBitmap bitmap(PRect(0, 0, 23, 17), 4);
    for (int32 i = 0; i < 23 * 17; ++i)
        bitmap.SetPixel(i % 23, i / 23, random());
    bitmap.BoxBlur(PRect(0, 0, 23, 17), 3);
    for (int32 i = 0; i < 23 * 17; ++i) {
        uint32 p = bitmap.GetPixel(i % 23, i / 23);
        // The mask 0x0101 picks the lowest bit of blue and of green; red and alpha are left out
        // because they keep all their bits.
        ASSERT_EQ(p & 0x0101, 0u) << i;
    }
}

// The clip rectangle must bound the blur even when the caller asks for the whole bitmap: only
// columns and rows 2 to 5 may change.
TEST(BoxBlur, RectangleBlursStayInTheirRegion)
{
    PBitmap bitmap(PRect(0, 0, 8, 8), 4);
    fillNumbered(bitmap);
    std::unique_ptr<PBitmap> untouched = bitmap.Clone();
    bitmap.BoxBlur(PRect(0, 0, 8, 8), 0); // radius 0: nothing
    // 256 bytes are the whole bitmap: 8 x 8 pixels of 4 bytes.
    EXPECT_EQ(std::memcmp(bitmap.pixels, untouched->pixels, 256), 0);

    bitmap.clip = PRect(2, 2, 6, 6);
    bitmap.BoxBlur(PRect(0, 0, 8, 8), 2);
    int changed = 0;
    for (int32 row = 0; row < 8; ++row)
        for (int32 column = 0; column < 8; ++column) {
            bool inside = column >= 2 && column < 6 && row >= 2 && row < 6;
            uint32 p = bitmap.GetPixel(column, row);
            if (!inside) {
                ASSERT_EQ(p, numbered(column, row));
            }
            changed += p != numbered(column, row);
        }
    // Without this check a blur that did nothing would pass, since the loop above only demands
    // that the outside stays as it was.
    EXPECT_GT(changed, 0);
}

// Blurring from a second bitmap must match blurring in place. All three bitmaps start with the
// same numbered pixels, so the border outside the rectangle can be compared along with the rest.
TEST(BoxBlur, BlurFromAnotherBitmap)
{
    PBitmap source(PRect(0, 0, 6, 6), 4);
    fillNumbered(source);
    PBitmap inPlace(PRect(0, 0, 6, 6), 4);
    fillNumbered(inPlace);
    inPlace.BoxBlur(PRect(1, 1, 5, 5), 1);
    PBitmap target(PRect(0, 0, 6, 6), 4);
    fillNumbered(target);
    target.BoxBlurFrom(source, PRect(1, 1, 5, 5), 1);
    EXPECT_EQ(std::memcmp(inPlace.pixels, target.pixels, size_t(target.ByteSize())), 0);

    // Radius 0 blends the source over the target by its alpha.
    PBitmap translucent(PRect(0, 0, 2, 1), 4);
    fillAll(translucent, 0x80FFFFFF);
    PBitmap black(PRect(0, 0, 2, 1), 4);
    fillAll(black, 0xFF000000);
    black.BoxBlurFrom(translucent, PRect(1, 0, 9, 9), 0);
    EXPECT_EQ(black.GetPixel(0, 0), 0xFF000000u);
    // Alpha is mixed like the colours here: 255 + ((128 - 255) * 128 >> 8) = 255 - 64 = 191
    // (0xBF), and each colour is 255 * 128 >> 8 = 127 (0x7F).
    EXPECT_EQ(black.GetPixel(1, 0), 0xBF7F7F7Fu);
}

// Input alpha has no influence and the result is always opaque. Red, green and blue alone give 75,
// 151 and 27, which add up to 253 while white gives 255, so the channels must not be rounded one
// by one.
TEST(Grey, ConversionAndRectangle)
{
    uint32 pixels[5] = {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x00FFFFFF, 0x00000000};
    GreyPixelSpan(pixels, 5);
    const uint32 expected[5] = {0xFF4B4B4B, 0xFF979797, 0xFF1B1B1B, 0xFFFFFFFF, 0xFF000000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pixels[i], expected[i]) << i;

    PBitmap bitmap(PRect(0, 0, 4, 4), 4);
    fillAll(bitmap, 0x00FF0000);
    bitmap.clip = PRect(1, 1, 4, 3);
    // The result is the requested rectangle cut by the clip: (0, 0, 3, 4) and (1, 1, 4, 3) meet in
    // (1, 1, 3, 3).
    expectEdges(bitmap.ConvertToGrey(PRect(0, 0, 3, 4)), 1, 1, 3, 3);
    for (int32 row = 0; row < 4; ++row)
        for (int32 column = 0; column < 4; ++column) {
            bool grey = column >= 1 && column < 3 && row >= 1 && row < 3;
            // Pixels outside also keep their alpha of 0, which the conversion would have set to
            // 255.
            EXPECT_EQ(bitmap.GetPixel(column, row), grey ? 0xFF4B4B4Bu : 0x00FF0000u);
        }
}

} // namespace
