// PBitmap: construction and ownership, addressing, the clipping step and rotation.
#include "draw/PBitmap.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/core/RectExpectations.h"

namespace {

TEST(PBitmap, DefaultIsEmpty)
{
    PBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    expectEdges(bitmap.ClipRect(), 0, 0, 0, 0);
    EXPECT_EQ(bitmap.pixels, nullptr);
    // Without pixels there is nothing to show, so the result is an invalid rectangle even though
    // the requested one has an area.
    EXPECT_FALSE(bitmap.VisibleRect(PRect(0, 0, 10, 10)).IsValid());
    // Reading from an empty bitmap must give 0 and not follow the null pixel pointer.
    EXPECT_EQ(bitmap.PixelAt(PPoint(0, 0)), 0u);
}

TEST(PBitmap, AllocatingAgainReplacesThePixels)
{
    // Under the address sanitizer a leak of the first pixels fails this test.
    PBitmap bitmap(PRect(0, 0, 64, 64), 4);
    // Pixel (1, 1) also exists in the 8 by 4 bitmap made next, so reading 0 there later proves
    // that the new memory is fresh and zeroed.
    bitmap.SetPixel(1, 1, 0xFF00FF00);
    bitmap.Allocate(PRect(0, 0, 8, 4), 4);
    EXPECT_EQ(bitmap.Width(), 8);
    EXPECT_TRUE(bitmap.ownsPixels);
    EXPECT_EQ(bitmap.PixelAt(PPoint(1, 1)), 0u);
}

TEST(PBitmap, AllocatesZeroedOwnedPixels)
{
    // The rectangle holds edges, not a size: 110 - 10 = 100 columns and 70 - 20 = 50 rows, and at
    // 4 bytes per pixel 100 * 50 * 4 = 20000 bytes.
    PBitmap bitmap(PRect(10, 20, 110, 70), 4);
    EXPECT_EQ(bitmap.x, 10);
    EXPECT_EQ(bitmap.y, 20);
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.Height(), 50);
    expectEdges(bitmap.ClipRect(), 10, 20, 110, 70);
    EXPECT_EQ(bitmap.ByteSize(), 20000);
    EXPECT_TRUE(bitmap.ownsPixels);
    for (int32 i = 0; i < bitmap.ByteSize(); ++i)
        ASSERT_EQ(bitmap.pixels[i], 0);

    {
        // Copying a PBitmap makes a view that shares the pixels without owning them, so a view
        // must not outlive its owner. Clone is the way to get separate pixels.
        PBitmap view(bitmap); // destroyed first: must not free the owner's pixels
        EXPECT_FALSE(view.ownsPixels);
        EXPECT_EQ(view.pixels, bitmap.pixels);
        view.SetPixel(3, 2, 0xFF123456);
    }
    // Read after the view is gone: it shows both that the view wrote to the shared pixels and that
    // they are still there.
    EXPECT_EQ(bitmap.GetPixel(3, 2), 0xFF123456u);
}

TEST(PBitmap, RefusedMemoryFallsBackTo100By100)
{
    PBitmap bitmap(PRect(0, 0, -5, 10), 4); // a negative size cannot be allocated
    // The fallback replaces the requested size and position, so code that allocates has to ask the
    // bitmap for its size and not rely on the rectangle it passed in.
    EXPECT_EQ(bitmap.Width(), 100);
    EXPECT_EQ(bitmap.Height(), 100);
    expectEdges(bitmap.Bounds(), 0, 0, 100, 100);
    expectEdges(bitmap.ClipRect(), 0, 0, 100, 100);
    EXPECT_TRUE(bitmap.ownsPixels);
}

