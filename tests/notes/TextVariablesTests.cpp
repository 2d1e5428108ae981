// TextVariables: setting and looking up variables, expanding templates, the per-thread table,
// and the string array the table keeps them in.
#include "music/notes/TextVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Sets variables in a table, reads them back, expands templates and exercises the string array
// that holds names and values. This helper copies such an array into standard strings, so a whole
// array can be compared at once and a failure prints its contents. Lookups return a null pointer
// for an unknown name, which the tests check apart from the text of a known one.
std::vector<std::string> texts(const TArray<PString>& strings)
{
    std::vector<std::string> out;
    for (const PString& text : strings)
        out.emplace_back(text.String());
    return out;
}

} // namespace

TEST(TextVariables, SetReplacesAndGetFinds)
{
    TextVariables variables;
    EXPECT_EQ(variables.Get("ch"), nullptr);
    variables.Set("ch", "1");
    variables.Set("preset", "Channel 1");
    // Setting a known name replaces its value in place: the count stays at 2, and names and values
    // still correspond index by index.
    variables.Set("ch", "2");
    EXPECT_EQ(variables.CountVariables(), 2);
    EXPECT_STREQ(variables.Get("ch"), "2");
    EXPECT_STREQ(variables.Get("preset"), "Channel 1");
    EXPECT_EQ(variables.Get("Ch"), nullptr) << "names compare exactly";
    EXPECT_EQ(variables.Get("never"), nullptr);
    EXPECT_EQ(texts(variables.names), (std::vector<std::string>{"ch", "preset"}));
    EXPECT_EQ(texts(variables.values), (std::vector<std::string>{"2", "Channel 1"}));
}

TEST(TextVariables, Expand)
{
    TextVariables variables;
    variables.Set("name", "Lead");
    variables.Set("part", "A");
    variables.Set("b", "2");
    variables.Set("empty", "");
    struct Case {
        const char* text;
        const char* expanded;
    };
    // A placeholder runs from the last opening brace before a closing one, so "{a{b}" expands only
    // "{b}" and gives "{a2". Unknown names and unmatched braces stay in the text as they are.
    const Case cases[] = {
        {"{name} - {part}", "Lead - A"},
        {"{x}", "{x}"},
        {"{open", "{open"},
        {"{a{b}", "{a2"},
        {"[{empty}]", "[]"},
        {"", ""},
        {"}{name}{", "}Lead{"},
        {"{{name}}", "{Lead}"},
        {"{name}{name}", "LeadLead"},
        {"no placeholders", "no placeholders"},
        {"{Name}", "{Name}"},
    };
    for (const Case& c : cases) {
        // Starts with old text, so an Expand that appended to out instead of replacing it would
        // show.
        PString out("stale");
        variables.Expand(c.text, out);
        EXPECT_STREQ(out.String(), c.expanded) << c.text;
    }
    PString out("stale");
    variables.Expand(nullptr, out);
    EXPECT_STREQ(out.String(), "");
}

TEST(TextVariables, EveryThreadHasItsOwnGlobalTable)
{
    GlobalTextVariables().Set("ch", "3");
    // Not null to begin with, so the null found below proves that the other thread did its lookup.
    const char* seenByOtherThread = "not asked";
    std::thread other([&] {
        seenByOtherThread = GlobalTextVariables().Get("ch");
        GlobalTextVariables().Set("ch", "9");
    });
    // Joining first makes the other thread's result readable here and its Set complete before this
    // thread's value is checked again.
    other.join();
    EXPECT_EQ(seenByOtherThread, nullptr);
    EXPECT_STREQ(GlobalTextVariables().Get("ch"), "3");
}

// The array of strings the table keeps: insertion anywhere, its growth and reserving room.
TEST(TextVariables, StringArrayInsertAndGrowth)
{
    struct Case {
        std::vector<const char*> present;
        int32 index;
        std::vector<std::string> expected;
    };
    // Any index outside the array appends: 5 and -1 both put x after b.
    const Case cases[] = {
        {{"a", "b"}, 0, {"x", "a", "b"}},
        {{"a", "b"}, 1, {"a", "x", "b"}},
        {{"a", "b"}, 2, {"a", "b", "x"}},
        {{"a", "b"}, 5, {"a", "b", "x"}},
        {{"a", "b"}, -1, {"a", "b", "x"}},
        {{}, 0, {"x"}},
    };
    for (const Case& c : cases) {
        TArray<PString> strings;
        for (const char* text : c.present)
            strings.Insert(PString(text), -1);
        strings.Insert(PString("x"), c.index);
        EXPECT_EQ(texts(strings), c.expected) << c.index;
    }

    // Capacity 0 grows to the growth step, a full array by one and a half times its capacity or
    // the step, whichever is larger.
    TArray<PString> strings(0, 0, 2);
    std::vector<int32> capacities;
    for (int32 i = 0; i < 40; ++i) {
        // Odd numbers go to the front and even ones to the end, so the result is 39, 37, ... 1, 0,
        // 2, ... 38, with "0" at index 20.
        strings.Insert(PString::Format("%d", i), i % 2 == 0 ? -1 : 0);
        if (capacities.empty() || capacities.back() != strings.Capacity())
            capacities.push_back(strings.Capacity());
    }
    // Starting from 2, each growth adds one and a half times the capacity, rounded down: 2 + 3, 5
    // + 7, 12 + 18, 30 + 45.
    EXPECT_EQ(capacities, (std::vector<int32>{2, 5, 12, 30, 75}));
    ASSERT_EQ(strings.Count(), 40);
    EXPECT_STREQ(strings[0].String(), "39");
    EXPECT_STREQ(strings[39].String(), "38");

    // Reserving what the capacity already holds leaves the storage alone; more keeps the strings.
    const PString* storage = strings.Items();
    strings.Reserve(50);
    EXPECT_EQ(strings.Items(), storage);
    // Reserve takes the requested capacity exactly; the growth rule would have given 75 + 112 =
    // 187.
    strings.Reserve(200);
    EXPECT_EQ(strings.Capacity(), 200);
    ASSERT_EQ(strings.Count(), 40);
    EXPECT_STREQ(strings[0].String(), "39");
    EXPECT_STREQ(strings[39].String(), "38");
    // With true, Reserve also shrinks the storage, from 200 to 60, which still holds all 40
    // strings.
    strings.Reserve(60, true);
    EXPECT_EQ(strings.Capacity(), 60);
    EXPECT_STREQ(strings[20].String(), "0") << texts(strings)[20];
}
