// Bitmaps over built-in TGA blocks: one bitmap per block, rows read top first, the note
// marker diamonds drawn at build time, and the alpha helpers used on such images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/BuiltinImages.h"
#include "draw/MarkerImages.h"
#include "draw/PBitmap.h"

namespace {

// A block in memory placed as the program places its images: pixels on a word boundary.
class PlacedBlock {
public:
    explicit PlacedBlock(const std::vector<uint8>& bytes) : fWords(bytes.size() / 4 + 2)
    {
        std::memcpy(Data(), bytes.data(), bytes.size());
    }
    uint8* Data() { return reinterpret_cast<uint8*>(fWords.data()) + 2; }

private:
    std::vector<uint32> fWords;
};

// A 3 x 2 block whose pixels count up from the top-left.
std::vector<uint8> smallBlock()
{
    std::vector<uint8> block(18, 0);
    block[2] = 2;
    block[12] = 3;
    block[14] = 2;
    block[16] = 32;
    for (uint32 i = 0; i < 6; ++i) {
        const uint32 pixel = 0xFF000000 | i;
        for (int shift = 0; shift < 32; shift += 8)
            block.push_back(uint8(pixel >> shift));
    }
    return block;
}

TEST(BuiltinImages, OneBitmapPerBlock)
{
    PBitmap* strong = BitmapForTGA(kStrongMarkerTGA);
    ASSERT_NE(strong, nullptr);
    EXPECT_EQ(BitmapForTGA(kStrongMarkerTGA), strong);
    EXPECT_EQ(strong->pixels, kStrongMarkerTGA + 18) << "shown in place, not copied";
    EXPECT_FALSE(strong->ownsPixels);
    EXPECT_EQ(strong->width, 16);
    EXPECT_EQ(strong->height, 16);
    EXPECT_EQ(strong->bytesPerPixel, 4);
    EXPECT_EQ(strong->clip, PRect(0, 0, 16, 16));

    PlacedBlock copy(std::vector<uint8>(kStrongMarkerTGA, kStrongMarkerTGA + kMarkerTGASize));
    PBitmap* other = BitmapForTGA(copy.Data());
    EXPECT_NE(other, strong) << "equal bytes elsewhere are another image";
    EXPECT_EQ(other->GetPixel(7, 7), strong->GetPixel(7, 7));
}

TEST(BuiltinImages, RowsAreReadTopFirst)
{
    PlacedBlock block(smallBlock());
    const IconCacheEntry entry(block.Data());
    std::unique_ptr<PBitmap> view = entry.NewBitmap();
    EXPECT_FALSE(view->ownsPixels);
    EXPECT_EQ(view->width, 3);
    EXPECT_EQ(view->height, 2);
    EXPECT_EQ(view->GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(view->GetPixel(2, 1), 0xFF000005u);

    PBitmap target;
    target.ownsPixels = false;
    entry.ToBitmap(target);
    EXPECT_EQ(target.pixels, block.Data() + 18);
    EXPECT_EQ(target.clip, PRect(0, 0, 3, 2));
}

TEST(BuiltinImages, MarkerDiamonds)
{
    struct Case {
        const uint8* block;
        uint32 fill;
        int32 firstRow; // the diamond's top and bottom rows; as wide as it is high
        int32 lastRow;
    };
    const Case cases[] = {
        {kWeakAccentMarkerTGA, 0xFFC9E7FF, 1, 13},
        {kMediumAccentMarkerTGA, 0xFF70C1FF, 1, 13},
        {kStrongMarkerTGA, 0xFF0090FF, 0, 14},
        {kSelectedMarkerTGA, 0xFF000000, 1, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.block[17] & 0x20, 0x20) << "the header says: first row at the top";
        EXPECT_EQ(reinterpret_cast<uintptr_t>(c.block + 18) % 4, 0u);
        PBitmap* marker = BitmapForTGA(c.block);
        EXPECT_EQ(marker->GetPixel(7, 7), c.fill);
        for (int32 row = 0; row < 16; ++row) {
            int32 set = 0;
            for (int32 column = 0; column < 16; ++column)
                set += marker->GetPixel(column, row) != 0 ? 1 : 0;
            const bool inside = row >= c.firstRow && row <= c.lastRow;
            EXPECT_EQ(set, inside ? c.lastRow - c.firstRow + 1 - 2 * std::abs(row - 7) : 0)
                << "row " << row;
        }
        // The rim: black outside a grey ring, or grey around the selected marker's black.
        const bool selected = c.block == kSelectedMarkerTGA;
        EXPECT_EQ(marker->GetPixel(7, c.firstRow), selected ? 0xFF8E8E8Eu : 0xFF000000u);
        if (!selected) {
            EXPECT_EQ(marker->GetPixel(7, c.firstRow + 1), 0xFF8E8E8Eu);
        }
    }
}

TEST(BuiltinImages, AlphaHelpers)
{
    PBitmap bitmap(PRect(0, 0, 2, 1), 4);
    bitmap.SetPixel(0, 0, 0xFF123456);
    bitmap.SetPixel(1, 0, 0x81000000);
    bitmap.TintPixels();
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF1E96FFu);
    EXPECT_EQ(bitmap.GetPixel(1, 0), 0x811E96FFu);
    bitmap.HalveAlpha();
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x7F1E96FFu);
    EXPECT_EQ(bitmap.GetPixel(1, 0), 0x401E96FFu);

    std::unique_ptr<PBitmap> copy = PBitmap::CopyWithPixels(bitmap);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->pixels, bitmap.pixels);
    EXPECT_TRUE(copy->ownsPixels);
    EXPECT_EQ(copy->GetPixel(1, 0), 0x401E96FFu);
}

} // namespace
