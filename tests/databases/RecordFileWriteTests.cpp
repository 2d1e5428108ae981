// Writing record-line files: the exact bytes of the setters, values that must read back
// whole, nested records, binary items, growth, and the packed and scrambled forms checked
// against python3's zlib.
#include "music/databases/RecordFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "music/databases/RecordText.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunCommand;

// Pins the stored form byte for byte. The writer saves when it leaves the inner scope, so the file
// may only be read after that brace; inside the scope the test could not see these bytes.
TEST(RecordFileWrite, ExactBytesOfTheSetters)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "exact.tfX";
    {
        RecordFile writer(path.c_str(), true);
        writer.AddComment("This is a library file.");
        writer.SetInt("notes", 0);
        writer.SetInt("notes", 4);
        writer.EndRecord();
        // A value for a key the record already has joins that field's list, even with another
        // field in between: notes 0, name, notes 4 gives notes=0,4; before the name, not a second
        // notes field at the end.
        writer.SetInt("notes", 0);
        writer.SetString("name", "X");
        writer.SetInt("notes", 4);
        writer.EndRecord();
        // Floats are written with exactly three decimals, and a repeated key lists them with a
        // comma: 1.5 and -0.25 become 1.500,-0.250.
        writer.SetFloat("f", 1.5f);
        writer.SetFloat("f", -0.25f);
        // The two string setters treat a quote differently: SetString turns it into an apostrophe,
        // SetStringEscaped keeps it behind a backslash. Both reduce accented letters to plain
        // ones, so the two UTF-8 bytes of the accented e are stored as one "e".
        writer.SetString("s", "say \"hi\"");
        writer.SetString("s", "Caf\xC3\xA9 \"x\"");
        writer.SetStringEscaped("e", "a\"b");
        writer.SetStringEscaped("e", "\xC3\x9C\"");
        // Each byte becomes two upper-case hex digits, the zero byte included, so the length comes
        // from the count argument and not from a terminator. The second call starts at the middle
        // byte with count 1 and adds the item AB.
        const uint8 bytes[] = {0x00, 0xAB, 0x7F};
        writer.SetBinary("bin", bytes, 3);
        writer.SetBinary("bin", bytes + 1, 1);
        // The field to be removed stands in the middle, with bin before it and raw after it, so
        // the expected line shows that both neighbours survive. A second removal finds nothing and
        // reports P_ERROR.
        writer.SetInt("gone", 1);
        writer.AppendText("raw=1; ");
        EXPECT_EQ(writer.RemoveField("gone"), P_OK);
        EXPECT_EQ(writer.RemoveField("gone"), P_ERROR);
        writer.EndRecord();
        // A comment goes before the record being written.
        writer.SetInt("late", 1);
        // CR and LF each become a blank, which gives the two blanks in the expected text. A line
        // break left in the comment would put "line" on a line of its own, where it would be read
        // as a record.
        writer.AddComment("second\r\nline");
        writer.EndRecord();
    }
    EXPECT_EQ(ReadFile(path),
        "#This is a library file.\r\n"
        "notes=0,4; \r\n"
        "notes=0,4; name=\"X\"; \r\n"
        "f=1.500,-0.250; s=\"say 'hi'\",\"Cafe 'x'\"; e=\"a\\\"b\",\"U\\\"\"; bin=00AB7F,AB; raw=1; \r\n"
        "#second  line\r\n"
        "late=1; \r\n");
}

