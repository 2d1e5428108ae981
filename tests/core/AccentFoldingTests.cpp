// Comparisons with accented letters folded, and PString::WithoutAccents.
#include "core/AccentFolding.h"

#include <gtest/gtest.h>

#include "core/PString.h"

namespace {

struct FoldCase {
    const char* a;
    const char* b;
    int ignoringAccents;
    int ignoringCaseAndAccents;
};

TEST(AccentFolding, Comparisons)
{
    const FoldCase cases[] = {
        {"\xC3\xA9", "e", 0, 0},             // é and e
        {"\xC3\x89", "e", -1, -1},           // É and e: no case folding once accents are involved
        {"\xC3\xA7", "c", 1, 1},             // ç is not folded
        {"Abc", "aBC", -1, 0},
        {"\xC3\xA0", "A", 1, 1},             // à and A
        {"\xC3\xA0", "a", 0, 0},
        {"\xC5\x91", "o", 0, 0},             // ő
        {"\xC5\xB0", "U", 0, 0},             // Ű
        {"caf\xC3\xA9", "cafe", 0, 0},
        {"caf\xC3\xA9s", "cafe", 1, 1},
        {"cafe", "caf\xC3\xA9s", -1, -1},
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {"a", "", 1, 1},
        {"\xC3\xB1", "n", 1, 1},             // ñ is not folded
        {"\xC3", "A", 1, 1},                 // a lone lead byte keeps its value
        {"_", "a", -1, 1},                   // ASCII bytes compare unsigned, case folded to upper
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA8t\xC3\xA8", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareIgnoreAccents(c.a, c.b), c.ignoringAccents) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareIgnoreCaseAndAccents(c.a, c.b), c.ignoringCaseAndAccents) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareIgnoreAccents(c.b, c.a), -c.ignoringAccents) << c.b << " vs " << c.a;
    }
}

TEST(AccentFolding, WithoutAccents)
{
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"\xC3\x85ngstr\xC3\xB6m", "Angstrom"},
        {"\xC3\x80\xC3\x85\xC3\x88\xC3\x8F\xC3\x92\xC3\x96\xC3\x99\xC3\x9C", "AAEIOOUU"},
        {"\xC3\xA0\xC3\xA5\xC3\xA8\xC3\xAF\xC3\xB2\xC3\xB6\xC3\xB9\xC3\xBC", "aaeioouu"},
        {"\xC5\x90\xC5\x91\xC5\xB0\xC5\xB1", "OoUu"},
        {"\xC3\x87\xC3\x91\xC3\x98\xC3\x9D\xC3\x9F\xC3\xA7\xC3\xB1\xC3\xB8\xC3\xBD\xC3\xBF",
         "\xC3\x87\xC3\x91\xC3\x98\xC3\x9D\xC3\x9F\xC3\xA7\xC3\xB1\xC3\xB8\xC3\xBD\xC3\xBF"},
        {"\xC3\x86\xC3\x97\xC3\xB7", "\xC3\x86\xC3\x97\xC3\xB7"}, // Æ × ÷ lie between the ranges
        {"plain", "plain"},
        {"\xC3", "\xC3"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(PString(c.text).WithoutAccents().String(), c.plain) << c.text;
}

} // namespace
