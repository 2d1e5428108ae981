// DecodeUTF8: what each byte sequence decodes to and how far it moves, including the
// malformed and cut-short sequences file names can hold.
#include "draw/FontUTF8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::vector<int32> codes;
};

// Decodes until the end, a zero byte or the first negative code. That negative code is kept as the
// last element, so an expected list ending in -1 means decoding failed there and nothing after it
// was read.
std::vector<int32> decodeAll(const std::string& bytes)
{
    std::vector<int32> codes;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end && *p != 0) {
        const int32 code = DecodeUTF8(&p, end);
        codes.push_back(code);
        if (code < 0)
            break;
    }
    return codes;
}

TEST(DecodeUTF8, SequencesDecodeAsTheLeadByteAsks)
{
    // Two bytes join as (0x03 << 6) | 0x29 = 0xE9 for C3 A9. Literals such as "\x80" "A" are split
    // because A is a hex digit and would otherwise extend the escape. Cases holding a zero byte
    // pass an explicit length, since building the string from a plain literal would stop at that
    // zero.
    const DecodeCase cases[] = {
        {"ASCII", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x99\xAD", {0x266D}},
        {"four bytes", "\xF0\x9F\x8E\xB5", {0x1F3B5}},
        {"stray continuation byte is its own low bits", "\x80" "A", {0x00, 'A'}},
        {"stray continuation 0xBF", "\xBFx", {0x3F, 'x'}},
        {"continuation bytes are not checked", "\xC3" "A", {(0x03 << 6) | ('A' & 0x3F)}},
        {"cut short by the end", "a\xE2\x99", {'a', -1}},
        {"cut short by a zero byte", std::string("\xE2\0\x99", 3), {-1}},
        {"zero byte ends the text", std::string("ab\0cd", 5), {'a', 'b'}},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(decodeAll(c.bytes), c.codes) << c.what;
}

TEST(DecodeUTF8, NeverReadsPastTheGivenEnd)
{
    const char text[] = "\xF0\x9F\x8E\xB5";
    // The bytes after the given end are really there, so a decoder that ignored the end would
    // return 0x1F3B5 instead of -1.
    for (int32 length = 1; length < 4; ++length) {
        const char* p = text;
        EXPECT_EQ(DecodeUTF8(&p, text + length), -1);
        EXPECT_LE(p, text + length);
    }
}

TEST(CountUTF8Chars, CountsCodePointsAsDecoded)
{
    EXPECT_EQ(CountUTF8Chars(""), 0);
    EXPECT_EQ(CountUTF8Chars(nullptr), 0);
    // Five characters for "Kick ", one for the three-byte sign and four for ".wav" make 10, from
    // 12 bytes.
    EXPECT_EQ(CountUTF8Chars("Kick \xE2\x99\xAD.wav"), 10);
    EXPECT_EQ(CountUTF8Chars("\x80\x80"), 2);
    // The cut-short sequence adds nothing to the count, leaving a and b.
    EXPECT_EQ(CountUTF8Chars("ab\xE2\x99"), 2);
}

} // namespace
