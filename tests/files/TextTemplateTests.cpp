// TextTemplate: placeholders through a resolver or stored values, repeated expansion with
// its depth and size limits, literal values from outside, and the evaluation that follows.
#include "files/TextTemplate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Answers from a table: names in `literal` come back literal, the others as templates.
struct TableResolver {
    std::map<std::string, std::string> templates;
    std::map<std::string, std::string> literal;
    mutable int calls = 0;

    TemplateResolver Function() const
    {
        return [this](const PString& name) {
            ++calls;
            const std::string key = name.String();
            if (const auto found = literal.find(key); found != literal.end())
                return TemplateValue::Literal(found->second.c_str());
            if (const auto found = templates.find(key); found != templates.end())
                return TemplateValue::Template(found->second.c_str());
            return TemplateValue::Template("");
        };
    }
};

TEST(TextTemplate, ExpandsPlaceholdersThenComparisons)
{
    TableResolver values;
    values.templates = {{"Size", "1234"}, {"Rating", "4"}, {"Kind", "WAV"}};
    const TextTemplate expander;
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Size: {Size}", "Size: 1234"},
        {"{Rating}/{Kind}", "4/WAV"},
        {"({Rating}>3)", "1"},
        {"({Kind}$wa) ({Size}<1000)", "1 0"},
        {"{Unknown}x", "x"},
        // A '{' that never closes is kept, and after eleven readings shows as '!'.
        {"open { brace", "open ! brace"},
        {"{}", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(expander.ExpandWith(c.text, values.Function()).String(), c.expected) << c.text;
}

TEST(TextTemplate, TemplateValuesExpandAgainUpToElevenLevels)
{
    // n0 -> {n1} -> ... : twelve readings resolve n0 to n11, the deepest one allowed.
    TableResolver chain;
    for (int i = 0; i < 12; ++i)
        chain.templates["n" + std::to_string(i)] = "{n" + std::to_string(i + 1) + "}";
    chain.templates["n11"] = "end";
    const TextTemplate expander;
    EXPECT_STREQ(expander.ExpandWith("{n0}", chain.Function()).String(), "end");

    // One level more and the braces left after eleven levels show as '!'.
    chain.templates["n11"] = "{n12}";
    chain.templates["n12"] = "end";
    EXPECT_STREQ(expander.ExpandWith("{n0}", chain.Function()).String(), "!n12}");
}

TEST(TextTemplate, ExpansionStopsGrowingAt64KiB)
{
    // Without the limit "{a}{a}{a}{a}" would grow four times per level, 4^12 copies.
    TableResolver growing;
    growing.templates["a"] = "{a}{a}{a}{a}";
    const TextTemplate expander;
    const PString result = expander.ExpandWith("{a}", growing.Function());
    EXPECT_EQ(result.Length(), int32(TextTemplate::kMaxExpandedLength));
    EXPECT_EQ(result.IndexOfChar('{'), -1);
    EXPECT_TRUE(result.StartsWith("!a}!a}"));
    EXPECT_LT(growing.calls, 200000);
}

TEST(TextTemplate, LiteralValuesStayAsTheyAre)
{
    TableResolver values;
    const TextTemplate expander;
    struct Case {
        const char* name;
        const char* literal;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Name", "Demo (a=b).wav", "{Name}", "Demo (a=b).wav"},
        {"Name", "x (demo.wav", "{Name}", "x (demo.wav"},
        {"Name", "{Name}", "{Name}", "{Name}"},
        {"Name", "a}b{c", "[{Name}]", "[a}b{c]"},
        {"Rating", "4", "({Rating}>3)", "1"},
        {"Rating", "-4", "({Rating}>3)", "0"},
        // A literal is one operand even with spaces, quotes and operators inside.
        {"Name", "Demo (a=b).wav", "({Name}$demo)", "1"},
        {"Name", "a \"b\" <c>", "({Name}==\"x\")", "0"},
        {"Name", "a==a", "({Name})", "(a==a)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        values.literal = {{c.name, c.literal}};
        values.calls = 0;
        const PString result = expander.ExpandWith(c.text, values.Function());
        EXPECT_STREQ(result.String(), c.expected);
        // Literal values are never expanded again.
        EXPECT_EQ(values.calls, 1);
    }
}

TEST(TextTemplate, LiteralRunsPassThroughTheFilter)
{
    TableResolver values;
    values.literal = {{"Name", "[b]x"}};
    values.templates = {{"Bold", "[b]"}};
    const TextTemplate expander;
    const auto escape = [](const PString& run) { return PString("<").AppendString(run).Append(">"); };
    EXPECT_STREQ(expander.ExpandWith("{Bold}{Name} (1<2)", values.Function(), escape).String(), "[b]<[b]x> 1");
}

TEST(TextTemplate, StoredValuesAndTheQuotingFlag)
{
    TextTemplate expander;
    expander.SetValue("Artist", "Nina");
    expander.SetValue("Artist", "Ella");
    expander.SetValue("File", "a(b", true);
    EXPECT_STREQ(expander.GetValue("Artist"), "Ella");
    EXPECT_EQ(expander.GetValue("artist"), nullptr);
    ASSERT_NE(expander.FindValue("File"), nullptr);
    EXPECT_TRUE(expander.FindValue("File")->literal);

    PString result;
    expander.Expand("{Artist} {File}", &result, {}, false, 0);
    EXPECT_STREQ(result.String(), "Ella a(b");
    // A missing value gives two quotes with the flag, nothing without it.
    expander.Expand("{Missing}", &result, {}, true, 0);
    EXPECT_STREQ(result.String(), "\"\"");
    expander.Expand("{Missing}", &result, {}, false, 0);
    EXPECT_STREQ(result.String(), "");
    // With the flag a '{' that never closes becomes a space and the text is a filter.
    expander.Expand("({Artist}==ella) {", &result, {}, true, 0);
    EXPECT_STREQ(result.String(), "1  ");
    expander.Expand("{Artist}$ell", &result, {}, true, 0);
    EXPECT_STREQ(result.String(), "1");

    expander.Clear();
    EXPECT_EQ(expander.FindValue("Artist"), nullptr);
}

} // namespace
