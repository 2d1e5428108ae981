// Span kernels: exact results of each blend, the count rule, the scalar mask variant, and
// the SSE2 kernels against their portable copies on random spans.
#include "draw/PixelKernels.h"

#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Pixels are written as 0xAARRGGBB, so both constants are opaque.
constexpr uint32 kBlack = 0xFF000000;
constexpr uint32 kWhite = 0xFFFFFFFF;

TEST(PixelKernels, CountOfZeroOrLessTouchesNothing)
{
    uint32 pixels[2] = {0x12345678, 0x9ABCDEF0};
    const uint32 source[2] = {kWhite, kWhite};
    const uint8 coverage[2] = {255, 255};
    // Negative counts matter because converting one to an unsigned size would turn it into a huge
    // length.
    for (int32 count : {0, -1, -100}) {
        FillPixelSpan(pixels, count, 0);
        BlendColorSpan(pixels, count, kWhite);
        SetAlphaSpan(pixels, count, 0);
        // MultiplyAlphaSpan takes the colour before the count, unlike the other colour kernels.
        // Both are integers, so swapped arguments would still compile.
        MultiplyAlphaSpan(pixels, 0, count);
        CopyPixelSpan(source, pixels, count);
        BlendPixelSpan(source, pixels, count);
        BlendPixelSpanOpacity(source, pixels, count, 255);
        BlendColorMaskSpan(coverage, pixels, count, kWhite);
        BlendColorMaskSpanScalar(coverage, pixels, count, kWhite);
    }
    EXPECT_EQ(pixels[0], 0x12345678u);
    EXPECT_EQ(pixels[1], 0x9ABCDEF0u);
    // Here the count is positive and the pointer is null, which also has to return without a
    // write.
    MultiplyAlphaSpan(nullptr, 0, 5);
}

