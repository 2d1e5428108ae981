// The tokenizer: tokens, integers, floats, blanks and line breaks taken from a PString.
#include "core/PString.h"

#include <gtest/gtest.h>

#include "core/TArray.h"

namespace {

TEST(PStringTokens, TakeToken)
{
    struct Case {
        const char* text;
        bool unescape;
        bool bareWords;
        const char* token;
        const char* rest;
    };
    // The token is returned and the string keeps the rest. The closing quote is consumed, but the
    // byte that ends a bare word is not: "x y" gives "x" and leaves " y". Without unescaping, the
    // backslashes stay in the token, though \" still does not end it. A missing closing quote lets
    // the token run to the end.
    const Case cases[] = {
        {"\"say \\\"hi\\\"\" rest", true, false, "say \"hi\"", " rest"},
        {"\"say \\\"hi\\\"\" rest", false, false, "say \\\"hi\\\"", " rest"},
        {"TXT", true, true, "TXT", ""},
        {"x y", true, false, "", "x y"},        // bare words not allowed: nothing changes
        {"x y", true, true, "x", " y"},         // the ending byte stays for SkipBlanks
        {"\"a b\" c", false, true, "a", " b\" c"}, // bare words end at blanks inside quotes too
        {"\"open", false, false, "open", ""},
        {"\"\"", false, false, "", ""},
        {"ab\"cd\"", false, true, "ab", "\"cd\""}, // a quote after a bare word opens the next token
        {"caf\xC3\xA9 x", false, true, "caf", "\xC3\xA9 x"}, // bytes 0x80 and above end bare words
        {"", false, true, "", ""},
    };
    for (const auto& c : cases) {
        PString text(c.text);
        EXPECT_STREQ(text.TakeToken(c.unescape, c.bareWords).String(), c.token) << c.text;
        EXPECT_STREQ(text.String(), c.rest) << c.text;
    }
}

TEST(PStringTokens, TakeNumbers)
{
    struct IntegerCase {
        const char* text;
        int32 value;
        const char* rest;
    };
    // The base follows the prefix: 0x is hexadecimal and a leading 0 octal, so "010" is 8.
    // Hexadecimal covers the full 32-bit pattern, which makes 0xFFFFFFFF come out as -1; decimal
    // values stop at the int32 limits. Leading blanks go with the number.
    const IntegerCase integers[] = {
        {"0xFF00FF00 x", int32(0xFF00FF00u), " x"},
        {"0xFFFFFFFF", -1, ""},
        {"0x1FFFFFFFF", -1, ""},            // saturates at the 32-bit pattern
        {"010", 8, ""},
        {"  -42, 7", -42, ", 7"},
        {"99999999999", INT32_MAX, ""},
        {"-99999999999", INT32_MIN, ""},
        {"abc", 0, "abc"},                  // no number: the text stays
        {"", 0, ""},
    };
    for (const auto& c : integers) {
        PString text(c.text);
        EXPECT_EQ(text.TakeInteger(), c.value) << c.text;
        EXPECT_STREQ(text.String(), c.rest) << c.text;
    }

    // Each call skips the blanks in front of its number and leaves those behind it. A failed read
    // returns 0 and restores nothing less than the whole text, so " x" keeps its blank.
    PString floats(" 1.5e2 -0.25 x");
    EXPECT_FLOAT_EQ(floats.TakeFloat(), 150.0f);
    EXPECT_FLOAT_EQ(floats.TakeFloat(), -0.25f);
    EXPECT_STREQ(floats.String(), " x");
    EXPECT_FLOAT_EQ(floats.TakeFloat(), 0.0f);
    EXPECT_STREQ(floats.String(), " x");
}

TEST(PStringTokens, BlanksAndLines)
{
    EXPECT_STREQ(PString(" \t x").SkipBlanks().String(), "x");
    // By default blanks and tabs are skipped and a line break stops the scan. With true, line
    // breaks and other control bytes such as \x01 are skipped as well.
    EXPECT_STREQ(PString(" \r\n x").SkipBlanks().String(), "\r\n x");
    EXPECT_STREQ(PString(" \r\n\x01 x").SkipBlanks(true).String(), "x");

    // Two different break bytes in a row, in either order, make one line break; the same byte
    // twice makes two. So "\n\n" leaves the second "\n" as an empty line to read next. Without a
    // break the result is empty.
    const struct {
        const char* text;
        const char* next;
    } lines[] = {
        {"one\n\rtwo", "two"},
        {"one\r\ntwo", "two"},
        {"one\n\ntwo", "\ntwo"},
        {"one\rtwo\nthree", "two\nthree"},
        {"one", ""},
        {"one\n", ""},
    };
    for (const auto& c : lines)
        EXPECT_STREQ(PString(c.text).NextLine().String(), c.next) << c.text;
}

TEST(PStringTokens, ReadsALineOfAFileTypeDescription)
{
    PString line("Action: \"Open with \\\"Editor\\\"\" 0x10 2.5\nnext");
    EXPECT_STREQ(line.TakeToken(false, true).String(), "Action:");
    // TakeToken left the blank that ended "Action:". It has to go before the next call, which
    // allows no bare words and needs the quote at the very front.
    line = line.SkipBlanks();
    EXPECT_STREQ(line.TakeToken(true, false).String(), "Open with \"Editor\"");
    // No SkipBlanks is needed before the numbers, because both number readers pass leading blanks
    // themselves. 0x10 is 16.
    EXPECT_EQ(line.TakeInteger(), 16);
    EXPECT_FLOAT_EQ(line.TakeFloat(), 2.5f);
    line = line.NextLine();
    EXPECT_STREQ(line.String(), "next");
}

} // namespace

namespace {

// The taking operations keep the rest in the string's own room, which the variants enlarge.
TEST(PStringTokens, WorkOnTheLargerVariants)
{
    // 48 bytes: inline in a PString64, but far beyond the 14 of a PString. Each call then shortens
    // the text from the front.
    PString64 line("Icon: \"a fairly long quoted icon name\" 0x20 rest");
    EXPECT_TRUE(line.IsInline());
    EXPECT_STREQ(line.TakeToken(false, true).String(), "Icon:");
    line = line.SkipBlanks();
    EXPECT_STREQ(line.TakeToken(false, false).String(), "a fairly long quoted icon name");
    EXPECT_STREQ(line.String(), " 0x20 rest");
    EXPECT_EQ(line.TakeInteger(), 0x20);
    EXPECT_STREQ(line.String(), " rest");

    PString128 tags("drums,Kick,808,\"long tag, with a comma\",,end");
    EXPECT_TRUE(tags.IsInline());
    EXPECT_STREQ(tags.ToUpperInPlace(), "DRUMS,KICK,808,\"LONG TAG, WITH A COMMA\",,END");
    const TArray<PString> fields = tags.SplitArray(',');
    // The comma inside the quotes does not split, and the two commas after it enclose an empty
    // field, which makes six.
    ASSERT_EQ(fields.Count(), 6);
    EXPECT_STREQ(fields[3].String(), "\"LONG TAG, WITH A COMMA\"");
    EXPECT_STREQ(fields[4].String(), "");
    // The replacement knows nothing of quotes, so the comma inside them changes too. The length
    // stays the same, and with it the inline storage.
    tags.ReplaceAllChars(",", "|");
    EXPECT_STREQ(tags.String(), "DRUMS|KICK|808|\"LONG TAG| WITH A COMMA\"||END");
    EXPECT_TRUE(tags.IsInline());
}

} // namespace
