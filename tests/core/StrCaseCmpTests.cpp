// StrCaseCmp and StrNCaseCmp: ASCII letters as upper case, other bytes as signed values.
#include "core/PString.h"

#include <gtest/gtest.h>

namespace {

struct CaseCompare {
    const char* a;
    const char* b;
    int expected;
};

TEST(StrCaseCmp, OrdersBytesAsSignedAndLettersAsUpperCase)
{
    const CaseCompare cases[] = {
        {"_", "a", 1},             // '_' sorts after the letters
        {"[", "Z", 1},
        {"`", "z", 1},
        {"abc", "ABC", 0},
        {"ab", "abc", -1},         // the text that ends first is smaller
        {"abc", "ab", 1},
        {"\xC3\xA9t\xC3\xA9", "a", -1}, // bytes 0x80 and above are negative
        {"a", "\xC3\xA9", 1},
        {"\x80", "\xFF", -1},
        {"", "", 0},
        {"", "\xC3", -1},
        {"Kick", "kick", 0},
        {"kick1", "KICK2", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrCaseCmp(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
}

TEST(StrNCaseCmp, StopsAfterCount)
{
    struct Case {
        const char* a;
        const char* b;
        int32 n;
        int expected;
    };
    const Case cases[] = {
        {"abcd", "ABCX", 3, 0},
        {"abcd", "ABCX", 4, -1},
        {"abc", "xyz", 0, 0},
        {"abc", "xyz", -5, 0},
        {"ab", "abc", 3, -1},
        {"ab", "AB", 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrNCaseCmp(c.a, c.b, c.n), c.expected) << c.a << " vs " << c.b << " over " << c.n;
}

} // namespace
