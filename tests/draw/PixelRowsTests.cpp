// The row engines without bitmaps: the scalar twin, nearest scaling and strided copies.
#include "draw/PixelRows.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The row functions take byte addresses and strides in bytes, so the pixel vectors are handed over
// through this cast. The address holds only as long as the vector is not resized.
uint8* bytes(std::vector<uint32>& v)
{
    return reinterpret_cast<uint8*>(v.data());
}

TEST(PixelRows, ScalarKernels)
{
    struct Case {
        const char* name;
        bool blend;
        int32 opacity;
        uint32 source, target, result;
    };
    // Products are divided by 256 and floored, so full white does not survive a blend: 255 x 255 /
    // 256 gives 254, the 0xFE of the first case. The copy at 128 weighs all four channels, alpha
    // included: 255 x 128 / 256 gives 127, or 0x7F, whether the 255 comes from the source colour
    // or from the target alpha.
    const Case cases[] = {
        {"blend white over black", true, 255, 0xFFFFFFFF, 0xFF000000, 0xFFFEFEFE},
        // The plain-integer weight floor(128 x 255 / 256) = 127 gives 126, where the
        // SSE2 kernel gives 127.
        {"blend at 128", true, 128, 0xFFFFFFFF, 0xFF000000, 0xFF7E7E7E},
        {"copy at 128 ignores source alpha", false, 128, 0x00FFFFFF, 0xFF000000, 0x7F7F7F7F},
        {"copy at full", false, 255, 0x00FFFFFF, 0xFF000000, 0x00FFFFFF},
        {"opacity 0", true, 0, 0xFFFFFFFF, 0xFF000000, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Six pixels are 3 x 2 with a 12-byte stride, so the rows have no padding and the loop
        // below can check the whole vector.
        std::vector<uint32> source(6, c.source), target(6, c.target);
        BlendPixelRowsScalar(c.blend, c.opacity, bytes(source), 12, 3, 2, bytes(target), 12,
                             3, 2);
        for (uint32 p : target)
            EXPECT_EQ(p, c.result);
    }
}

TEST(PixelRows, EmptyBlocksAndNullAddressesDoNothing)
{
    // The source is all ones and the target all zeros, so a single pixel written by any of the
    // calls would show in the final comparison.
    std::vector<uint32> source(4, 0xFFFFFFFF), target(4, 0);
    BlendPixelRows(true, 255, bytes(source), 8, 0, 2, bytes(target), 8, 2, 2);
    BlendPixelRows(true, 255, bytes(source), 8, 2, 2, bytes(target), 8, 2, 0);
    BlendPixelRows(true, 255, nullptr, 8, 2, 2, bytes(target), 8, 2, 2);
    // A negative opacity counts as nothing to draw, also for a copy that ignores source alpha.
    BlendPixelRows(false, -3, bytes(source), 8, 2, 2, bytes(target), 8, 2, 2);
    ScalePixelsNearest(bytes(source), 8, 2, 2, bytes(target), 8, 0, 2);
    ScalePixelsNearest(bytes(source), 8, 2, 2, bytes(target), 8, 2, 0);
    ScalePixelsNearest(bytes(source), 8, 0, 2, bytes(target), 8, 2, 2);
    EXPECT_EQ(target, std::vector<uint32>(4, 0));
}

TEST(PixelRows, RowByRowWithStrides)
{
    // A 2 x 2 block out of 3-pixel-wide source rows onto 4-pixel-wide target rows.
    std::vector<uint32> source = {1, 2, 3, 4, 5, 6};
    std::vector<uint32> target(8, 0);
    // The target block is 4 wide but the source only 2, so two pixels per row are copied. Source
    // pixels 3 and 6 lie between the rows and must be skipped by the 12-byte stride; target
    // columns 2 and 3 must keep their zeros.
    BlendPixelRows(false, 255, bytes(source), 12, 2, 2, bytes(target), 16, 4, 2);
    EXPECT_EQ(target, (std::vector<uint32>{1, 2, 0, 0, 4, 5, 0, 0}));
}

// A pixel's value is its own index, row x size + column, so a scaled pixel tells which source
// pixel it was taken from.
std::vector<uint32> numberedBlock(int32 size)
{
    std::vector<uint32> block(size_t(size * size));
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint32(i);
    return block;
}

TEST(PixelRows, ScaleNearest)
{
    std::vector<uint32> small = numberedBlock(16);
    std::vector<uint32> large(32 * 32);
    // Doubling repeats each source pixel in a 2 x 2 square: target row 5, column 7 reads source
    // row 2, column 3, which holds 2 x 16 + 3 = 35.
    ScalePixelsNearest(bytes(small), 64, 16, 16, bytes(large), 128, 32, 32);
    for (int32 row = 0; row < 32; ++row)
        for (int32 column = 0; column < 32; ++column)
            ASSERT_EQ(large[size_t(row * 32 + column)], uint32((row / 2) * 16 + column / 2));

    std::vector<uint32> big = numberedBlock(32);
    std::vector<uint32> half(16 * 16);
    // Halving takes the even rows and columns without averaging: target row 1, column 3 reads 2 x
    // 32 + 6 = 70.
    ScalePixelsNearest(bytes(big), 128, 32, 32, bytes(half), 64, 16, 16);
    for (int32 row = 0; row < 16; ++row)
        for (int32 column = 0; column < 16; ++column)
            ASSERT_EQ(half[size_t(row * 16 + column)], uint32(row * 2 * 32 + column * 2));

    // Odd ratios stay inside the source.
    std::vector<uint32> three = numberedBlock(3);
    std::vector<uint32> seven(7 * 5);
    // The far corner is the risky one: column 6 x 3 / 7 and row 4 x 3 / 5 both floor to 2, the
    // last source pixel, 2 x 3 + 2 = 8.
    ScalePixelsNearest(bytes(three), 12, 3, 3, bytes(seven), 28, 7, 5);
    EXPECT_EQ(seven.front(), 0u);
    EXPECT_EQ(seven.back(), 8u);
}

TEST(PixelRows, CopyStridedBySize)
{
    for (int32 size : {1, 2, 4, 3, 6}) {
        SCOPED_TRACE(size);
        // Four elements of the given size, 2 sizes apart in the source and 3 sizes apart in the
        // target. The bytes count up from 1 and reach at most 48, so none is zero and a copied
        // byte cannot be mistaken for an untouched one.
        std::vector<uint8> source(size_t(size) * 2 * 4);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = uint8(i + 1);
        std::vector<uint8> target(size_t(size) * 3 * 4, 0);
        CopyStrided(source.data(), size * 2, target.data(), size * 3, 4, size);
        for (int32 element = 0; element < 4; ++element)
            for (int32 b = 0; b < size; ++b) {
                EXPECT_EQ(target[size_t(element * size * 3 + b)],
                          source[size_t(element * size * 2 + b)]);
                // The bytes right behind an element belong to the gap; a copy wider than the
                // element size would leave nonzero values here.
                EXPECT_EQ(target[size_t(element * size * 3 + size + b)], 0);
            }
    }
}

} // namespace
