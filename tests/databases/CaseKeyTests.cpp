// Hashing ignoring ASCII case: eight bytes at a time, every byte value lowered exactly as
// LowerASCII lowers it, so that names differing only in ASCII case hash alike and bytes
// next to the letters ("@", "[", "`", "{", bytes from 0x80 up) stay what they are.
#include "music/databases/CaseKey.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>

namespace {

TEST(CaseKey, WordsLowerEveryByteAsLowerASCII)
{
    for (int value = 0; value < 256; ++value) {
        for (int place = 0; place < 8; ++place) {
            // The byte among neighbours that are capitals and that are not.
            unsigned char bytes[8] = {'A', 'z', '@', 'Z', 0x80, '[', 'M', 0xC1};
            bytes[place] = uint8(value);
            uint64 word = 0;
            std::memcpy(&word, bytes, 8);
            const uint64 lowered = LowerASCIIWord(word);
            unsigned char result[8];
            std::memcpy(result, &lowered, 8);
            for (int i = 0; i < 8; ++i) {
                ASSERT_EQ(result[i], uint8(LowerASCII(char(bytes[i])))) << "byte " << value << " at " << place;
            }
        }
    }
}

TEST(CaseKey, NamesDifferingInCaseOnlyHashAlike)
{
    std::mt19937 random(3);
    const CaseInsensitiveHash hash;
    for (int length = 0; length <= 40; ++length) {
        std::string name(size_t(length), 'x');
        for (char& c : name)
            c = char(' ' + random() % 95);
        std::string flipped = name;
        for (char& c : flipped) {
            if (random() % 2 == 0 && std::isalpha(uint8(c)))
                c = char(c ^ 0x20);
        }
        EXPECT_EQ(hash(name), hash(flipped)) << name;
        EXPECT_TRUE(CaseInsensitiveEqual()(name, flipped));
    }
    // Bytes beside the letters are not folded onto them; length and place count.
    EXPECT_NE(hash("@"), hash("`"));
    EXPECT_NE(hash("a[b"), hash("a{b"));
    EXPECT_NE(hash("Chord 12"), hash("Chord 21"));
    EXPECT_NE(hash("Chord 1"), hash("Chord 1 "));
    EXPECT_NE(hash("abcdefgh"), hash(std::string_view("abcdefgh\0", 9)));
}

} // namespace
