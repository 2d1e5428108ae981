// Replacing, removing, inserting, case changes and numeric conversions of PString.
#include "core/PString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/XorWords.h"

namespace {

// One row serves both forms of replacing: ReplaceAll, which returns a new string, and
// ReplaceAllChars, which changes the string it is called on.
struct ReplaceCase {
    const char* text;
    const char* find;
    const char* put;
    const char* expected;
};

TEST(PStringEdit, ReplaceAll)
{
    // Replaced text is not searched again, otherwise "a" to "aa" would not end. Matches do not
    // overlap either: in "aaa" the first "aa" becomes "a", and the single "a" left over is copied,
    // giving "aa".
    const ReplaceCase cases[] = {
        {"a&b", "&", "&&", "a&&b"},
        {"[b]x[b]", "[b]", "", "x"},
        {"aaa", "a", "aa", "aaaaaa"},     // the search resumes after each replacement
        {"aaa", "aa", "a", "aa"},
        {"abab", "ab", "abab", "abababab"},
        {"C\xE2\x99\xAF and D\xE2\x99\xAD", "\xE2\x99\xAF", "#", "C# and D\xE2\x99\xAD"},
        {"xyz", "q", "r", "xyz"},
        {"xyz", "", "r", "xyz"},          // an empty search text changes nothing
        {"", "a", "b", ""},
        {"one two", "one", "three", "three two"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(PString(c.text).ReplaceAll(PString(c.find), PString(c.put)).String(), c.expected) << c.text;
        PString inPlace(c.text);
        inPlace.ReplaceAllChars(c.find, c.put);
        EXPECT_STREQ(inPlace.String(), c.expected) << c.text;
    }
}

TEST(PStringEdit, ReplaceAllBuffers)
{
    // Short texts get headroom for further replacements; longer ones grow in 256-byte steps.
    const PString shortResult = PString("a&b").ReplaceAll(PString("&"), PString("&&"));
    // For the 3-byte text this is 2 * 3 + 1025 = 1031 bytes, far more than the 5 the result needs
    // with its terminator.
    EXPECT_EQ(shortResult.Capacity(), 2u * 3 + 1025);
    const std::string longText(300, 'x');
    const PString grown = PString(longText.c_str()).ReplaceAll(PString("x"), PString("yy"));
    EXPECT_EQ(grown.Length(), 600);
    // The 300 bytes and a terminator take 301. The result needs 601, so one step to 557 is too
    // small and a second one to 813 is taken.
    EXPECT_EQ(grown.Capacity(), 301u + 2 * 256);
    // In place, the result is stored compactly.
    PString inPlace("a&b");
    inPlace.ReplaceAllChars("&", "+");
    EXPECT_TRUE(inPlace.IsInline());
}

TEST(PStringEdit, ReplacingBytes)
{
    EXPECT_STREQ(PString("a b c").ReplaceChar(' ', '_').String(), "a_b_c");
    // Byte 0 matches nothing, so the terminator cannot be replaced by accident.
    EXPECT_STREQ(PString("abc").ReplaceChar(0, '_').String(), "abc");
    EXPECT_STREQ(PString("a.b.c").ReplaceCharByString('.', "::").String(), "a::b::c");
    EXPECT_STREQ(PString("a.b.c").ReplaceCharByString('.', "").String(), "abc");
    EXPECT_STREQ(PString("a.b.c").WithoutChar('.').String(), "abc");
}

TEST(PStringEdit, Removing)
{
    const PString banana("banana");
    // Only the first match goes, and the result is a new string; banana itself has to stay intact
    // for the checks that follow.
    EXPECT_STREQ(banana.WithoutFirst('a').String(), "bnana");
    EXPECT_STREQ(banana.String(), "banana");
    EXPECT_STREQ(banana.WithoutFirst('x').String(), "banana");
    // One pass removes both copies of "an" from b-an-an-a and leaves "ba". An empty search text
    // removes nothing.
    EXPECT_STREQ(banana.WithoutString(PString("an")).String(), "ba");
    EXPECT_STREQ(PString("aaa").WithoutString(PString("aa")).String(), "a");
    EXPECT_STREQ(banana.WithoutString(PString()).String(), "banana");

    struct EraseCase {
        int32 index;
        int32 count;
        const char* expected;
    };
    // A count beyond the end is cut to what is left, so {4, 99} removes "na". A negative index, an
    // index equal to the length, or a count of zero or less leaves the text unchanged.
    const EraseCase erases[] = {
        {1, 2, "bana"}, {4, 99, "bana"}, {0, 6, ""}, {-1, 2, "banana"}, {6, 1, "banana"}, {2, 0, "banana"},
        {2, -3, "banana"},
    };
    for (const auto& c : erases)
        EXPECT_STREQ(banana.Erase(c.index, c.count).String(), c.expected) << c.index << "," << c.count;
}

TEST(PStringEdit, InsertingAndAppending)
{
    const PString abc("abc");
    EXPECT_STREQ(abc.Inserted("X", 1).String(), "aXbc");
    // Inserted moves a position outside the text to the nearer end, where Erase above ignores such
    // an index.
    EXPECT_STREQ(abc.Inserted("X", 9).String(), "abcX");
    EXPECT_STREQ(abc.Inserted("X", -4).String(), "Xabc");
    EXPECT_STREQ(abc.Inserted("", 1).String(), "abc");
    EXPECT_STREQ(abc.Inserted(nullptr, 1).String(), "abc");

    struct AppendCase {
        const char* text;
        int32 count;
        const char* expected;
    };
    // The count is an upper limit that stops at the end of the source, so "de" with 9 adds two
    // bytes. A negative count means the whole source, and null adds nothing.
    const AppendCase appends[] = {
        {"defg", 2, "abcde"}, {"de", 9, "abcde"}, {"de", -1, "abcde"}, {"de", 0, "abc"}, {nullptr, 3, "abc"},
    };
    for (const auto& c : appends) {
        PString text("abc");
        text.AppendChars(c.text, c.count);
        EXPECT_STREQ(text.String(), c.expected);
    }
    // Its own text may be appended.
    PString twice("0123456789abcdef");
    // The source points into the string's own buffer. If the append moves or overwrites that
    // buffer, the bytes must still be readable until they are copied.
    twice.AppendChars(twice.String(), 4);
    EXPECT_STREQ(twice.String(), "0123456789abcdef0123");
    const std::string longText(300, 'x');
    twice.AppendChars(longText.c_str(), 290);
    // 16 + 4 + 290 = 310; the count holds back the last 10 of the 300 bytes.
    EXPECT_EQ(twice.Length(), 310);
    // The whole text doubles itself to 620 bytes. Its length has to be taken before copying
    // starts, because the first copied byte lands on the old terminator.
    twice.AppendChars(twice.String(), -1);
    EXPECT_EQ(std::string(twice.String()), std::string("0123456789abcdef0123") + std::string(290, 'x') +
                                               "0123456789abcdef0123" + std::string(290, 'x'));

    PString name("take.WAV");
    // The suffix is compared without regard to case, so ".WAV" already counts as ".wav" and the
    // name keeps its own spelling.
    name.EnsureSuffix(".wav");
    EXPECT_STREQ(name.String(), "take.WAV");
    name.EnsureSuffix(".bak");
    EXPECT_STREQ(name.String(), "take.WAV.bak");
}

TEST(PStringEdit, Case)
{
    PString text("Caf\xC3\xA9 Mix");
    // Only ASCII letters change; the two bytes of the accented letter pass through. These two
    // calls return copies, while the InPlace forms further down alter text and return its
    // characters.
    EXPECT_STREQ(text.ToUpper().String(), "CAF\xC3\xA9 MIX");
    EXPECT_STREQ(text.ToLower().String(), "caf\xC3\xA9 mix");
    EXPECT_STREQ(text.String(), "Caf\xC3\xA9 Mix");
    EXPECT_STREQ(text.ToUpperInPlace(), "CAF\xC3\xA9 MIX");
    EXPECT_STREQ(text.ToLowerInPlace(), "caf\xC3\xA9 mix");

    // A borrowed text is copied before it changes.
    const char constant[] = "Borrowed";
    PString borrowed;
    borrowed.Borrow(constant);
    borrowed.ToUpperInPlace();
    EXPECT_STREQ(borrowed.String(), "BORROWED");
    EXPECT_STREQ(constant, "Borrowed");

    // The first letter of a word is raised and the rest lowered, so "WORLD" becomes "World". A
    // digit continues a word, which keeps the y in "x1y" small.
    const struct {
        const char* text;
        const char* expected;
    } capitalized[] = {
        {"hello WORLD", "Hello World"},
        {"\xC3\xA9lan", "\xC3\xA9Lan"}, // bytes 0x80 and above separate words
        {"  two\tWORDS\n", "  Two\tWords\n"},
        {"x1y", "X1y"},
        {"", ""},
    };
    for (const auto& c : capitalized)
        EXPECT_STREQ(PString(c.text).Capitalized().String(), c.expected) << c.text;
}

TEST(PStringEdit, NumericConversions)
{
    const struct {
        const char* text;
        int32 int32Value;
        int64 int64Value;
        double doubleValue;
    } cases[] = {
        {"42", 42, 42, 42.0},
        {"  -7 apples", -7, -7, -7.0},
        {"0x1F", 31, 31, 31.0},
        {"010", 8, 8, 10.0},
        {"3.75", 3, 3, 3.75},
        {"99999999999", INT32_MAX, 99999999999LL, 99999999999.0},
        {"-99999999999", INT32_MIN, -99999999999LL, -99999999999.0},
        {"abc", 0, 0, 0.0},
        {"", 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        const PString text(c.text);
        EXPECT_EQ(text.ToInt32(), c.int32Value) << c.text;
        EXPECT_EQ(text.ToInt64(), c.int64Value) << c.text;
        EXPECT_DOUBLE_EQ(text.ToDouble(), c.doubleValue) << c.text;
        EXPECT_FLOAT_EQ(text.ToFloat(), float(c.doubleValue)) << c.text;
    }
}

TEST(XorWords, XorsTheFirstCountWords)
{
    uint32 words[40];
    for (uint32 i = 0; i < 40; ++i)
        words[i] = i;
    // 37 is odd, so code that handles words in blocks of 2, 4 or 8 has a remainder to deal with.
    // The three words after it must keep their values, which shows any write past the count.
    EXPECT_EQ(XorWords(words, 0xFFFF0000u, 37), 37);
    for (uint32 i = 0; i < 40; ++i)
        EXPECT_EQ(words[i], i < 37 ? (i ^ 0xFFFF0000u) : i) << i;
    // A count of zero is allowed and returns zero, as the return value is the number of words
    // asked for.
    EXPECT_EQ(XorWords(words, 1, 0), 0);
}

} // namespace