TEST(PixelKernels, ColourKernels)
{
    struct Case {
        const char* name;
        uint32 before;
        uint32 color;
        // The three kernels in this table share one signature. MultiplyAlphaSpan has another
        // argument order and is checked after the loop.
        void (*kernel)(uint32*, int32, uint32);
        uint32 after;
    };
    // The blend rows fit d + ((c - d) * a >> 8), rounded down. White over black gives 255 * 255 >>
    // 8 = 254, so even an opaque colour stops at FE, while black over white reaches 0 because the
    // negative difference is rounded down too. The target's alpha moves toward 255, not toward the
    // colour's alpha: from 0 with 0x80 it becomes 0x7F.
    const Case cases[] = {
        {"blend alpha 0 changes nothing", 0x80102030, 0x00FFFFFF, BlendColorSpan, 0x80102030},
        {"blend white over black", kBlack, kWhite, BlendColorSpan, 0xFFFEFEFE},
        {"blend black over white", kWhite, kBlack, BlendColorSpan, kBlack},
        {"blend alpha moves toward 255", 0x00000000, 0x80FF0000, BlendColorSpan, 0x7F7F0000},
        {"blend half red over black", kBlack, 0x80FF0000, BlendColorSpan, 0xFF7F0000},
        {"set alpha", 0x11223344, 0x80FFFFFF, SetAlphaSpan, 0x80223344},
        {"fill", 0x11223344, 0x01020304, FillPixelSpan, 0x01020304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three pixels are not a multiple of two or four, so a kernel that works in groups has to
        // treat the remainder the same way.
        uint32 pixels[3] = {c.before, c.before, c.before};
        c.kernel(pixels, 3, c.color);
        for (uint32 p : pixels)
            EXPECT_EQ(p, c.after);
    }

    uint32 alphas[3] = {0xFF102030, 0x80102030, 0x00102030};
    // Only the alpha of the colour counts: 255 * 255 >> 8 = 0xFE and 128 * 255 >> 8 = 0x7F.
    // Multiplying by 255 therefore still lowers alpha by one step.
    MultiplyAlphaSpan(alphas, 0xFF000000, 3);
    EXPECT_EQ(alphas[0], 0xFE102030u);
    EXPECT_EQ(alphas[1], 0x7F102030u);
    MultiplyAlphaSpan(alphas, 0x00FFFFFF, 3);
    EXPECT_EQ(alphas[0], 0x00102030u);
}

TEST(PixelKernels, PixelKernels)
{
    struct Case {
        const char* name;
        uint32 source;
        uint32 destination;
        int32 opacity; // -1: BlendPixelSpan
        uint32 after;
    };
    // The target's alpha is blended like a colour channel, toward the source's alpha: half white
    // over opaque black gives 255 + ((128 - 255) * 128 >> 8) = 191 = 0xBF, so an opaque target can
    // become translucent. Opacity 255 is not the same as no opacity, since scaling the alpha
    // rounds down once more and white ends at FD, not FE.
    const Case cases[] = {
        {"transparent source", 0x00FFFFFF, 0xFF123456, -1, 0xFF123456},
        {"white over black", kWhite, kBlack, -1, 0xFFFEFEFE},
        {"half white over black", 0x80FFFFFF, kBlack, -1, 0xBF7F7F7F},
        {"white over black at 255", kWhite, kBlack, 255, 0xFFFDFDFD},
        {"black over white at 255", kBlack, kWhite, 255, 0xFF010101},
        {"white over black at 128", kWhite, kBlack, 128, 0xFF7F7F7F},
        {"opacity 0", kWhite, kBlack, 0, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32 source[3] = {c.source, c.source, c.source};
        uint32 destination[3] = {c.destination, c.destination, c.destination};
        if (c.opacity < 0)
            BlendPixelSpan(source, destination, 3);
        else
            BlendPixelSpanOpacity(source, destination, 3, c.opacity);
        for (uint32 p : destination)
            EXPECT_EQ(p, c.after);
    }
}

TEST(PixelKernels, MaskKernels)
{
    struct Case {
        uint8 coverage;
        uint32 color;
        uint32 destination;
        uint32 sse2;
        uint32 scalar;
    };
    // The two variants differ by design of this table. In the fourth row the SSE2 kernel first
    // takes g = 255 * 64 >> 8 = 63, so colour gives 255 * 63 >> 8 = 0x3E and alpha (0x40 | 0x3F) *
    // 63 >> 8 = 0x1F. The scalar one blends all four channels by the coverage alone: 255 * 255 >>
    // 8 = 0xFE and 64 * 255 >> 8 = 0x3F. They cannot be swapped without changing pixels.
    const Case cases[] = {
        {0, kWhite, kBlack, kBlack, kBlack},
        {255, kWhite, kBlack, 0xFFFDFDFD, 0xFFFEFEFE},
        {128, kWhite, kBlack, 0xFF7E7E7E, 0xFF7F7F7F},
        // A translucent colour: the SSE2 target alpha is the colour's alpha OR g.
        {255, 0x40FFFFFF, 0x00000000, 0x1F3E3E3E, 0x3FFEFEFE},
        {128, 0x80FF0000, 0x00000000, 0x303F0000, 0x407F0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "coverage " << int(c.coverage) << " colour "
                                        << std::hex << c.color);
        const uint8 coverage[3] = {c.coverage, c.coverage, c.coverage};
        uint32 sse2[3] = {c.destination, c.destination, c.destination};
        uint32 scalar[3] = {c.destination, c.destination, c.destination};
        BlendColorMaskSpan(coverage, sse2, 3, c.color);
        BlendColorMaskSpanScalar(coverage, scalar, 3, c.color);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(sse2[i], c.sse2);
            EXPECT_EQ(scalar[i], c.scalar);
        }
    }
}

TEST(PixelKernels, CopyPixelSpanCopiesExactly)
{
    // The first pixel is fully transparent but has colour bits, which a plain copy has to keep.
    const uint32 source[3] = {0x00FFFFFF, 0x80123456, kBlack};
    uint32 destination[3] = {};
    CopyPixelSpan(source, destination, 3);
    EXPECT_EQ(std::memcmp(source, destination, sizeof source), 0);
}

// Random pixels biased toward the alphas that matter: 0, 255 and everything between.
std::vector<uint32> randomPixels(std::mt19937& random, size_t count)
{
    std::vector<uint32> pixels(count);
    for (uint32& p : pixels) {
        p = random();
        // About a quarter of the pixels get alpha 0, a quarter alpha 255, and the rest keep a
        // random alpha.
        switch (random() % 4) {
        case 0: p &= 0x00FFFFFF; break;
        case 1: p |= 0xFF000000; break;
        default: break;
        }
    }
    return pixels;
}

TEST(PixelKernels, SSE2MatchesPortableOnRandomSpans)
{
    // The fixed seed repeats the same spans on every run, so the round in a failure message can be
    // found again. Adding or removing a draw changes all the values after it.
    std::mt19937 random(20261216);
    for (int round = 0; round < 400; ++round) {
        // Counts run from 0 to 36, which covers empty spans, spans shorter than a group, and each
        // remainder after several groups.
        int32 count = int32(random() % 37);
        // Offsets 0 and 1 put the destination on and off an 8-byte boundary.
        for (int32 offset : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " count " << count
                                            << " offset " << offset);
            std::vector<uint32> source = randomPixels(random, size_t(count + 2));
            // Two spare pixels leave room for offset 1 and at least one pixel behind the span,
            // where a write that goes too far shows up.
            std::vector<uint32> destination = randomPixels(random, size_t(count + 2));
            std::vector<uint8> coverage(size_t(count + 2));
            for (uint8& m : coverage)
                m = uint8(random());
            uint32 color = randomPixels(random, 1)[0];
            int32 opacity = int32(random() % 256);

            // Each kernel works on its own copy of the same destination. The whole vectors are
            // compared, so pixels before and after the span count as well.
            auto check = [&](auto kernel, auto portable) {
                std::vector<uint32> a = destination, b = destination;
                kernel(a.data() + offset);
                portable(b.data() + offset);
                EXPECT_EQ(a, b);
            };
            // The source takes the opposite offset, 1 for 0 and 0 for 1, so source and destination
            // are not aligned alike.
            const uint32* s = source.data() + (offset ^ 1);
            check([&](uint32* d) { BlendColorSpan(d, count, color); },
                  [&](uint32* d) { BlendColorSpanPortable(d, count, color); });
            check([&](uint32* d) { BlendPixelSpan(s, d, count); },
                  [&](uint32* d) { BlendPixelSpanPortable(s, d, count); });
            check([&](uint32* d) { BlendPixelSpanOpacity(s, d, count, opacity); },
                  [&](uint32* d) { BlendPixelSpanOpacityPortable(s, d, count, opacity); });
            // The mask starts one byte into its vector, so the kernel cannot count on aligned
            // coverage; the two spare bytes keep the span inside.
            check([&](uint32* d) { BlendColorMaskSpan(coverage.data() + 1, d, count, color); },
                  [&](uint32* d) {
                      BlendColorMaskSpanPortable(coverage.data() + 1, d, count, color);
                  });
        }
    }
}

} // namespace
