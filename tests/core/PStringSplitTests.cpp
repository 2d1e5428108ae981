// Splitting of PString with quoted parts kept whole, and bracketed parts.
#include "core/PString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TArray.h"
#include "core/TObjectList.h"

namespace {

using Fields = std::vector<std::string>;

// Copies the items into plain strings so that gtest can compare whole lists with == and print both
// sides when they differ.
Fields fieldsOf(const TArray<PString>& array)
{
    Fields fields;
    for (const PString& item : array)
        fields.emplace_back(item.String());
    return fields;
}

// Reads through the pointers and deletes nothing, so the items stay with the list. An empty list
// gives an empty vector.
Fields fieldsOf(const TObjectList<PString*>& list)
{
    Fields fields;
    for (PString* item : list)
        fields.emplace_back(item->String());
    return fields;
}

// One row for the splitters that take a single separator byte. The tests with other kinds of
// separator declare their own row type.
struct SplitCase {
    const char* text;
    char separator;
    Fields fields;
};

// Split, SplitInto and SplitArray share one behaviour.
TEST(PStringSplit, QuoteAwareAtOneByte)
{
    // A run of blanks counts as one separator, but each comma ends a field of its own. In "a,,"
    // the first comma ends "a", the second ends an empty field, and nothing follows it, so there
    // are two fields and not three. A separator at the start does yield an empty first field.
    // Separator 0 leaves the text whole.
    const SplitCase cases[] = {
        {"a  b", ' ', {"a", "b"}},
        {" a", ' ', {"", "a"}},
        {"a,,b", ',', {"a", "", "b"}}, // empty fields between commas stay
        {"a,", ',', {"a"}},
        {",a", ',', {"", "a"}},
        {"a,,", ',', {"a", ""}},
        {"\"x y\" z", ' ', {"\"x y\"", "z"}},
        {"\"x \\\" y\" z", ' ', {"\"x \\\" y\"", "z"}}, // \" does not close the quote
        {"\"open to the end", ' ', {"\"open to the end"}},
        {"a \"b c\"", ' ', {"a", "\"b c\""}},
        {"a\"b c\" d", ' ', {"a\"b", "c\"", "d"}}, // quotes count only at a field start
        {"", ' ', {}},
        {"abc", 0, {"abc"}},
    };
    // All three entry points run on the same row, so a change to one that the others do not follow
    // shows up here.
    for (const auto& c : cases) {
        const PString text(c.text);
        TObjectList<PString*> list;
        text.Split(list, c.separator);
        EXPECT_EQ(fieldsOf(list), c.fields) << c.text;
        TArray<PString> array;
        text.SplitInto(array, c.separator);
        EXPECT_EQ(fieldsOf(array), c.fields) << c.text;
        const TArray<PString> made = text.SplitArray(c.separator);
        EXPECT_EQ(fieldsOf(made), c.fields) << c.text;
        // The growth step belongs to the array that SplitArray builds itself. The caller's array
        // filled by SplitInto is not held to it.
        EXPECT_EQ(made.GrowthStep(), 128);
    }
}

TEST(PStringSplit, AtEitherAndAtAnyOf)
{
    struct Case {
        const char* text;
        Fields fields;
    };
    // Unlike the single-byte split, commas collapse here too: "a,,b" gives two fields, and the
    // mixed run " ," at the end of "a ," adds none. A leading separator still yields one empty
    // field, and quoted parts stay whole.
    const Case cases[] = {
        {"a, b", {"a", "b"}},
        {"a,,b", {"a", "b"}}, // runs of either byte collapse, commas too
        {" a", {"", "a"}},
        {"\"x, y\", z", {"\"x, y\"", "z"}},
        {"a ,", {"a"}},
    };
    // The set lists the bytes in the opposite order to the SplitAtEither call below, and the same
    // fields are expected from both.
    const TArray<char> set{',', ' '};
    for (const auto& c : cases) {
        TObjectList<PString*> list;
        PString(c.text).SplitAtEither(list, ',', ' ');
        EXPECT_EQ(fieldsOf(list), c.fields) << c.text;
        EXPECT_EQ(fieldsOf(PString(c.text).SplitAtAnyOf(set)), c.fields) << c.text;
    }
}

TEST(PStringSplit, AtString)
{
    struct Case {
        const char* text;
        const char* separator;
        Fields fields;
    };
    // In "a:::b" the first two colons are the separator and the odd third one is swallowed with
    // them. "->" has two different bytes, so "a->->b" keeps the empty field between its
    // separators. An empty separator returns the text as one field, while an empty text returns no
    // field at all.
    const Case cases[] = {
        {"a::b::c", "::", {"a", "b", "c"}},
        {"a::::b", "::", {"a", "b"}},  // a separator of two equal bytes collapses
        {"a:::b", "::", {"a", "b"}},
        {"a->->b", "->", {"a", "", "b"}},
        {"::a", "::", {"", "a"}},
        {"a::", "::", {"a"}},
        {"x \"a::b\" c::d", "::", {"x \"a::b\" c", "d"}}, // quotes count wherever they stand
        {"\"a::b", "::", {"\"a::b"}},
        {"abc", "", {"abc"}},
        {"", "::", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldsOf(PString(c.text).SplitAtString(PString(c.separator))), c.fields) << c.text;
}

TEST(PStringSplit, Plain)
{
    // Quotes are ordinary bytes here, so "x y" in quotes is cut at its blank. Runs of commas
    // collapse as well: "a,,b," gives two fields where the quote-aware split keeps an empty one in
    // the middle. Two leading blanks still make one empty field.
    const SplitCase cases[] = {
        {"a  b", ' ', {"a", "b"}},
        {" a", ' ', {"", "a"}},
        {"  a", ' ', {"", "a"}},
        {"a,,b,", ',', {"a", "b"}},
        {"\"x y\" z", ' ', {"\"x", "y\"", "z"}},
        {"", ' ', {}},
    };
    for (const auto& c : cases) {
        TObjectList<PString*> list;
        PString(c.text).SplitPlain(list, c.separator);
        EXPECT_EQ(fieldsOf(list), c.fields) << c.text;
    }
}

TEST(PStringSplit, BracketedParts)
{
    struct Case {
        const char* text;
        char opening;
        Fields parts;
    };
    // A part that is never closed runs to the end of the text, so "g(y" still yields "y". A pair
    // with nothing between gives one empty part, whereas a text without the opening byte gives no
    // parts.
    const Case cases[] = {
        {"[b]bold[/b]", '[', {"b", "/b"}},
        {"f(x) g(y", '(', {"x", "y"}},
        {"{a{b}c}", '{', {"a{b", }},          // no nesting: the first closing byte ends it
        {"<tag> text", '<', {"tag"}},
        {"|a]|b]", '|', {"a", "b"}},          // other openings close with ']'
        {"none", '[', {}},
        {"[]", '[', {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldsOf(PString(c.text).BracketedParts(c.opening)), c.parts) << c.text;
        // The array starts with an item in it to show that BracketedPartsInto appends and does not
        // clear what the caller already has.
        TArray<PString> into{PString("kept")};
        PString(c.text).BracketedPartsInto(into, c.opening);
        Fields expected{"kept"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(fieldsOf(into), expected) << c.text;
    }
}

TEST(PStringSplit, FindBrackets)
{
    struct Case {
        const char* text;
        bool nested;
        bool found;
        int32 start;
        int32 end;
    };
    // In "x(a(b)c)y" the first '(' is at 1. Without nesting the first ')' at 5 ends the search;
    // with nesting the inner pair is skipped and the match is at 7. When no closing byte is found,
    // start has already been written but end has not.
    const Case cases[] = {
        {"x(a(b)c)y", false, true, 1, 5},
        {"x(a(b)c)y", true, true, 1, 7},
        {"x(a(b", true, false, 1, -7},
        {"x(a", false, false, 1, -7},
        {"none", false, false, -7, -7},
        {"()", true, true, 0, 1},
    };
    for (const auto& c : cases) {
        // -7 is a value no search can produce, so finding it afterwards proves that FindBrackets
        // left that output alone.
        int32 start = -7;
        int32 end = -7;
        EXPECT_EQ(PString(c.text).FindBrackets('(', &start, &end, c.nested), c.found) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST(PStringSplit, ReplaceBrackets)
{
    // An opening byte without its partner stays as it is, as in "[d". Null replacements simply
    // remove the brackets.
    EXPECT_STREQ(PString("a [b] c [d]").ReplaceBrackets('[', "<", ">").String(), "a <b> c <d>");
    EXPECT_STREQ(PString("a [b] c [d").ReplaceBrackets('[', "<", ">").String(), "a <b> c [d");
    EXPECT_STREQ(PString("(x)(y)").ReplaceBrackets('(', nullptr, nullptr).String(), "xy");
    EXPECT_STREQ(PString("plain").ReplaceBrackets('(', "{", "}").String(), "plain");
}

} // namespace
