// Shrinking by whole factors: rounded box means per channel, the remainder columns and rows
// left out, and the factors refused.
#include "draw/BoxShrink.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BoxShrink, MeansOfBoxesPerChannel)
{
    const struct {
        int32 width, height, channels, factor;
        std::vector<uint8> pixels;
        std::vector<uint8> expected;
    } cases[] = {
        // 4 x 2 grey by 2: (0+10+20+31)/4 = 15.25 -> 15, (100+101+255+255)/4 = 177.75 -> 178.
        {4, 2, 1, 2, {0, 10, 100, 101, 20, 31, 255, 255}, {15, 178}},
        // A half rounds up: (1+2+2+2)/4 = 1.75 -> 2; (1+1+1+2)/4 = 1.25 -> 1; 2.5 -> 3.
        {2, 2, 1, 2, {1, 2, 2, 2}, {2}},
        {2, 2, 1, 2, {1, 1, 1, 2}, {1}},
        {2, 2, 1, 2, {2, 2, 3, 3}, {3}},
        // 5 x 3 by 2: the fifth column and the third row are left out.
        {5, 3, 1, 2, {4, 4, 8, 8, 99, 4, 4, 8, 8, 99, 99, 99, 99, 99, 99}, {4, 8}},
        // Channels stay apart: red 0 and 200, green 50 everywhere, blue 255 and 0.
        {2, 1, 3, 1, {0, 50, 255, 200, 50, 0}, {0, 50, 255, 200, 50, 0}},
        {2, 2, 3, 2, {0, 50, 255, 200, 50, 0, 0, 50, 255, 200, 50, 0}, {100, 50, 128}},
        // Four channels with alpha, by 3: the mean of nine pixels.
        {3, 3, 4, 3, {9, 0, 0, 255, 9, 0, 0, 255, 9, 0, 0, 255, 0, 9, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 0, 90, 0, 0, 0, 90, 0,
                          0, 0, 90, 0},
            {3, 3, 30, 85}},
    };
    for (const auto& c : cases) {
        std::vector<uint8> out(c.expected.size(), 77);
        ASSERT_TRUE(BoxShrink(c.pixels.data(), c.width, c.height, c.channels, c.factor, out.data()));
        EXPECT_EQ(out, c.expected) << c.width << "x" << c.height << " by " << c.factor;
    }
}

TEST(BoxShrink, RefusesFactorsThatLeaveNothing)
{
    const std::vector<uint8> pixels(12, 1);
    uint8 out[12] = {};
    EXPECT_FALSE(BoxShrink(pixels.data(), 3, 4, 1, 0, out));
    EXPECT_FALSE(BoxShrink(pixels.data(), 3, 4, 1, 4, out)) << "wider than the image";
    EXPECT_FALSE(BoxShrink(nullptr, 3, 4, 1, 2, out));
    EXPECT_FALSE(BoxShrink(pixels.data(), 3, 4, 1, 2, nullptr));
    EXPECT_EQ(out[0], 0);
}

// 16-bit samples (most significant byte first) come out as the rounded 8-bit value of their
// box's mean: a sixteen-bit value is its eight-bit one times 257.
TEST(BoxShrink, SixteenBitSamplesRoundToEightBits)
{
    const struct {
        int32 width, channels, factor;
        std::vector<uint16> samples; // the rows one after another
        std::vector<uint8> expected;
    } cases[] = {
        {2, 1, 2, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {255}},
        {2, 1, 2, {0x8080, 0x8080, 0x8080, 0x8080}, {128}},
        // Means of 0.5 and just below it, in eight-bit steps.
        {2, 1, 2, {0, 0, 0, 0x0202}, {1}},
        {2, 1, 2, {0, 0, 0, 0x0201}, {0}},
        // The byte order: 0x00FF is almost 1, where 0xFF00 would be 254.
        {2, 1, 2, {0x00FF, 0x00FF, 0x00FF, 0x00FF}, {1}},
        // Channels stay apart.
        {1, 3, 1, {0x1234, 0xABCD, 0xFF00}, {18, 171, 254}},
    };
    for (const auto& c : cases) {
        std::vector<uint8> bytes;
        for (uint16 sample : c.samples) {
            bytes.push_back(uint8(sample >> 8));
            bytes.push_back(uint8(sample));
        }
        BoxShrinker shrinker(c.width, c.channels, c.factor, 2);
        std::vector<uint8> out(c.expected.size(), 77);
        const size_t rowBytes = size_t(c.width) * size_t(c.channels) * 2;
        bool done = false;
        for (size_t at = 0; at < bytes.size(); at += rowBytes)
            done = shrinker.AddRow(bytes.data() + at, out.data());
        EXPECT_TRUE(done);
        EXPECT_EQ(out, c.expected) << c.samples[0];
    }
}
