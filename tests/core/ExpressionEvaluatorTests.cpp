// The comparison evaluator through both pairs of entry points (PString results and caller
// buffers), with the quoting/filter flag off and on, and its character tests.
#include "core/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string viaPString(const char* text, bool flag)
{
    PString result("stale");
    EvaluateExpressions(PString(text), &result, flag);
    return result.String();
}

std::string viaBuffer(const char* text, bool flag)
{
    char out[512];
    std::memset(out, 'x', sizeof out);
    EvaluateTemplateExpression(text, out, sizeof out, flag);
    return out;
}

TEST(ExpressionEvaluator, GroupsWithFlagOffAndOn)
{
    struct Case {
        const char* text;
        const char* off;
        const char* on;
    };
    const Case cases[] = {
        {"(5==5)", "1", "1"},
        // The space belongs to the left operand, which makes it a text.
        {"(5 == 5)", "0", "0"},
        {"(12 == 12)", "0", "0"},
        {"(3>2)", "1", "1"},
        {"(010==10)", "1", "1"},
        {"(abc$B)", "1", "1"},
        {"(abc!$b)", "0", "0"},
        {"(3&4)", "0", "0"},
        {"(3&&5)", "1", "1"},
        {"(0|0)", "0", "0"},
        {"(2||0)", "1", "1"},
        {"(1!=2)", "1", "1"},
        {"(1<>1)", "0", "0"},
        {"(Rock<>rock)", "0", "0"},
        {"(7<=7)", "1", "1"},
        {"(7>=8)", "0", "0"},
        {"(7<8)", "1", "1"},
        {"(7=7)", "1", "1"},
        // Chains read from left to right without precedence: ((1=1)&2)=2.
        {"(1=1&2=2)", "0", "0"},
        {"(1==1==1)", "1", "1"},
        {"(2>1==1)", "1", "1"},
        // A chain whose rest is no comparison fails as a whole.
        {"(1==1 x)", "(1==1 x)", "1x"},
        // Quoted operands are texts, with their spaces and signs.
        {"(\"a b\"==\"A B\")", "1", "1"},
        {"(\"05\"==5)", "0", "0"},
        {"(05==5)", "1", "1"},
        {"(\"x==y\"$\"==\")", "1", "1"},
        // Numbers saturate at the signed 32-bit limits.
        {"(99999999999==2147483647)", "1", "1"},
        {"(-99999999999==-2147483648)", "1", "1"},
        {"(-5<3)", "1", "1"},
        {"(3>-5)", "1", "1"},
        // No result: contains on numbers, order on texts.
        {"(5$5)", "(5$5)", ""},
        {"(a<b)", "(a<b)", ""},
        // No comparison at all.
        {"(plain text)", "(plain text)", "plain text"},
        {"(abc)", "(abc)", "abc"},
        {"(a!b)", "(a!b)", "a!b"},
        // Innermost groups first: one pass without the flag, until none is left with it.
        {"((1==1)==1)", "(1==1)", "1"},
        {"((a==A))", "(1)", "1"},
        {"Size (3>2) and (2>3)", "Size 1 and 0", "Size 1 and 0"},
        // A filter text without parentheses is wrapped and reduced.
        {"Piano $ pia", "Piano $ pia", "1"},
        {"", "", ""},
        // A group that never closes ends the text with the error.
        {"x (1==1", "x <error: no closing parenthesis>", ""},
        {"(1==1) (2", "1 <error: no closing parenthesis>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(viaPString(c.text, false), c.off);
        EXPECT_EQ(viaBuffer(c.text, false), c.off);
        EXPECT_EQ(viaPString(c.text, true), c.on);
        EXPECT_EQ(viaBuffer(c.text, true), c.on);
    }
}

TEST(ExpressionEvaluator, SingleComparisons)
{
    struct Case {
        const char* text;
        bool evaluated;
        const char* out;
    };
    const Case cases[] = {
        {"5==5", true, "1"},
        {"  x==X", true, "1"},
        {"1==1==1", true, "1"},
        {"abc", false, "abc"},
        // The closing quote ends the text: no operator follows.
        {"\"a<b\"", false, "\"a<b\""},
        {"a?b", false, "a?b"},
        {"a!b", false, "a!b"},
        {"a<b", false, ""},
        {"5$5", false, ""},
        {"1==1 x", false, "1x"},
        {"1==1   ", true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool flag : {false, true}) {
            PString result("stale");
            EXPECT_EQ(EvaluateComparison(PString(c.text), &result, flag), c.evaluated);
            EXPECT_STREQ(result.String(), c.out);
            char out[64];
            EXPECT_EQ(EvaluateTemplateComparison(c.text, out, sizeof out, flag), c.evaluated);
            EXPECT_STREQ(out, c.out);
        }
    }
}

TEST(ExpressionEvaluator, CallerBuffersAreNeverOverrun)
{
    char out[8];
    std::memset(out, '#', sizeof out);
    // The result "1 and more" is cut to three bytes and a zero; the rest stays untouched.
    EXPECT_EQ(EvaluateTemplateExpression("(1==1) and more", out, 4, false), nullptr);
    EXPECT_STREQ(out, "1 a");
    EXPECT_EQ(out[4], '#');

    // The first '(' left is answered when it lies inside what fits.
    char wide[32];
    char* open = EvaluateTemplateExpression("ab (x)", wide, sizeof wide, false);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open - wide, 3);
    EXPECT_EQ(EvaluateTemplateExpression("ab (x)", wide, 4, false), nullptr);
    EXPECT_EQ(EvaluateTemplateExpression("ab (x)", wide, sizeof wide, true), nullptr);

    EXPECT_FALSE(EvaluateTemplateComparison("abcdefgh", out, 3, false));
    EXPECT_STREQ(out, "ab");

    // The text may be the output buffer itself.
    char inPlace[32] = "x (2>1) y";
    EvaluateTemplateExpression(inPlace, inPlace, sizeof inPlace, false);
    EXPECT_STREQ(inPlace, "x 1 y");
}