// Writes values that could break the line format, then reads them all back through one reader. The
// integer after each value is the real probe: if a value ended its line early or ran on past its
// closing quote, n would be missing or wrong.
TEST(RecordFileWrite, ValuesReadBackWhole)
{
    // Without a path the writer keeps its text in memory, where Text() and TextLength() give it to
    // the reader further down.
    const char* awkward[] = {"say \"hi\"\r\nbye", "\r\n\"", "", "semi;colon,comma {brace}", "C:\\Music\\\\", "\\"};
    const char* escaped[] = {"a\rb\nc\"d", "\n\r\r\n", "back\\slash", "\"", "", "ends\\"};
    RecordFile writer(nullptr, true);
    for (const char* value : awkward) {
        writer.SetString("s", value);
        writer.SetInt("n", 5);
        writer.EndRecord();
    }
    for (const char* value : escaped) {
        writer.SetStringEscaped("e", value);
        writer.SetInt("n", 6);
        writer.EndRecord();
    }
    // The reader is set over the writer's text, so the writer stays in scope and is not written to
    // again while the lines are walked.
    RecordFile reader(writer.Text(), writer.Text() + writer.TextLength());
    for (const char* value : awkward) {
        SCOPED_TRACE(value);
        // One item on one line: quotes become "'", line breaks spaces, and the backslashes
        // the value ends with (before the closing quote they would read as an escaped
        // quote) are left out; nothing else changes.
        std::string expected(value);
        // For example, say "hi" CR LF bye becomes say 'hi', two blanks, bye: the length stays the
        // same because each byte is replaced by one other.
        for (char& byte : expected)
            byte = byte == '"' ? '\'' : (byte == '\r' || byte == '\n') ? ' ' : byte;
        // For a value of nothing but backslashes, and for an empty one, the search returns npos;
        // npos + 1 wraps to 0, so the whole string is erased and the expected item is empty.
        expected.erase(expected.find_last_not_of('\\') + 1);
        PString text;
        int32 number = 0;
        EXPECT_EQ(reader.GetPString("s", &text), P_OK);
        EXPECT_EQ(text.String(), expected);
        EXPECT_EQ(reader.GetIntList("n", &number), P_OK);
        EXPECT_EQ(number, 5);
        // Moving on succeeds even after the last awkward value, because the escaped records follow
        // in the same text. The next loop carries on from there.
        EXPECT_EQ(reader.NextLine(), 0);
    }
    for (const char* value : escaped) {
        SCOPED_TRACE(value);
        char text[64];
        int32 number = 0;
        EXPECT_EQ(reader.GetStringListItem("e", text, sizeof text), P_OK);
        std::string expected(value);
        expected.erase(expected.find_last_not_of('\\') + 1);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(reader.GetIntList("n", &number), P_OK);
        EXPECT_EQ(number, 6);
        // The result is not checked here because the move after the last record has no line to go
        // to; the empty current line checked below stands for that end.
        reader.NextLine();
    }
    EXPECT_STREQ(reader.GetCurrentLine(), "");
}

