// Searching, patterns, cutting, trimming, shortening and character classes of PString.
#include "core/PString.h"

#include <gtest/gtest.h>

#include "core/TArray.h"

namespace {

struct TextCase {
    const char* text;
    const char* expected;
};

TEST(PStringSearch, PositionsAndCounts)
{
    const PString text("kick_01.wav");
    // The result is a zero-based byte position, or -1 when nothing is found. An empty search text
    // is found at 0.
    EXPECT_EQ(text.IndexOf(PString("01")), 5);
    EXPECT_EQ(text.IndexOf(PString("02")), -1);
    EXPECT_EQ(text.IndexOf(PString("")), 0);
    // IndexAfter gives the position just past the match, here 0 + 5. A miss gives -1 and not the
    // length, so check it before cutting.
    EXPECT_EQ(text.IndexAfter(PString("kick_")), 5);
    EXPECT_EQ(text.IndexAfter(PString("snare")), -1);
    EXPECT_EQ(text.IndexOfChar('k'), 0);
    EXPECT_EQ(text.LastIndexOfChar('k'), 3);
    EXPECT_EQ(text.IndexOfChar('z'), -1);
    // Byte 0 is treated as absent by the search and by the count, although a terminator ends the
    // text. LastChar returns 0 for an empty string, which then means "no character".
    EXPECT_EQ(text.IndexOfChar(0), -1);
    EXPECT_EQ(text.CountChar('k'), 2);
    EXPECT_EQ(text.CountChar(0), 0);
    EXPECT_EQ(text.LastChar(), 'v');
    EXPECT_EQ(PString().LastChar(), 0);
}

TEST(PStringSearch, FindPattern)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* found;
    };
    // The result is the matched part of the text, and empty means no match. '#' takes one digit,
    // so "{#}" fails on "{12}", where '}' meets the 2. 'n' takes a run of digits, 'N' also a sign
    // before it, and 'W' a run of blanks. In "+N" on "--5", '+' takes the first minus and 'N'
    // takes "-5".
    const Case cases[] = {
        {"name{7}.txt", "{#}", "{7}"},
        {"name{12}.txt", "{#}", ""},
        {"name{12}.txt", "{##}", "{12}"},
        {"x-12y", "N", "-12"},
        {"x+7y", "N", "+7"},
        {"take 042 final", "n", "042"},
        {"abc", "?", "a"},
        {"ab", "b?", ""},         // '?' never matches past the end
        {"ab", "abc", ""},        // longer than the text
        {"Track  5", "$W#", "k  5"},
        {"aB", "aA", "aB"},
        {"a#1.", "\\##", "#1"},   // an escaped byte is literal
        {"a#1", "\\##", ""},      // the escape counts in the pattern's length
        {"a\\", "\\", "\\"},      // a lone trailing backslash stands for itself
        {"10 x 20", "nWxWn", "10 x 20"},
        {"12a", "na", "12a"},
        {"123", "n3", ""},        // 'n' keeps every digit it took: nothing is retried
        {"--5", "+N", "--5"},
        {"abc", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PString(c.text).FindPattern(PString(c.pattern)).String(), c.found)
            << c.text << " / " << c.pattern;
}

TEST(PStringSearch, CuttingAroundAByte)
{
    // The second argument keeps the separator in the result. The third decides what a missing
    // separator gives: true for an empty string, false for the whole text.
    const PString text("a/b/c");
    EXPECT_STREQ(text.BeforeChar('/').String(), "a");
    EXPECT_STREQ(text.BeforeChar('/', true).String(), "a/");
    EXPECT_STREQ(text.BeforeLastChar('/').String(), "a/b");
    EXPECT_STREQ(text.BeforeLastChar('/', true).String(), "a/b/");
    EXPECT_STREQ(text.AfterChar('/').String(), "b/c");
    EXPECT_STREQ(text.AfterChar('/', true).String(), "/b/c");
    EXPECT_STREQ(text.AfterLastChar('/').String(), "c");
    EXPECT_STREQ(text.AfterLastChar('/', true).String(), "/c");
    // BeforeChar returns the whole text by default when the byte is missing. BeforeString in the
    // next test returns an empty one, so the two cannot be swapped without a look at this case.
    EXPECT_STREQ(text.BeforeChar('x').String(), "a/b/c");
    EXPECT_STREQ(text.BeforeChar('x', false, true).String(), "");
    EXPECT_STREQ(text.AfterLastChar('x', true, false).String(), "a/b/c");
    EXPECT_STREQ(text.AfterLastChar('x', true, true).String(), "");
}