TEST(PBitmap, CloneCopiesPixels)
{
    PBitmap bitmap(PRect(5, 5, 9, 8), 4);
    bitmap.clip = PRect(6, 6, 8, 8);
    // SetPixel and GetPixel count columns and rows from the bitmap's own corner, so (1, 1) here is
    // the point (6, 6) in the coordinates of Bounds and clip.
    bitmap.SetPixel(1, 1, 0x80FF0000);
    std::unique_ptr<PBitmap> clone = bitmap.Clone();
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->ownsPixels);
    EXPECT_NE(clone->pixels, bitmap.pixels);
    expectEdges(clone->Bounds(), 5, 5, 9, 8);
    expectEdges(clone->ClipRect(), 6, 6, 8, 8);
    EXPECT_EQ(clone->GetPixel(1, 1), 0x80FF0000u);
    // Changing the original after the copy shows that the clone has its own memory and not merely
    // equal contents.
    bitmap.SetPixel(1, 1, 0);
    EXPECT_EQ(clone->GetPixel(1, 1), 0x80FF0000u);
}

TEST(PBitmap, PixelAddressing)
{
    // Each pixel holds its index plus one, so column c of row r reads 4 * r + c + 1 and 0 is left
    // to mean outside.
    std::vector<uint32> memory(4 * 3);
    for (size_t i = 0; i < memory.size(); ++i)
        memory[i] = uint32(i + 1);
    // The bitmap works directly on the vector's memory, which has to live as long as the bitmap.
    // The clip rectangle leaves out the first column to separate the calls that respect it from
    // those that do not.
    PBitmap bitmap(PRect(10, 20, 14, 23), PRect(11, 20, 14, 23), 4,
                   reinterpret_cast<uint8*>(memory.data()));

    EXPECT_EQ(bitmap.PixelAt(PPoint(14, 20)), 0u);      // right edge excluded
    EXPECT_EQ(bitmap.PixelAt(PPoint(13.5f, 20)), 4u);   // last pixel of the first row
    // Column 10 is outside the clip rectangle, yet PixelAt reads it: row 2, column 0 gives 4 * 2 +
    // 0 + 1 = 9.
    EXPECT_EQ(bitmap.PixelAt(PPoint(10, 22.9f)), 9u);

    // Outside the clip rectangle but inside the area.
    EXPECT_EQ(bitmap.PixelAddress(10.5f, 21), nullptr);
    EXPECT_EQ(bitmap.PixelAtXY(10.5f, 21), reinterpret_cast<uint8*>(&memory[4]));
    EXPECT_EQ(bitmap.PixelAddress(12.7f, 21.2f), reinterpret_cast<uint8*>(&memory[6]));
    // 9.9 - 10 is -0.1, which would be cut to column 0, so the left edge has to be tested before
    // the value becomes an integer.
    EXPECT_EQ(bitmap.PixelAtXY(9.9f, 21), nullptr);
    EXPECT_EQ(bitmap.PixelAtXY(10, 23), nullptr);

    EXPECT_EQ(bitmap.GetPixel(-1, 0), 0u);
    EXPECT_EQ(bitmap.GetPixel(4, 0), 0u);
    EXPECT_EQ(bitmap.GetPixel(3, 2), 12u);
    // Row 3 would start at index 12, one past the end of the vector, so this write has to be
    // dropped.
    bitmap.SetPixel(0, 3, 99); // outside: nothing
    EXPECT_EQ(memory.back(), 12u);
}

TEST(PBitmap, PixelAtOfAMaskStaysInsideItsBytes)
{
    std::vector<uint8> mask = {1, 2, 3, 4, 5, 6};
    PBitmap bitmap(PRect(0, 0, 3, 2), 1, mask.data());
    // With one byte per pixel PixelAt still gathers up to four bytes, the first one lowest, and
    // goes on into the next row: 1, 2, 3, 4 become 0x04030201.
    EXPECT_EQ(bitmap.PixelAt(PPoint(0, 0)), 0x04030201u);
    // The last pixel has a single byte left, so the other three bytes of the result are 0 and
    // nothing beyond the mask is read.
    EXPECT_EQ(bitmap.PixelAt(PPoint(2, 1)), 6u);
    // GetPixel returns one byte for a mask: index 1 * 3 + 1 = 4 holds 5.
    EXPECT_EQ(bitmap.GetPixel(1, 1), 5u);
}