// Builds the records from the innermost outwards, since each must be filled before it is set into
// its parent, then opens them again from the outside in. The same key "level" holds 1 in the outer
// record and 2 in the middle one, so a lookup that strayed into a nested record would show.
TEST(RecordFileWrite, SubRecordsThreeDeepAndBinaryItems)
{
    RecordFile deepest(nullptr, true);
    // The value holds both a semicolon and a closing brace. Inside quotes they must end neither
    // the field nor any of the records around it.
    deepest.SetString("leaf", "x;y}");
    RecordFile middle(nullptr, true);
    middle.SetInt("level", 2);
    middle.SetSubRecord("inner", deepest);
    RecordFile top(nullptr, true);
    top.SetInt("level", 1);
    top.SetSubRecord("inner", middle);
    RecordFile writer(nullptr, true);
    writer.SetSubRecord("sub", top);
    writer.SetSubRecord("sub", middle);
    // All 256 byte values, so that zero, quotes, braces and line breaks are covered. The length is
    // passed along because the very first byte is zero and would end a C string at once.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(char(i));
    writer.SetBinary("data", reinterpret_cast<const uint8*>(bytes.data()), 256);
    writer.SetBinary("data", reinterpret_cast<const uint8*>("\x01\x02"), 2);
    writer.SetInt("after", 9);
    writer.EndRecord();

    const RecordFile reader(writer.Text(), writer.Text() + writer.TextLength());
    RecordFile first, second, third;
    ASSERT_EQ(reader.GetSubRecord("sub", &first), P_OK);
    ASSERT_EQ(first.GetSubRecord("inner", &second), P_OK);
    ASSERT_EQ(second.GetSubRecord("inner", &third), P_OK);
    int32 level = 0;
    EXPECT_EQ(first.GetIntList("level", &level), P_OK);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(second.GetIntList("level", &level), P_OK);
    EXPECT_EQ(level, 2);
    char leaf[16];
    EXPECT_EQ(third.GetString("leaf", leaf, sizeof leaf), P_OK);
    EXPECT_STREQ(leaf, "x;y}");
    // The second item of "sub" is the middle record; a third is absent.
    RecordFile other;
    ASSERT_EQ(reader.GetSubRecord("sub", &other, 1), P_OK);
    EXPECT_EQ(other.GetIntList("level", &level), P_OK);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(reader.GetSubRecord("sub", &other, 2), P_ERROR);
    // The key exists but its item is binary, not a record in braces, so it is refused like an
    // absent one.
    EXPECT_EQ(reader.GetSubRecord("data", &other), P_ERROR);

    const char* data = nullptr;
    int32 count = 0;
    ASSERT_EQ(reader.GetBinary("data", &data, &count), P_OK);
    EXPECT_EQ(std::string(data, size_t(count)), bytes);
    ASSERT_EQ(reader.GetBinary("data", &data, &count, 1), P_OK);
    EXPECT_EQ(std::string(data, size_t(count)), "\x01\x02");
    EXPECT_EQ(reader.GetIntList("after", &level), P_OK);
    EXPECT_EQ(level, 9);
}

// The shortest line, i=0; name="record number 0"; with its line break, takes 31 bytes, so 20000
// records pass 620000 bytes. The check against kWriterCapacity keeps the test meaningful if that
// constant is raised: without growth it would prove nothing.
TEST(RecordFileWrite, AGrowingWriterKeepsEveryRecord)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "large.tfX";
    constexpr int32 kRecords = 20000;
    {
        RecordFile writer(path.c_str(), true);
        for (int32 i = 0; i < kRecords; ++i) {
            writer.SetInt("i", i);
            writer.SetString("name", PString::Format("record number %d", i).String());
            writer.EndRecord();
        }
        EXPECT_GT(writer.TextLength(), RecordFile::kWriterCapacity);
    }
    RecordFile reader(path.c_str(), false);
    ASSERT_EQ(reader.GetStatus(), P_OK);
    int32 expected = 0;
    // The loop ends either when no line follows or at a line without "i". Both could also happen
    // too early, which is why the count is compared with kRecords afterwards.
    do {
        int32 value = -1;
        PString name;
        if (reader.GetIntList("i", &value) != P_OK)
            break;
        ASSERT_EQ(value, expected);
        ASSERT_EQ(reader.GetPString("name", &name), P_OK);
        ASSERT_TRUE(name.Equals(PString::Format("record number %d", expected).String()));
        ++expected;
    } while (reader.NextLine() == 0);
    EXPECT_EQ(expected, kRecords);
}

TEST(RecordFileWrite, DiscardedTextIsNotSaved)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "kept.tfX";
    testing_support::WriteFile(path, "old=1; \r\n");
    {
        RecordFile writer(path.c_str(), true);
        writer.SetInt("new", 2);
        writer.DiscardText();
        // After the discard the writer takes no more fields, and its destruction leaves the old
        // file untouched instead of replacing it with an empty one.
        EXPECT_EQ(writer.SetInt("new", 3), P_ERROR);
    }
    EXPECT_EQ(ReadFile(path), "old=1; \r\n");
    // A path that cannot be written is passed over.
    RecordFile((folder / "no/such/folder/x.tfX").c_str(), true).SetInt("a", 1);
}

