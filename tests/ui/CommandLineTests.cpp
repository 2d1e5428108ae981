// The quote-aware command-line splitter and the '_ARG' message built from it.
#include <gtest/gtest.h>
#include "core/PMessage.h"
#include "ui/CommandLine.h"

namespace {

// Compares what ParseCommandLine gives for UTF-16 command lines with the expected path, raw
// argument text and split list, one table row per run. The raw text keeps its quotes, while the
// list holds the tokens after quote handling. Further tests check the program folder, a single
// token and the message that carries the list.
struct SplitCase {
    const char16_t* commandLine;
    std::vector<const char*> arguments; // empty: no '_ARG'
    const char* programPath;
    const char* argumentsText;
};

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheArguments)
{
    const SplitCase& c = GetParam();
    ParsedCommandLine parsed = ParseCommandLine(c.commandLine);
    EXPECT_STREQ(parsed.programPath.String(), c.programPath);
    EXPECT_STREQ(parsed.argumentsText.String(), c.argumentsText);
    // Stops on a size mismatch, so the loop below can't index past the shorter list.
    ASSERT_EQ(parsed.arguments.size(), c.arguments.size());
    for (size_t i = 0; i < c.arguments.size(); ++i)
        EXPECT_STREQ(parsed.arguments[i].String(), c.arguments[i]) << i;
}

// An unquoted path alone gives no list, yet a quoted path or a trailing space gives one entry. A
// tab inside a token doesn't split it, and a quote inside a token still protects the space after
// it.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSplit, testing::Values(
    SplitCase{u"/usr/bin/plimo", {}, "/usr/bin/plimo", ""},
    SplitCase{u"\"/opt/my apps/plimo\"", {"/opt/my apps/plimo"}, "/opt/my apps/plimo", ""},
    SplitCase{u"\"/opt/my apps/plimo\" \"/home/me/My Samples\" loops",
        {"/opt/my apps/plimo", "/home/me/My Samples", "loops"}, "/opt/my apps/plimo",
        "\"/home/me/My Samples\" loops"},
    SplitCase{u"plimo 'a b' \"c d\"", {"plimo", "a b", "c d"}, "plimo", "'a b' \"c d\""},
    SplitCase{u"plimo  \t one\ttwo", {"plimo", "one\ttwo"}, "plimo", "\t one\ttwo"},
    SplitCase{u"plimo ab\"c d\" e", {"plimo", "ab\"c d", "e"}, "plimo", "ab\"c d\" e"},
    SplitCase{u"plimo \"it's here\"", {"plimo", "it's here\""}, "plimo", "\"it's here\""},
    SplitCase{u"plimo \"Grüße\"", {"plimo", "Grüße"}, "plimo", "\"Grüße\""},
    SplitCase{u"plimo ", {"plimo"}, "plimo", ""}));

TEST(CommandLine, ProgramFolderIsThePathBeforeItsLastSlash)
{
    EXPECT_STREQ(ParseCommandLine(u"/usr/bin/plimo x").programFolder.String(), "/usr/bin");
    EXPECT_STREQ(ParseCommandLine(u"plimo").programFolder.String(), "");
}

TEST(CommandLine, TokenEndsAtTheCharacterThatEndedIt)
{
    std::u16string_view text = u"'x y'z w";
    CommandLineToken token = NextCommandLineToken(text, 0);
    EXPECT_EQ(token.text, u"x y");
    // The closing quote is at index 4, so the end points at it, not past it.
    EXPECT_EQ(token.end, 4u);
}

TEST(CommandLine, ArgumentsMessageCountsEveryArgv)
{
    PMessage message;
    // The program path counts too, so argc is 2 and "/a b" has index 1.
    BuildArgumentsMessage({PString("plimo"), PString("/a b")}, message);
    EXPECT_EQ(message.what, uint32('_ARG'));
    EXPECT_EQ(message.GetInt32("argc"), 2);
    PString second;
    ASSERT_EQ(message.FindString("argv", &second, 1), P_OK);
    EXPECT_STREQ(second.String(), "/a b");
}

} // namespace
