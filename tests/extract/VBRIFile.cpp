#include "tests/extract/VBRIFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/audio/ChunkBytes.h"

void MakeVBRIFile(const std::string& xingFile, const std::string& path)
{
    Bytes bytes = ReadFileBytes(xingFile);
    ASSERT_GT(bytes.size(), 200u) << xingFile;
    const auto at32 = [&](size_t offset) {
        return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 | uint32_t(bytes[offset + 2]) << 8
            | bytes[offset + 3];
    };
    // MPEG-1 stereo: the tag lies behind 4 header and 32 side-information bytes.
    ASSERT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "Xing");
    ASSERT_EQ(at32(40) & 3, 3u) << "frames and bytes";
    const uint32_t frames = at32(44);
    const uint32_t size = at32(48);
    const auto put16 = [&](size_t offset, uint32_t value) {
        bytes[offset] = uint8_t(value >> 8);
        bytes[offset + 1] = uint8_t(value);
    };
    const auto put32 = [&](size_t offset, uint32_t value) {
        put16(offset, value >> 16);
        put16(offset + 2, value & 0xFFFF);
    };
    // The frame stays as long as lame made it; its side information and tag become zeros.
    std::fill(bytes.begin() + 4, bytes.begin() + 200, 0);
    std::copy_n("VBRI", 4, bytes.begin() + 36);
    put16(40, 1);   // version
    put16(42, 576); // encoder delay
    put16(44, 75);  // quality
    put32(46, size);
    put32(50, frames);
    WriteFileBytes(path, bytes);
}