std::string textOfRecords()
{
    std::string text = "#This is a library file. Feel free to edit it in a text editor as long as you know "
                       "what you are doing.\r\n";
    for (int i = 0; i < 300; ++i)
        text += "name=\"Chord " + std::to_string(i) + "\"; notes=0,4,7; group=\"Triads\"; \r\n";
    return text;
}

TEST(RecordFilePacked, StreamInflatesWithPythonZlib)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "packed.tfCHRD";
    const std::string text = textOfRecords();
    {
        RecordFile writer(path.c_str(), true, true);
        writer.AppendText(text.c_str());
    }
    const std::string file = ReadFile(path);
    ASSERT_GT(file.size(), 12u);
    EXPECT_EQ(file.substr(0, 4), "TFCD");
    uint32 raw = 0, compressed = 0;
    // The head is 12 bytes: the tag, the raw size at offset 4 and the compressed size at offset 8.
    // The raw size counts one byte more than the text, since the terminating zero is packed too.
    std::memcpy(&raw, file.data() + 4, 4);
    std::memcpy(&compressed, file.data() + 8, 4);
    EXPECT_EQ(raw, text.size() + 1);
    EXPECT_EQ(compressed, file.size() - 12);

    int status = -1;
    // Python's zlib unpacks everything after the head, which shows that the block is a plain zlib
    // stream. Writing through sys.stdout.buffer keeps the bytes exact, line breaks and final zero
    // included.
    const std::string inflated = RunCommand({"python3", "-c",
        "import sys, zlib; data = open(sys.argv[1], 'rb').read(); sys.stdout.buffer.write(zlib.decompress(data[12:]))",
        path}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(inflated, text + std::string(1, '\0'));

    // The reader is not told that the file is packed; it finds out from the file itself. Its first
    // line is then the first record, as the leading comment is passed over.
    const RecordFile reader(path.c_str(), false);
    ASSERT_EQ(reader.GetStatus(), P_OK);
    char name[32];
    EXPECT_EQ(reader.GetString("name", name, sizeof name), P_OK);
    EXPECT_STREQ(name, "Chord 0");
}

