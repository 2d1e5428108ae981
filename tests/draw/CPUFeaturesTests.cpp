// Decoding cpuid words into features, and the process-wide record.
#include "draw/CPUFeatures.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32 kOSXSAVE = 1u << 27, kAVX = 1u << 28, kFMA = 1u << 12;

bool has(const CPUFeatures& record, int32 feature)
{
    return (record.flags[feature / 32] >> (feature % 32)) & 1;
}

CPUIDWords intelLikeWords()
{
    CPUIDWords words;
    // "GenuineIntel": EBX "Genu", EDX "ineI", ECX "ntel".
    words.leaf0[1] = 0x756E6547;
    words.leaf0[3] = 0x49656E69;
    words.leaf0[2] = 0x6C65746E;
    words.leaf1[0] = 0x00000F6A;  // family field 0xF, model field 6
    words.leaf1[3] = (1u << 23) | (1u << 25) | (1u << 26);
    words.leaf1[2] = (1u << 19) | kAVX | kFMA;
    words.leaf7[1] = (1u << 5) | (1u << 16) | (1u << 3);
    return words;
}

TEST(CPUFeatures, DecodesVendorAndBaseFields)
{
    CPUFeatures record = DecodeCPUFeatures(intelLikeWords());
    EXPECT_STREQ(record.vendor.String(), "GenuineIntel");
    EXPECT_EQ(record.family, 15u); // base family only, not the extended one
    EXPECT_EQ(record.model, 6u);
    EXPECT_TRUE(has(record, kCPUMMX));
    EXPECT_TRUE(has(record, kCPUSSE2));
    EXPECT_TRUE(has(record, kCPUSSE41));
    EXPECT_TRUE(has(record, kCPUBMI1));
    EXPECT_FALSE(has(record, kCPUSSE3));
}

TEST(CPUFeatures, VectorStateNeedsTheOperatingSystem)
{
    CPUIDWords words = intelLikeWords();
    // Without OSXSAVE the processor's own AVX bits do not count.
    CPUFeatures record = DecodeCPUFeatures(words);
    for (int32 f : {kCPUAVX, kCPUAVX2, kCPUFMA, kCPUAVX512F})
        EXPECT_FALSE(has(record, f)) << f;

    words.leaf1[2] |= kOSXSAVE;
    words.xcr0 = 0x6;
    record = DecodeCPUFeatures(words);
    EXPECT_TRUE(has(record, kCPUAVX));
    EXPECT_TRUE(has(record, kCPUAVX2));
    EXPECT_TRUE(has(record, kCPUFMA));
    EXPECT_FALSE(has(record, kCPUAVX512F)); // opmask and ZMM state not enabled

    words.xcr0 = 0xE6;
    words.leaf1[2] &= ~kAVX; // the AVX-512 test does not ask for the AVX bit
    record = DecodeCPUFeatures(words);
    EXPECT_FALSE(has(record, kCPUAVX));
    EXPECT_TRUE(has(record, kCPUAVX512F));
}

TEST(CPUFeatures, QueriesOfThisProcessor)
{
    for (int32 never : {24, 26, -1, 38, 64, 1000})
        EXPECT_FALSE(CPUHasFeature(never)) << never;
#if defined(__x86_64__)
    EXPECT_TRUE(CPUHasFeature(kCPUSSE2));
    EXPECT_EQ(CPUVendor().Length(), 12);
#else
    EXPECT_FALSE(CPUHasFeature(kCPUSSE2));
#endif
    EXPECT_LE(CPUFamily(), 15u);
    EXPECT_LE(CPUModel(), 15u);
    EXPECT_EQ(HasSSE41(), CPUHasFeature(kCPUSSE41));
}

} // namespace
