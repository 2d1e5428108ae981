// Reading record-line files: fields and items by key, the file head check, line breaks and
// comments, line readers, and copies into small caller buffers.
#include "music/databases/RecordFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

enum class Getter { kString, kPString, kListItem, kInt, kFloat };

// The getter's answer as text: the value, or "-1" when the field or item is absent.
std::string read(const RecordFile& file, Getter getter, const char* key, int32 index)
{
    char text[256] = "untouched";
    PString string("untouched");
    int32 number = 0;
    float real = 0;
    status_t status = P_ERROR;
    switch (getter) {
    case Getter::kString: status = file.GetString(key, text, sizeof text, index); break;
    case Getter::kListItem: status = file.GetStringListItem(key, text, sizeof text, index); break;
    case Getter::kPString: status = file.GetPString(key, &string, index); break;
    case Getter::kInt: status = file.GetIntList(key, &number, index); break;
    case Getter::kFloat: status = file.GetFloat(key, &real, index); break;
    }
    if (status != P_OK)
        return "-1";
    switch (getter) {
    case Getter::kString:
    case Getter::kListItem: return text;
    case Getter::kPString: return string.String();
    case Getter::kInt: return std::to_string(number);
    case Getter::kFloat: return PString::Format("%.3f", double(real)).String();
    }
    return "";
}

TEST(RecordFileRead, FieldsAndItemsOfALine)
{
    struct Case {
        const char* line;
        Getter getter;
        const char* key;
        int32 index;
        const char* expected;
    };
    const char* abc = "a=1; b=\"x,y\"; c=2,3; ";
    const char* notes = "notes=0,4; notes=7; ";
    const Case cases[] = {
        {abc, Getter::kString, "b", 0, "x,y"},
        {abc, Getter::kPString, "b", 0, "x,y"},
        {abc, Getter::kInt, "c", 1, "3"},
        {abc, Getter::kInt, "c", 2, "-1"},
        {abc, Getter::kString, "c", 1, "3"},
        {abc, Getter::kInt, "a", -5, "1"},
        {abc, Getter::kString, "d", 0, "-1"},
        // A repeated key: integer lists read the first field, items count on across them.
        {notes, Getter::kInt, "notes", 1, "4"},
        {notes, Getter::kInt, "notes", 2, "-1"},
        {notes, Getter::kString, "notes", 2, "7"},
        {notes, Getter::kString, "notes", 3, "-1"},
        // "_file" answers to "file" and "_file".
        {"_file=\"a.wav\"; ", Getter::kString, "file", 0, "a.wav"},
        {"_file=\"a.wav\"; ", Getter::kString, "_file", 0, "a.wav"},
        // The search stops at a malformed field.
        {"bad key=1; b=2; ", Getter::kInt, "b", 0, "-1"},
        {"bad=1; b=2; ", Getter::kInt, "b", 0, "2"},
        // A key inside a quoted value is no field; a key must match whole.
        {"t=\"u=9; \"; tu=4; u=5; ", Getter::kInt, "u", 0, "5"},
        // A field without value.
        {"flag; x=1; ", Getter::kInt, "x", 0, "1"},
        {"flag; x=1; ", Getter::kString, "flag", 0, "-1"},
        // Blanks and signs in integer lists; numbers beyond 32 bits saturate.
        {"n= 1, -2,+3 ,99999999999,-99999999999,; ", Getter::kInt, "n", 0, "1"},
        {"n= 1, -2,+3 ,99999999999,-99999999999,; ", Getter::kInt, "n", 1, "-2"},
        {"n= 1, -2,+3 ,99999999999,-99999999999,; ", Getter::kInt, "n", 2, "3"},
        {"n= 1, -2,+3 ,99999999999,-99999999999,; ", Getter::kInt, "n", 3, "2147483647"},
        {"n= 1, -2,+3 ,99999999999,-99999999999,; ", Getter::kInt, "n", 4, "-2147483648"},
        {"n= 1, -2,+3 ,99999999999,-99999999999,; ", Getter::kInt, "n", 5, "0"},
        {"f=1.500,-2.25,+3; ", Getter::kFloat, "f", 1, "-2.250"},
        {"f=1.500,-2.25,+3; ", Getter::kFloat, "f", 2, "3.000"},
        // Blanks around "=".
        {"k = \"v\"; ", Getter::kString, "k", 0, "v"},
        // A ";" inside quotes belongs to the item, for every string getter.
        {"t=\"a;b\"; u=5; ", Getter::kString, "t", 0, "a;b"},
        {"t=\"a;b\"; u=5; ", Getter::kPString, "t", 0, "a;b"},
        {"t=\"a;b\"; u=5; ", Getter::kInt, "u", 0, "5"},
        // Escapes: undone by the list-item getter only, which also reads past \".
        {"s=\"line\\nnext\\\"q\\\"\"; ", Getter::kListItem, "s", 0, "line\rnext\"q\""},
        {"s=\"line\\nnext\\\"q\\\"\"; ", Getter::kString, "s", 0, "line\\nnext\\"},
        {"s=\"a\\rb\"; ", Getter::kListItem, "s", 0, "a\nb"},
        // Quoted items after a comma, with blanks.
        {"q=\"x\", \"y\"; ", Getter::kString, "q", 1, "y"},
        // A quote never closed runs to the end of the line only.
        {"q=\"open; r=1;\r\ns=\"x\"; ", Getter::kString, "q", 0, "open; r=1;"},
        // ... and lends the line no field of the next one.
        {"q=\"open; \r\nr=2; ", Getter::kInt, "r", 0, "-1"},
        {"q={open; \r\nr=2; ", Getter::kInt, "r", 0, "-1"},
        {"q={open; r=1;\rr=2; ", Getter::kInt, "r", 0, "-1"},
    };
    testing_support::TempFolder folder;
    const std::string path = folder / "case.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.key + " / " + std::to_string(c.index));
        testing_support::WriteFile(path, std::string("#format: test\r\n") + c.line + "\r\n");
        const RecordFile file(path.c_str(), false);
        ASSERT_EQ(file.GetStatus(), P_OK);
        EXPECT_EQ(read(file, c.getter, c.key, c.index), c.expected);
    }
}