TEST(PStringSearch, CuttingAroundATextOrASet)
{
    const PString text("key = value");
    EXPECT_STREQ(text.BeforeString(PString(" = ")).String(), "key");
    EXPECT_STREQ(text.AfterString(PString(" = ")).String(), "value");
    // Here the flag after the search text covers the miss, and true returns the whole text. In the
    // byte versions the argument in that place keeps the separator instead.
    EXPECT_STREQ(text.BeforeString(PString(":")).String(), "");
    EXPECT_STREQ(text.BeforeString(PString(":"), true).String(), "key = value");
    EXPECT_STREQ(text.AfterString(PString(":"), true).String(), "key = value");
    EXPECT_STREQ(text.AfterString(PString(":")).String(), "");

    const TArray<char> blanks{' ', '='};
    int32 length = -1;
    // The cut falls at the first byte that is in the set, the blank at position 3. The order of
    // the bytes in the set plays no part.
    EXPECT_STREQ(text.BeforeAnyOf(blanks, &length).String(), "key");
    EXPECT_EQ(length, 3);
    // With no such byte the whole text comes back and length is its full length. That is 3 again,
    // so length alone does not show whether anything was cut.
    EXPECT_STREQ(PString("abc").BeforeAnyOf(blanks, &length).String(), "abc");
    EXPECT_EQ(length, 3);
    // Only bytes at the front are skipped. In "x =" the first byte is outside the set, so the
    // blanks behind it stay.
    EXPECT_STREQ(PString(" = x").SkipAnyOf(blanks).String(), "x");
    EXPECT_STREQ(PString("x =").SkipAnyOf(blanks).String(), "x =");
    // "value" starts at byte 6, after "key" and " = ". A start beyond the end gives an empty
    // string.
    EXPECT_STREQ(text.Mid(6).String(), "value");
    EXPECT_STREQ(text.Mid(99).String(), "");
}

TEST(PStringSearch, Trimming)
{
    // Control bytes count as blanks, as do spaces, and each call trims one end only. The bytes
    // 0x01 and 0x1F at the end therefore survive TrimLeft but not TrimRight.
    EXPECT_STREQ(PString(" \t\r\n x y \x01\x1f").TrimLeft().String(), "x y \x01\x1f");
    EXPECT_STREQ(PString(" \t x y \x01\x1f").TrimRight().String(), " \t x y");
    EXPECT_STREQ(PString("\xC2\xA0x\xC2\xA0").TrimRight().String(), "\xC2\xA0x\xC2\xA0"); // 0x80+ kept
    EXPECT_STREQ(PString("   ").TrimLeft().String(), "");
    // Everything before the first letter or digit goes, whatever it is. A text without either
    // becomes empty.
    EXPECT_STREQ(PString("-- 3rd take").SkipToAlnum().String(), "3rd take");
    EXPECT_STREQ(PString("...").SkipToAlnum().String(), "");
}

TEST(PStringSearch, Ellipsized)
{
    struct Case {
        const char* text;
        int32 count;
        bool cutAtLineBreak;
        bool addEllipsis;
        const char* expected;
    };
    // The count limits the bytes kept, and the dots come on top: 3 kept bytes give 6 in the
    // result. A count of zero or less means no limit, and a text that fits gets no dots. A line
    // break cuts even when the text is short enough: "abc\r\ndef" has 8 bytes and a limit of 9,
    // yet ends after "abc" with the dots added.
    const Case cases[] = {
        {"abcdef", 3, false, true, "abc..."},
        {"abcdef", 3, false, false, "abc"},
        {"a\nbcdef", 3, true, true, "a..."},
        {"a\nbcdef", 3, false, true, "a\nb..."},
        {"abc\r\ndef", 9, true, true, "abc..."},
        {"abcdef", 6, false, true, "abcdef"},
        {"abcdef", 0, true, true, "abcdef"},
        {"abcdef", -2, false, true, "abcdef"},
        {"\xC3\xA9t\xC3\xA9", 1, false, false, "\xC3"}, // cuts at a byte
        {"", 3, true, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PString(c.text).Ellipsized(c.count, c.cutAtLineBreak, c.addEllipsis).String(), c.expected)
            << c.text << " " << c.count;

    // The mirror image: the last count bytes stay and the dots go in front. Again a count of 0, or
    // one that covers the text, changes nothing.
    EXPECT_STREQ(PString("abcdef").EllipsizedStart(2, true).String(), "...ef");
    EXPECT_STREQ(PString("abcdef").EllipsizedStart(2, false).String(), "ef");
    EXPECT_STREQ(PString("abcdef").EllipsizedStart(6, true).String(), "abcdef");
    EXPECT_STREQ(PString("abcdef").EllipsizedStart(0, true).String(), "abcdef");
}

TEST(PStringSearch, CharacterClasses)
{
    struct Case {
        const char* text;
        bool number;
        bool integer;
    };
    // These look only at which characters occur, not at their order. Signs may stand anywhere, so
    // "1-2+" passes both. IsNumber also allows one '.', even without a digit, but not two. Empty
    // text passes both as well, so a true answer does not prove that there is a value to convert.
    const Case cases[] = {
        {"", true, true},       {"123", true, true},   {"-1.5", true, false},
        {"1.2.3", false, false}, {"1-2+", true, true}, {"1e5", false, false},
        {" 1", false, false},   {".", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PString(c.text).IsNumber(), c.number) << c.text;
        EXPECT_EQ(PString(c.text).IsInteger(), c.integer) << c.text;
    }
    EXPECT_TRUE(PString("abc").ConsistsOf(PString::kLowerCase));
    EXPECT_FALSE(PString("aBc").ConsistsOf(PString::kLowerCase));
    // Classes are combined with |, and each byte has to belong to at least one of them. The blank
    // in "aBc 12" needs kSpace.
    EXPECT_TRUE(PString("aBc 12").ConsistsOf(PString::kLowerCase | PString::kUpperCase | PString::kDigits |
                                               PString::kSpace));
    EXPECT_FALSE(PString("a_b").ConsistsOf(0xF));
    // Empty text passes even with no class allowed, since it has no byte that could fail.
    EXPECT_TRUE(PString("").ConsistsOf(0));
}

} // namespace
