// Byte swaps and the two kinds of four-character code.
#include "core/ByteOrder.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(ByteOrder, Swaps)
{
    EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(ByteSwap16(0x1122), 0x2211);
    uint16 values[] = {0x0102, 0xA0B0, 0xFF00};
    ByteSwap16Array(values, values, 3);
    EXPECT_EQ(values[0], 0x0201);
    EXPECT_EQ(values[1], 0xB0A0);
    EXPECT_EQ(values[2], 0x00FF);
}

TEST(ByteOrder, ChunkIdsAndSystemCodes)
{
    // A chunk id's bytes in memory read as its text.
    const uint32 riff = FourCC("RIFF");
    uint8 bytes[4];
    WriteLittleEndian32(bytes, riff);
    EXPECT_EQ(std::memcmp(bytes, "RIFF", 4), 0);
    EXPECT_EQ(ReadU32Raw("WAVE"), FourCC("WAVE"));
    // The system's own codes put the first character in the highest byte.
    EXPECT_EQ(uint32('Sett'), 0x53657474u);
    EXPECT_EQ(ByteSwap32(FourCC("Sett")), uint32('Sett'));
    EXPECT_EQ(ReadBigEndian32(reinterpret_cast<const uint8*>("INAM")), uint32('INAM'));
}

} // namespace