TEST(RecordFileRead, HeadCheckCommentsAndLineBreaks)
{
    struct Case {
        const char* name;
        std::string bytes;
        status_t status;
        const char* firstLine;
        bool whole;
    };
    const Case cases[] = {
        // A byte-order mark makes the text look scrambled; unscrambled, its head is refused.
        {"byte-order mark", "\xEF\xBB\xBF" "a=1; \r\n", P_ERROR, nullptr, false},
        {"control byte", "a=1; \x05\r\n", P_ERROR, nullptr, false},
        {"high byte", "name=\"Caf\xC3\xA9\"; \r\n", P_ERROR, nullptr, false},
        {"high byte after the head", std::string(40, ' ') + "name=\"Caf\xC3\xA9\"; \r\n", P_OK, nullptr, true},
        {"comments and blanks only", "#one\r\n\r\n#two\n\n\r", P_OK, "", true},
        {"comments then a record", "#one\r\n\n# two\r\nx=1; \n", P_OK, "x=1; ", true},
        {"a last line without its line break", "#one\r\nx=1; \r\ny=2; ", P_OK, "x=1; ", false},
        {"one line without its line break", "x=1; ", P_OK, "", false},
        {"a zero byte before the end", std::string("x=1; \r\n\0y=2; \r\n", 15), P_OK, "x=1; ", false},
        {"empty file", "", P_OK, "", false},
    };
    testing_support::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "head.txt";
        testing_support::WriteFile(path, c.bytes);
        RecordFile file(path.c_str(), false);
        EXPECT_EQ(file.GetStatus(), c.status);
        EXPECT_EQ(file.ReadWhole(), c.whole);
        if (c.firstLine != nullptr) {
            EXPECT_EQ(std::string(file.GetCurrentLine(), file.GetLineEnd()), c.firstLine);
            // A line cut short is not read.
            file.NextLine();
            EXPECT_EQ(std::string(file.GetCurrentLine(), file.GetLineEnd()), "");
        }
    }
    EXPECT_EQ(RecordFile((folder / "missing.txt").c_str(), false).GetStatus(), P_ERROR);
    EXPECT_EQ(RecordFile(nullptr, false).GetStatus(), P_ERROR);
    EXPECT_EQ(RecordFile(folder.Path().c_str(), false).GetStatus(), P_ERROR);
}

TEST(RecordFileRead, WalkingLinesWithEveryKindOfBreak)
{
    // CR LF, LF CR, CR, LF; a comment between records; a blank line is a line of its own.
    const char* text = "#header\r\nn=1; \n\rn=2; \rn=3; \n#note\r\nn=4; \r\n\r\nn=5; ";
    RecordFile file(text, text + std::strlen(text));
    std::string seen;
    do {
        int32 value = -1;
        // A reader walked line by line reads each line's own integers.
        seen += file.GetIntList("n", &value) == P_OK ? std::to_string(value) : std::string("_");
    } while (file.NextLine() == 0);
    EXPECT_EQ(seen, "1234_5");
    EXPECT_STREQ(file.GetCurrentLine(), "");
    EXPECT_EQ(file.NextLine(), -1);
}