TEST(RecordFilePacked, BlocksMadeByPythonAndLyingHeads)
{
    testing_support::TempFolder folder;
    const std::string python = folder / "made-by-python.tfCHRD";
    int status = -1;
    // The other direction: a block this code did not write. The sizes are packed little-endian,
    // and the raw bytes end with a zero, as the writer's own do.
    RunCommand({"python3", "-c",
        "import sys, struct, zlib\n"
        "raw = b'#made by python\\r\\nname=\"Py\"; notes=0,3,7; \\r\\n\\0'\n"
        "block = zlib.compress(raw)\n"
        "open(sys.argv[1], 'wb').write(b'TFCD' + struct.pack('<II', len(raw), len(block)) + block)\n",
        python}, &status);
    ASSERT_EQ(status, 0);
    const RecordFile fromPython(python.c_str(), false);
    ASSERT_EQ(fromPython.GetStatus(), P_OK);
    int32 third = 0;
    EXPECT_EQ(fromPython.GetIntList("notes", &third, 2), P_OK);
    EXPECT_EQ(third, 7);

    struct Case {
        const char* name;
        uint32 raw;
        uint32 compressed;
        std::string stream;
    };
    // In the last case the sizes fit the 16 bytes present, so only the stream is at fault: its
    // first two bytes, 0x78 0x78, make 30840, which is no multiple of 31 as a zlib header
    // requires.
    const Case cases[] = {
        // Refused from the head alone, before anything is allocated.
        {"raw size of 200 MiB", 200u << 20, 16, std::string(16, 'x')},
        {"compressed size of 200 MiB", 16, 200u << 20, std::string(16, 'x')},
        {"a stream cut short", 16, 64, std::string(8, 'x')},
        {"a broken stream", 16, 16, std::string(16, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "TFCD";
        bytes.append(reinterpret_cast<const char*>(&c.raw), 4);
        bytes.append(reinterpret_cast<const char*>(&c.compressed), 4);
        bytes += c.stream;
        const std::string path = folder / "lying.tfCHRD";
        testing_support::WriteFile(path, bytes);
        const RecordFile reader(path.c_str(), false);
        EXPECT_EQ(reader.GetStatus(), P_ERROR);
        // A refused file still leaves an empty line to read, not a null pointer.
        EXPECT_STREQ(reader.GetCurrentLine(), "");
    }
}

TEST(RecordFilePacked, ScrambledTextRoundTrips)
{
    testing_support::TempFolder folder;
    const std::string path = folder / "scrambled.tfSCAL";
    const std::string text = textOfRecords();
    {
        RecordFile writer(path.c_str(), true);
        writer.AppendText(text.c_str());
        // Must come after the last text and before the writer is destroyed, because the save
        // stores the text as it then is.
        writer.ScrambleText();
    }
    const std::string stored = ReadFile(path);
    ASSERT_EQ(stored.size(), text.size());
    for (size_t i = 0; i < stored.size(); ++i)
        ASSERT_EQ(uint8(stored[i]), uint8(text[i]) ^ kRecordScrambleKey) << i;

    const RecordFile fromFile(path.c_str(), false);
    ASSERT_EQ(fromFile.GetStatus(), P_OK);
    char name[32];
    EXPECT_EQ(fromFile.GetString("name", name, sizeof name), P_OK);
    EXPECT_STREQ(name, "Chord 0");

    // A reader over scrambled memory leaves the caller's bytes as they are.
    const std::string copy = stored;
    const RecordFile fromMemory(stored.data(), stored.data() + stored.size());
    EXPECT_EQ(fromMemory.GetString("name", name, sizeof name), P_OK);
    EXPECT_STREQ(name, "Chord 0");
    EXPECT_EQ(stored, copy);

    // The legacy body helper is the same XOR both ways.
    std::string body = "plain body";
    // Works in place over the given length, so applying it a second time restores the body.
    UnscrambleLegacyBody(body.data(), int32(body.size()));
    EXPECT_NE(body, "plain body");
    UnscrambleLegacyBody(body.data(), int32(body.size()));
    EXPECT_EQ(body, "plain body");
}

TEST(RecordFileWrite, TimeStampForms)
{
    const testing_support::ScopedEnv zone("TZ", "UTC");
    // Makes the C library take up the changed TZ; otherwise the expected hours, and near midnight
    // the dates, could follow the machine's own zone.
    tzset();
    // 2024-02-29 13:05:09 UTC.
    const int64 moment = 1709211909;
    EXPECT_STREQ(RecordFile::FormatStamp(0, moment).String(), "2024-02-29");
    EXPECT_STREQ(RecordFile::FormatStamp(1, moment).String(), "2024-02-29 13:05");
    EXPECT_STREQ(RecordFile::FormatStamp(2, moment).String(), "2024-02-29 13:05:09");
    EXPECT_STREQ(RecordFile::FormatStamp(3, moment).String(), "13:05");
    EXPECT_STREQ(RecordFile::FormatStamp(4, moment).String(), "13:05:09");
    EXPECT_STREQ(RecordFile::FormatStamp(5, moment).String(), "");
    RecordFile writer(nullptr, true);
    writer.SetCurrentTime("date", 0);
    // An unknown form still writes the field, with an empty item, so the getter below succeeds and
    // returns "" where an absent field would give P_ERROR.
    writer.SetCurrentTime("none", 9);
    const RecordFile reader(writer.Text(), writer.Text() + writer.TextLength());
    char date[32];
    ASSERT_EQ(reader.GetString("date", date, sizeof date), P_OK);
    // The date depends on the day of the run, so only its length is checked: four, two and two
    // digits with two dashes make 10.
    EXPECT_EQ(std::strlen(date), 10u);
    ASSERT_EQ(reader.GetString("none", date, sizeof date), P_OK);
    EXPECT_STREQ(date, "");
}

} // namespace
