// The one pass over record lines in the written form: on every line, what the line's
// getters find and the tag list the loader builds from the pass must be what the field walk
// and a tag list's parse with compaction give, so lines in the written form, lines just
// outside it and generated lines are read both ways and compared.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "music/databases/RecordFile.h"
#include "music/databases/TagList.h"
#include "tests/databases/RecordLineReads.h"

namespace {

// The lines that the one pass takes whole, and those next to them that it must leave
// (wholly or from some field on) to the walk and the parse.
struct LineCase {
    const char* line;
    bool writtenForm;
};

const LineCase kLines[] = {
    {"name=\"Chord 1\"; notes=0,3,7,10; tempo=60; @mood=calm; style=\"Swing 0\"; ", true},
    {"name=\"a;b\"; c=\" lead\"; d=\"\"; e=; f; _file=x; g-h=1", true},
    {"  a=1;b=2;\tc=3; ", true},
    {"zone=1; Z9=2; _@-a=3; \"", false},
    {"zone=1; Z9=2; _@-a=3; ", true},
    {"a=x\\y; b=\"q\"", true},
    // A key asked for with "=" in it runs on into the value.
    {"a=x=1; b=2; ", true},
    {"   ", true},
    // A key alone at the end, an empty value at the end, a key with blanks before "=".
    {"a=1; b", false},
    {"a=1; b=", false},
    {"a =1; b=2; ", false},
    {"a= 1; b=2; ", false},
    {"\ta=1; b=2; ", false},
    // Runs of ";", values that hold quotes, escapes, tabs or high bytes, braces, a second item.
    {"a=1;; b=2; ", false},
    {"a=1; b=x\"y; c=3; ", false},
    {"a=\"x\\\"y\"; b=2; ", false},
    {"a=\"x\ty\"; b=2; ", false},
    {"a=x\ty; b=2; ", false},
    {"name=Caf\xC3\xA9; group2=x; ", false},
    {"a={b=1; c=2}; d=3; ", false},
    {"a=\"x\",\"y\"; b=2; ", false},
    {"a=\"x\" ; b=2; ", false},
    {"a=\"open; b=2; ", false},
    {"=x; a=1; ", false},
    {"a=1; ; b=2", false},
    {"bad key=1; b=2; ", false},
};

TEST(RecordLineFields, LinesReadAsTheWalkAndTheParseReadThem)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        const LineReads reads = ReadLineBothWays(c.line);
        EXPECT_EQ(reads.inWrittenForm, c.writtenForm);
        EXPECT_EQ(reads.scanned, reads.walked);
        EXPECT_EQ(reads.scannedTags, reads.parsedTags);
    }
}

// Lines of the pieces the written form is made of and of the bytes next to it.
std::string generatedLine(std::mt19937& next)
{
    const char* const keys[] = {"name", "notes", "zone", "_file", "@mood", "a-b", "Z9", "style", "group2", "", "_"};
    // The first ones are in the written form.
    const char* const values[] = {"1", "0,4,7", "\"Chord 1\"", "\"a;b\"", "\" x\"", "\"\"", "", "x y ", "p\\q",
        "\"x\\\"y\"", "{b=1}", "x\"y", "\"x\",2", "\tx", "\xE9", "\"open"};
    const char* const separators[] = {"; ", ";", ";\t", "; ;", ";;", " ;", ""};
    // Most pieces come from the written form, so that many lines are in it.
    const auto pick = [&next](const auto& items, size_t written) {
        return items[next() % 8 != 0 ? next() % written : next() % std::size(items)];
    };
    std::string line = next() % 8 == 0 ? "  " : "";
    for (uint32 fields = 1 + next() % 6; fields > 0; --fields) {
        line += pick(keys, 9);
        if (next() % 5 != 0)
            line += std::string("=") + pick(values, 9);
        line += pick(separators, 3);
    }
    return line;
}

TEST(RecordLineFields, GeneratedLinesReadAsTheWalkAndTheParseReadThem)
{
    std::mt19937 next(126);
    int32 inWrittenForm = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = generatedLine(next);
        SCOPED_TRACE(line);
        const LineReads reads = ReadLineBothWays(line);
        inWrittenForm += reads.inWrittenForm ? 1 : 0;
        ASSERT_EQ(reads.scanned, reads.walked);
        ASSERT_EQ(reads.scannedTags, reads.parsedTags);
    }
    // Both kinds of line came up often.
    EXPECT_GT(inWrittenForm, 300);
    EXPECT_LT(inWrittenForm, 2700);
}

} // namespace