TEST(RecordFileRead, LineReadersShareOrCopyTheLine)
{
    const char* text = "n=1; s=\"one\"; \r\nn=2; s=\"two\"; \r\n";
    RecordFile file(text, text + std::strlen(text));
    file.NextLine();
    const RecordFile shared(file, false);
    RecordFile copied(file, true);
    EXPECT_EQ(shared.GetCurrentLine(), file.GetCurrentLine());
    EXPECT_NE(copied.GetCurrentLine(), file.GetCurrentLine());
    for (const RecordFile* line : {&shared, static_cast<const RecordFile*>(&copied)}) {
        int32 value = 0;
        EXPECT_EQ(line->GetIntList("n", &value), P_OK);
        EXPECT_EQ(value, 2);
    }
    // A copy ends with its line; setting it to another line forgets the old integers.
    EXPECT_EQ(copied.NextLine(), -1);
    RecordFile first(text, text + std::strlen(text));
    copied.SetToLine(first, true);
    int32 value = 0;
    EXPECT_EQ(copied.GetIntList("n", &value), P_OK);
    EXPECT_EQ(value, 1);
}

// The fields a line was searched for are the line's own: a reader moved on by NextLine, a
// copy set to another line in the same buffer (the same address, other bytes) and a range
// set anew all answer from their new line.
TEST(RecordFileRead, LookupsFollowTheLineAfterEveryMove)
{
    const char* text = "a=1; name=\"first\"; \r\nb=2; name=\"second\"; x=9; \r\n_a=3; name=third; \r\n";
    RecordFile file(text, text + std::strlen(text));
    RecordFile copy;
    const char* expectedNames[] = {"first", "second", "third"};
    const char* expectedA[] = {"1", "-1", "3"};
    const char* copyAddress = nullptr;
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(read(file, Getter::kPString, "name", 0), expectedNames[line]);
        EXPECT_EQ(read(file, Getter::kInt, "a", 0), expectedA[line]);
        copy.SetToLine(file, true);
        if (copyAddress != nullptr) {
            EXPECT_EQ(copy.GetCurrentLine(), copyAddress) << "the copy reuses its buffer";
        }
        copyAddress = copy.GetCurrentLine();
        EXPECT_EQ(read(copy, Getter::kString, "name", 0), expectedNames[line]);
        EXPECT_EQ(read(copy, Getter::kInt, "a", 0), expectedA[line]);
        EXPECT_EQ(copy.FindField("x") != nullptr, line == 1);
        file.NextLine();
    }
    const char* other = "name=\"range\"; a=7; ";
    copy.SetToRange(other, other + std::strlen(other));
    EXPECT_EQ(read(copy, Getter::kString, "name", 0), "range");
    EXPECT_EQ(read(copy, Getter::kInt, "a", 0), "7");
}