TEST(PBitmap, VisibleRect)
{
    PBitmap bitmap(PRect(0, 0, 10, 10), 4);
    struct Case {
        PRect rect;
        bool visible;
        PRect expected;
        // Position of the first visible pixel, counted in pixels. The next field is the number of
        // pixels from the end of one visible row to the start of the next, the bitmap width less
        // the visible width.
        int32 firstIndex;
        int32 rowSkip;
    };
    // Edges are rounded outward and then cut to the bitmap. In the first row -5.5 becomes 0, 3.2
    // becomes 3 and 4.1 becomes 5, so the first pixel is 3 * 10 + 0 = 30 and the skip 10 - 5 = 5.
    // A rectangle that merely touches the right edge shows nothing.
    const Case cases[] = {
        {PRect(-5.5f, 3.2f, 4.1f, 8), true, PRect(0, 3, 5, 8), 30, 5},
        {PRect(0, 0, 10, 10), true, PRect(0, 0, 10, 10), 0, 0},
        {PRect(9.5f, 9.5f, 20, 20), true, PRect(9, 9, 10, 10), 99, 9},
        {PRect(10, 0, 20, 10), false, PRect(), 0, 0},
        {PRect(3, 3, 3, 8), false, PRect(), 0, 0},
        {PRect(), false, PRect(), 0, 0},
    };
    for (const Case& c : cases) {
        uint8* first = nullptr;
        // Starts at a value no row expects, so a skip that was not written would be noticed.
        int32 skip = -1;
        PRect visible = bitmap.VisibleRect(c.rect, &first, &skip);
        ASSERT_EQ(visible.IsValid(), c.visible);
        if (!c.visible)
            continue;
        expectEdges(visible, c.expected.left, c.expected.top, c.expected.right,
                   c.expected.bottom);
        EXPECT_EQ(first, bitmap.pixels + c.firstIndex * 4);
        EXPECT_EQ(skip, c.rowSkip);
    }

    bitmap.clip = PRect(2, 2, 2, 8); // a clip without area shows nothing
    EXPECT_FALSE(bitmap.VisibleRect(PRect(0, 0, 10, 10)).IsValid());
    bitmap.clip = PRect(2, 2, 6, 8);
    expectEdges(bitmap.VisibleRect(PRect(0, 0, 10, 10)), 2, 2, 6, 8);
}

TEST(PBitmap, VisibleRectOfAnOffGridOriginStaysInside)
{
    PBitmap bitmap(PRect(0.5f, 0.5f, 10.5f, 10.5f), 4);
    PRect visible = bitmap.VisibleRect(PRect(-100, -100, 100, 100));
    // Rounding 0.5 down and 10.5 up would give 11 columns, one more than a row has. A caller
    // walking such a rectangle would run out of the pixels.
    EXPECT_LE(visible.IntegerWidth(), 10);
    EXPECT_LE(visible.IntegerHeight(), 10);
}

TEST(PBitmap, RotateIntoTurnsClockwise)
{
    PBitmap source(PRect(0, 0, 3, 2), 4);
    for (int32 row = 0; row < 2; ++row)
        for (int32 column = 0; column < 3; ++column)
            source.SetPixel(column, row, uint32(10 * row + column + 1));
    // The sides are swapped, because a quarter turn makes 3 by 2 into 2 by 3.
    PBitmap target(PRect(0, 0, 2, 3), 4);
    source.RotateInto(target);
    // Source rows (1 2 3) and (11 12 13) become columns read from the bottom row up.
    const uint32 expected[3][2] = {{11, 1}, {12, 2}, {13, 3}};
    for (int32 row = 0; row < 3; ++row)
        for (int32 column = 0; column < 2; ++column)
            EXPECT_EQ(target.GetPixel(column, row), expected[row][column]);

    PBitmap small(PRect(0, 0, 1, 1), 4); // pixels beyond the target are skipped
    source.RotateInto(small);
    // The single target pixel gets the source's bottom left one, 11, just as in the full rotation;
    // a smaller target does not shift the picture.
    EXPECT_EQ(small.GetPixel(0, 0), 11u);
}

} // namespace