TEST(ExpressionEvaluator, LiteralBytesAreOneOperandAndNoSyntax)
{
    // "(" + literal "Demo (a=b).wav" + "$demo)": the literal's parenthesis and '=' are data.
    ExpressionText text("(");
    text.AppendLiteral("Demo (a=b).wav");
    text.AppendTemplate("$demo)");
    ExpressionText out;
    EXPECT_EQ(EvaluateExpressionText(text, out, false), ExpressionText::kNone);
    EXPECT_EQ(out.Text(), "1");

    // As the right operand a literal is whole, and a sign and digits make it a number.
    ExpressionText right("(3>");
    right.AppendLiteral("-40");
    right.AppendTemplate(")");
    EXPECT_EQ(EvaluateExpressionText(right, out, false), ExpressionText::kNone);
    EXPECT_EQ(out.Text(), "1");

    // Text outside groups keeps its literal marks through a pass.
    ExpressionText outside;
    outside.AppendLiteral("x (y");
    outside.AppendTemplate(" (1<2)");
    EXPECT_EQ(EvaluateExpressionText(outside, out, true), ExpressionText::kNone);
    EXPECT_EQ(out.Text(), "x (y 1");
    EXPECT_TRUE(out.IsLiteral(2));
    EXPECT_FALSE(out.IsLiteral(5));
}

TEST(ExpressionEvaluator, CharacterTests)
{
    EXPECT_EQ(ExpressionCharClass('7'), 1);
    EXPECT_EQ(ExpressionCharClass('q'), 2);
    EXPECT_EQ(ExpressionCharClass('_'), 2);
    for (const char op : std::string("!$&<=>|"))
        EXPECT_EQ(ExpressionCharClass(op), 3) << op;
    EXPECT_EQ(ExpressionCharClass(' '), 0);
    EXPECT_EQ(ExpressionCharClass('('), 0);
    EXPECT_EQ(ExpressionCharClass(0), 0);

    struct TextCase {
        const char* text;
        bool accepted;
    };
    const TextCase numbers[] = {{"42", true}, {"-7", true}, {"+007", true}, {"", false}, {"-", false},
        {"1.5", false}, {"4 ", false}, {"--4", false}, {"x1", false}};
    for (const TextCase& c : numbers)
        EXPECT_EQ(IsSignedNumber(c.text, c.text + std::strlen(c.text)), c.accepted) << c.text;

    const TextCase names[] = {{"name", true}, {"_x1", true}, {"Key_2", true}, {"", false}, {"1st", false},
        {"a-b", false}, {"a b", false}};
    for (const TextCase& c : names)
        EXPECT_EQ(IsIdentifier(c.text, c.text + std::strlen(c.text)), c.accepted) << c.text;

    const char* text = "Grand Piano";
    EXPECT_EQ(FindIgnoringCase(text, "PIANO"), text + 6);
    EXPECT_EQ(FindIgnoringCase(text, "grand piano"), text);
    EXPECT_EQ(FindIgnoringCase(text, "Grand Pianos"), nullptr);
    EXPECT_EQ(FindIgnoringCase(text, "organ"), nullptr);
    EXPECT_EQ(FindIgnoringCase(text, ""), text);
}

} // namespace