// A line's fields are found by a walk that stops where the keys asked for so far were
// found, and a key whose bytes the rest of the line lacks is answered without walking on:
// every order of lookups on one reader answers as a fresh reader asked for each key alone.
TEST(RecordFileRead, LookupsInAnyOrderAnswerAsFreshReaders)
{
    const char* const lines[] = {
        "name=\"Chord 1\"; notes=0,4,7; tempo=61; @mood=calm; style=\"Swing 1\"; ",
        "a=\"stop=1; skip=2\"; b={stop=3; c=4}; _stop=5; stop; value=6; ",
        "a=1; bad key=2; value=3; ",
        "x=1; tempo=2; te=3; tempo2=4; ",
        "value=1; tempo=2; ",
        "q=\"open; value=1;\r\nvalue=2; ",
        "last=1; value",
        "",
    };
    const char* const keys[] = {"name", "stop", "skip", "value", "tempo", "te", "c", "_stop", "mood", "@mood",
        "style", "b", "a", "x", "last", "tempo2", "Swing"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const char* end = line + std::strlen(line);
        std::vector<std::ptrdiff_t> alone;
        for (const char* key : keys) {
            const RecordFile fresh(line, end);
            const char* found = fresh.FindField(key);
            alone.push_back(found != nullptr ? found - line : -1);
        }
        // Forward, backward and from the middle out.
        std::vector<size_t> order(std::size(keys));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        for (int round = 0; round < 3; ++round) {
            const RecordFile reader(line, end);
            for (const size_t k : order) {
                const char* found = reader.FindField(keys[k]);
                EXPECT_EQ(found != nullptr ? found - line : -1, alone[k]) << keys[k] << " in order " << round;
            }
            std::reverse(order.begin(), order.end());
            if (round == 1)
                std::rotate(order.begin(), order.begin() + std::ptrdiff_t(order.size() / 2), order.end());
        }
    }
    // The answers themselves, for the lines where they matter most.
    const RecordFile quoted(lines[1], lines[1] + std::strlen(lines[1]));
    EXPECT_EQ(std::string(quoted.FindField("stop")), "_stop=5; stop; value=6; ");
    EXPECT_EQ(std::string(quoted.FindField("value")), "value=6; ");
    EXPECT_EQ(quoted.FindField("skip"), nullptr);
    EXPECT_EQ(quoted.FindField("c"), nullptr);
    const RecordFile malformed(lines[2], lines[2] + std::strlen(lines[2]));
    EXPECT_EQ(malformed.FindField("value"), nullptr);
    const RecordFile early(lines[4], lines[4] + std::strlen(lines[4]));
    EXPECT_EQ(early.FindField("tempo"), lines[4] + 9);
    EXPECT_EQ(early.FindField("value"), lines[4]);
    const RecordFile open(lines[5], lines[5] + std::strlen(lines[5]));
    EXPECT_EQ(open.FindField("value"), nullptr);
    // A key's bytes may run over the line's end (the walk stops at the malformed field but
    // has its place): the search for them looks that far.
    const char* broken = "x=1; a\r=2; ";
    const RecordFile crossing(broken, broken + std::strlen(broken));
    EXPECT_EQ(crossing.FindField("a\r"), broken + 5);
}

TEST(RecordFileRead, CopiesNeverPassTheCallersBuffer)
{
    const std::string line = "long=\"" + std::string(100, 'x') + "\"; list=\"" + std::string(100, 'y') + "\"; ";
    const RecordFile file(line.data(), line.data() + line.size());
    // Exactly four bytes on the heap, so the address sanitizer sees any overrun.
    const auto buffer = std::make_unique<char[]>(4);
    ASSERT_EQ(file.GetString("long", buffer.get(), 4), P_OK);
    EXPECT_STREQ(buffer.get(), "xxx");
    ASSERT_EQ(file.GetStringListItem("list", buffer.get(), 4), P_OK);
    EXPECT_STREQ(buffer.get(), "yyy");
    // An absent field leaves the buffer as it was.
    EXPECT_EQ(file.GetString("none", buffer.get(), 4), P_ERROR);
    EXPECT_STREQ(buffer.get(), "yyy");
}

TEST(RecordFileRead, ScanningSteps)
{
    const char* text = "a=\"q\" , {x=1; y={z}; } ; b=plain,2; c={\"}\"}; d; ";
    const RecordFile file(text, text + std::strlen(text));
    const char* a = file.FindField("a");
    ASSERT_EQ(a, text);
    // After the first item and its blanks; the whole field up to its ";".
    EXPECT_EQ(file.FindValueEnd(a) - text, 6);
    EXPECT_EQ(std::string(file.SkipField(a)), "; b=plain,2; c={\"}\"}; d; ");
    const char* b = file.FindField("b");
    EXPECT_EQ(std::string(file.FindValueEnd(b)), ",2; c={\"}\"}; d; ");
    // A brace inside quotes does not close the record.
    const char* c = file.FindField("c");
    EXPECT_EQ(std::string(file.FindClosingBrace(c + 2)), "}; d; ");
    EXPECT_EQ(file.FindField("d"), nullptr);
    EXPECT_EQ(file.FindField("x"), nullptr);

    // User tags ("@key") and keys with "-" are fields like any other: those after them stay
    // readable.
    const char* tagged = "name=\"E-Piano\"; @mood=warm; note-off=1; _program=4; ";
    const RecordFile line(tagged, tagged + std::strlen(tagged));
    int32 value = 0;
    EXPECT_EQ(line.GetIntList("program", &value), P_OK);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(line.GetIntList("note-off", &value), P_OK);
    EXPECT_EQ(value, 1);
    PString mood;
    EXPECT_EQ(line.GetPString("@mood", &mood), P_OK);
    EXPECT_STREQ(mood.String(), "warm");
}

} // namespace
