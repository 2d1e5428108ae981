// Time signatures: the stored word, refused words, texts of valid and invalid signatures,
// denominator codes, the tick measures and the lowest flag index.
#include "core/Signature.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/PBuffer.h"
#include "core/PString.h"

namespace {

// The bytes written so far (a written buffer holds zeroed room past its position).
std::vector<uint8> bytesOf(const PBuffer& buffer)
{
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

TEST(Signature, StoredWordReadsBack)
{
    struct Case {
        Signature signature;
        std::vector<uint8> bytes;
    };
    const std::vector<Case> cases = {
        {{4, 4}, {0x04, 0x04, 0x00, 0x01}},
        {{6, 8}, {0x06, 0x08, 0x00, 0x01}},
        {{16, 16}, {0x10, 0x10, 0x00, 0x01}},
        // Any negative denominator is stored as 0xFF, which reads back as -1.
        {{3, -5}, {0x03, 0xFF, 0x00, 0x01}},
    };
    for (const Case& c : cases) {
        PBuffer buffer;
        c.signature.Write(buffer);
        EXPECT_EQ(bytesOf(buffer), c.bytes) << int(c.signature.numerator) << "/" << int(c.signature.denominator);
        buffer.SetPosition(0);
        Signature read{1, 1};
        EXPECT_EQ(read.Read(buffer), P_OK);
        EXPECT_EQ(read.numerator, c.signature.numerator);
        EXPECT_EQ(read.denominator, c.signature.denominator < 0 ? -1 : c.signature.denominator);
        EXPECT_EQ(buffer.Position(), 4);
    }

    // Two signatures written one after the other read back in order.
    PBuffer buffer;
    Signature{3, 4}.Write(buffer);
    Signature{7, 8}.Write(buffer);
    buffer.SetPosition(0);
    Signature first, second;
    ASSERT_EQ(first.Read(buffer), P_OK);
    ASSERT_EQ(second.Read(buffer), P_OK);
    EXPECT_EQ(first, (Signature{3, 4}));
    EXPECT_EQ(second, (Signature{7, 8}));
    EXPECT_NE(first, second);
}

TEST(Signature, WordsWithoutTheMarkerAreRefused)
{
    const std::vector<std::vector<uint8>> refused = {
        {0x00, 0x00, 0x00, 0x00},  // zero-filled
        {0x04, 0x04, 0x00, 0x00},  // top byte 0
        {0x04, 0x04, 0x00, 0x02},  // another top byte
        {0x04, 0x04, 0x00},        // three bytes: the word runs past the end
        {},                        // nothing left to read
    };
    for (const std::vector<uint8>& bytes : refused) {
        PBuffer buffer;
        buffer.SetView(bytes.data(), int32(bytes.size()));
        Signature signature{5, 8};
        EXPECT_EQ(signature.Read(buffer), P_ERROR) << bytes.size() << " bytes";
        EXPECT_EQ(signature, (Signature{5, 8}));
    }
}

TEST(Signature, TextsOfValidAndInvalidSignatures)
{
    struct Case {
        Signature signature;
        const char* text;
        const char* numerator;
        const char* denominator;
    };
    const std::vector<Case> cases = {
        {{4, 4}, "4/4", "4", "4"},
        {{6, 8}, "6/8", "6", "8"},
        {{1, 1}, "1/1", "1", "1"},
        {{16, 16}, "16/16", "16", "16"},
        {{17, 4}, "-/-", "-", "-"},
        {{0, 4}, "-/-", "-", "-"},
        {{3, 3}, "-/-", "-", "-"},
        {{4, 32}, "-/-", "-", "-"},
        {{-4, 4}, "-/-", "-", "-"},
    };
    for (const Case& c : cases) {
        PString text("old"), numerator("old"), denominator("old");
        c.signature.ToText(text);
        c.signature.NumeratorText(numerator);
        c.signature.DenominatorText(denominator);
        EXPECT_STREQ(text.String(), c.text);
        EXPECT_STREQ(numerator.String(), c.numerator);
        EXPECT_STREQ(denominator.String(), c.denominator);
    }
}

TEST(Signature, DenominatorCodes)
{
    const std::vector<std::pair<int8, int32>> cases = {
        {1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {32, 5}, {3, 2}, {0, 2}, {-1, 2}, {64, 2}};
    for (const auto& [denominator, code] : cases)
        EXPECT_EQ((Signature{4, denominator}.GetDenominatorCode()), code) << int(denominator);
}

TEST(Signature, TickMeasures)
{
    struct Case {
        Signature signature;
        int32 unit;
        int32 bar;
    };
    const std::vector<Case> cases = {
        {{4, 4}, 256, 1024},
        {{3, 4}, 256, 768},
        {{6, 8}, 128, 768},
        {{7, 16}, 64, 448},
        {{1, 1}, 1024, 1024},
        {{5, 2}, 512, 2560},
        {{16, 16}, 64, 1024},
        // Invalid signatures fall back to one quarter note for both, not to a 4/4 bar.
        {{0, 4}, 256, 256},
        {{4, 3}, 256, 256},
        {{17, 4}, 256, 256},
        {{4, 32}, 256, 256},
        {{-4, 4}, 256, 256},
        {{4, 0}, 256, 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.signature.GetDenominatorTicks(), c.unit)
            << int(c.signature.numerator) << "/" << int(c.signature.denominator);
        EXPECT_EQ(c.signature.GetTicksPerBar(), c.bar)
            << int(c.signature.numerator) << "/" << int(c.signature.denominator);
    }
}

TEST(Signature, RoundToBar)
{
    struct Case {
        Signature signature;
        int32 position;
        int32 origin;
        int32 expected;
    };
    const std::vector<Case> cases = {
        {{3, 4}, 1000, 0, 768},
        {{3, 4}, 768, 0, 768},
        {{3, 4}, 767, 0, 0},
        // Before the origin the division truncates toward zero: the boundary nearer the origin.
        {{4, 4}, 1000, 2048, 1024},
        {{4, 4}, -1, 0, 0},
        {{4, 4}, -1025, 0, -1024},
        {{6, 8}, 1600, 100, 868},
        {{7, 5}, 1000, 300, 300},
        {{0, 4}, 1000, 17, 17},
        // The whole range stays defined: no overflow at the ends.
        {{1, 16}, INT32_MAX, INT32_MIN, 2147483584},
        {{4, 4}, INT32_MIN, INT32_MAX, -2147482625},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Signature::RoundToBar(c.signature, c.position, c.origin), c.expected)
            << int(c.signature.numerator) << "/" << int(c.signature.denominator) << " at " << c.position
            << " from " << c.origin;
    }
}

TEST(Signature, LowestFlagIndex)
{
    const std::vector<std::pair<uint32, int32>> cases = {
        {0x0, -1}, {0x1, 0}, {0x2, 1}, {0x4, 2}, {0x8, 3}, {0xC, 2}, {0xF, 0},
        // Only bits 0 to 3 count.
        {0x10, -1}, {0xFFFFFFF0, -1}, {0x18, 3}};
    for (const auto& [flags, index] : cases)
        EXPECT_EQ(LowestFlagIndex(flags), index) << std::hex << flags;
}

} // namespace
