// Reading and writing comma-separated text lines.
#include "files/CommaTextFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

class CommaTextFileTest : public testing::Test {
protected:
    // Each call overwrites the same file. The returned path is a temporary in most tests and is
    // gone once the reader is constructed, so the reader must not hold on to the pointer.
    std::string Fixture(const std::string& text)
    {
        WriteFile(fTemp / "values.txt", text);
        return fTemp / "values.txt";
    }

    TempFolder fTemp;
};

TEST_F(CommaTextFileTest, ConstructorTakesTheFirstLineAndSkipsBlankLinesAndTabs)
{
    CommaTextFile file(Fixture("header line\r\n\r\n\n\tsecond\nthird").c_str(), false);
    EXPECT_EQ(file.GetStatus(), 0);
    EXPECT_STREQ(file.Line().String(), "header line");
    EXPECT_STREQ(file.ReadLine().String(), "second");
    EXPECT_STREQ(file.ReadLine().String(), "third");
    // Blank lines are skipped, so an empty result here means the end of the file.
    EXPECT_STREQ(file.ReadLine().String(), "");
}

TEST_F(CommaTextFileTest, StatusOfMissingAndEmptyFiles)
{
    EXPECT_EQ(CommaTextFile((fTemp / "missing.txt").c_str(), false).GetStatus(), -1);
    // With no first line to take, an empty file gets the same status as a missing one.
    EXPECT_EQ(CommaTextFile(Fixture("").c_str(), false).GetStatus(), -1);
}

TEST_F(CommaTextFileTest, NumbersStepOverTheirComma)
{
    CommaTextFile file(Fixture("head\n  12,\t-7 , 2.5,0x10,abc\n3\n").c_str(), false);
    // The constructor has already taken "head", so values come from the second line without a call
    // to NextLine.
    EXPECT_EQ(file.ReadInt(), 12);
    EXPECT_EQ(file.ReadInt(), -7);
    EXPECT_FLOAT_EQ(file.ReadFloat(), 2.5f);
    EXPECT_EQ(file.ReadInt(), 0) << "decimal only";
    // Text without digits reads as 0 too, so a caller cannot tell it from a real zero.
    EXPECT_EQ(file.ReadInt(), 0);
    // The line end stops a value; NextLine moves on.
    EXPECT_TRUE(file.NextLine());
    EXPECT_EQ(file.ReadInt(), 3);
    // The line end after the 3 does not open another, empty line.
    EXPECT_FALSE(file.NextLine());
}

struct StringCase {
    const char* line;
    std::vector<std::string> values;
};

class ReadStringTest : public CommaTextFileTest, public testing::WithParamInterface<StringCase> {};

TEST_P(ReadStringTest, ReadsEachValueOfTheLine)
{
    CommaTextFile file(Fixture(std::string("head\n") + GetParam().line + "\nnext").c_str(), false);
    for (const std::string& expected : GetParam().values)
        EXPECT_EQ(std::string(file.ReadString().String()), expected) << GetParam().line;
    // Reading the last value stays on its line; "next" is reached through NextLine.
    EXPECT_TRUE(file.NextLine());
    EXPECT_STREQ(file.ReadString().String(), "next");
}

// Outer quotes go, while escapes and doubled quotes inside stay as written. Blanks before a value
// are dropped, and so are those between a closing quote and the comma, but a plain value keeps its
// trailing blank: "plain ". Two commas in a row give an empty value.
INSTANTIATE_TEST_SUITE_P(Lines, ReadStringTest, testing::Values(
    StringCase{"\"a,b\",x", {"a,b", "x"}},
    StringCase{"  \"quoted\"  ,  plain ,last", {"quoted", "plain ", "last"}},
    StringCase{R"("say \"hi\"",z)", {R"(say \"hi\")", "z"}},
    StringCase{R"("two ""quotes"" here",z)", {R"(two ""quotes"" here)", "z"}},
    StringCase{",,x", {"", "", "x"}},
    StringCase{"\"\",y", {"", "y"}}));

TEST_F(CommaTextFileTest, WritersBuildTheTextAndTheDestructorWritesIt)
{
    const std::string path = fTemp / "out.txt";
    {
        // The inner block ends the writer's life before the file is read, since the text reaches
        // the disk in the destructor.
        CommaTextFile file(path.c_str(), true);
        file.WriteLine("title");
        file.WriteChar('a');
        file.WriteFloat(1.5f);
        file.WriteQuoted("x,y");
        file.EndLine();
    }
    // Commas stand between values, with none before the line end.
    EXPECT_EQ(ReadFile(path), "title\r\na,1.500000,\"x,y\"\r\n");
    CommaTextFile file(path.c_str(), false);
    EXPECT_STREQ(file.Line().String(), "title");
    EXPECT_STREQ(file.ReadString().String(), "a");
    EXPECT_FLOAT_EQ(file.ReadFloat(), 1.5f);
    EXPECT_STREQ(file.ReadString().String(), "x,y");
}

} // namespace
