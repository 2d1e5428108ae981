// Loading libraries from a folder tree made by the test: files of one record and of many,
// groups from folders and from keys, MIDI lists, binary files, duplicates, what the scan
// passes over (dot names, the 13th level, a link back up), and record lines in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "music/databases/RecordFile.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/databases/TestLibrary.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

// "group|name" of every record, with its value.
std::map<std::string, int32> contents(const Database2& db)
{
    std::map<std::string, int32> out;
    for (int32 i = 0; i < db.CountRecords(); ++i) {
        const Record2* record = db.GetRecord(i);
        out[std::string(db.GetRecordGroup(record)) + "|" + record->name.String()] = TestLibrary::ValueOf(record);
    }
    return out;
}

// The library's keys in its order.
std::vector<std::string> keysOf(const Database2& db)
{
    std::vector<std::string> keys;
    for (int32 i = 0; i < db.CountKeys(); ++i)
        keys.push_back(db.KeyAt(i));
    return keys;
}

// A binary library file: "TFBN" and the records (name, value, properties) packed.
std::string binaryFile(const std::vector<std::pair<std::string, int32>>& records)
{
    PBuffer raw;
    raw.AddData("TFBN", 4);
    for (const auto& [name, value] : records) {
        raw.AddCString(name.c_str());
        raw.AddInt32(value);
        raw.AddCString("");
    }
    PBuffer block;
    EXPECT_EQ(raw.Compress(block, RecordFile::kPackedTag), P_OK);
    return std::string(reinterpret_cast<const char*>(block.Data()), size_t(block.Position()));
}

TEST(Database2Load, FolderTreeAsRecords)
{
    TempFolder temp;
    const std::string header = "#This is a library file.\r\n";
    WriteLibraryFile(temp, "A.tfX", header + "value=1; \r\n");
    WriteLibraryFile(temp, "B.tfX", header + "name=b1; value=2; \r\n\r\nname=b2; value=3; \r\n# note\r\nname=b3; value=4; \r\n");
    WriteLibraryFile(temp, "Jazz/Swing^Latin/C.tfX", "value=5; \r\n");
    WriteLibraryFile(temp, "Keys.tfX", "name=k1; group=Pop/Rock; value=6; \r\nname=k2; group2=Soul\\Funk; value=7; \r\n"
                               "name=k3; group=Odd^Meter; value=8; \r\n");
    // Two lines of one name and group: the first wins. Another file may hold the name again.
    WriteLibraryFile(temp, "Dup1.tfX", "name=d; value=9; \r\nname=d; value=10; \r\n");
    WriteLibraryFile(temp, "Dup2.tfX", "name=d; value=11; \r\nname=e; value=12; \r\n");
    WriteLibraryFile(temp, "Look^alike\xEA\x9E\x89.tfX", "value=13; \r\n");
    // Passed over: names beginning with ".", files not matching the pattern.
    WriteLibraryFile(temp, ".A.tfX", "value=90; \r\n");
    WriteLibraryFile(temp, ".hidden/H.tfX", "value=91; \r\n");
    WriteLibraryFile(temp, "Other.txt", "value=92; \r\n");

    TestLibrary db;
    db.Load(temp.Path().c_str(), "*.tfX", 0);
    const std::map<std::string, int32> expected = {
        {"|A", 1}, {"|b1", 2}, {"|b2", 3}, {"|b3", 4}, {"Jazz\\Swing/Latin|C", 5}, {"Pop\\Rock|k1", 6},
        {"Soul\\Funk|k2", 7}, {"Odd/Meter|k3", 8}, {"|d", 11}, {"|e", 12}, {"|Look/alike:", 13},
    };
    std::map<std::string, int32> loaded = contents(db);
    // "d" twice: once from each file.
    EXPECT_EQ(db.CountRecords(), int32(expected.size()) + 1);
    EXPECT_EQ(loaded, expected);
    std::vector<Record2*> ofDup1;
    db.CollectRecordsOfFile(ofDup1, (temp / "Dup1.tfX").c_str());
    ASSERT_EQ(ofDup1.size(), 1u);
    EXPECT_EQ(TestLibrary::ValueOf(ofDup1[0]), 9);
    EXPECT_STREQ(db.GetExtension(), "tfX");
    EXPECT_STREQ(db.GetDefaultPath(), temp.Path().c_str());

    // The one-line file is a file of its own; the three lines keep their places.
    const Record2* a = db.FindRecord("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->position, -1);
    EXPECT_EQ(db.GetRecordFileName(a).String(), temp / "A.tfX");
    for (int32 position = 0; position < 3; ++position) {
        const Record2* b = db.FindRecord(("b" + std::to_string(position + 1)).c_str());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->position, position);
    }
    // "group" becomes "group2" with the decoded path.
    const Record2* k1 = db.FindRecord("k1");
    EXPECT_FALSE(k1->properties->Contains("group"));
    EXPECT_STREQ(k1->properties->GetValue("group2").String(), "Pop\\Rock");
    // A record of its own file lies in the root, whatever its group folders.
    EXPECT_EQ(db.GetRecordFolder(db.FindRecord("C")).String(), temp.Path());
    std::vector<Record2*> inRoot;
    db.CollectRecordsInFolder(inRoot, temp.Path().c_str());
    EXPECT_EQ(int32(inRoot.size()), db.CountRecords());
    // Keys are those of every record, sorted ignoring case, without the name.
    EXPECT_EQ(keysOf(db), (std::vector<std::string>{"group2", "name"}));
}

// Records mostly repeat the keys of the one before: the keys are still every record's,
// each once in its first spelling, whether a run of alike records breaks, comes back or
// changes only the case or the order of its keys; hidden keys stay out.
TEST(Database2Load, KeysOfRunsOfAlikeRecords)
{
    TestLibrary db;
    db.LoadInternalFile("name=a; tempo=1; @mood=x; \r\n"
                        "name=b; tempo=2; @mood=y; \r\n"
                        "name=c; tempo=3; style=s; _hidden=1; \r\n"
                        "name=d; tempo=4; @mood=z; \r\n"
                        "name=e; Tempo=5; @Mood=w; \r\n"
                        "name=f; @mood=v; tempo=6; \r\n"
                        "name=g; tempo=7; style=t; _hidden=2; extra; \r\n",
        nullptr, 0);
    ASSERT_EQ(db.CountRecords(), 7);
    EXPECT_EQ(keysOf(db), (std::vector<std::string>{"@mood", "extra", "name", "style", "tempo"}));
}

// A file of many lines whose names repeat within groups, in other groups and in other case:
// the first line of a name in its group wins, whatever lies between, every record keeps its
// line's place, a key only a dropped line has is no key of the library, and a stop keeps the
// lines before it. The libraries hold 40 and 5,000 lines, so that the records join the
// index in another order than the file's; a second file adds the same names again.
struct DuplicateRun {
    const char* what;
    int32 lines;
    int32 stopAt; // -1: no stop line
};

class Database2LoadDuplicates : public testing::TestWithParam<DuplicateRun> {};

TEST_P(Database2LoadDuplicates, FirstOfANameInItsGroupWinsInLineOrder)
{
    const DuplicateRun run = GetParam();
    const char* const names[] = {"Am", "am", "C7", "Dm7", "Swing 1", "swing 1", "G"};
    const char* const groups[] = {"", "Pop", "Pop/Rock", "Jazz"};
    std::mt19937 random(20261229);
    TempFolder temp;
    struct Line {
        std::string group, name, key;
        int32 value;
    };
    const auto write = [&](const std::string& file, int32 firstValue, int32 stopAt, std::vector<Line>& lines) {
        std::string text = "#This is a library file.\r\n";
        for (int32 i = 0; i < run.lines; ++i) {
            if (i == stopAt)
                text += "stop=1; \r\n";
            if (i >= stopAt && stopAt >= 0)
                continue;
            // Unique names after the pool's, so that most lines are new keys of the index.
            Line line{groups[random() % std::size(groups)],
                random() % 3 == 0 ? std::string(names[random() % std::size(names)]) : "Chord " + std::to_string(i),
                "key" + std::to_string(random() % 50), firstValue + i};
            text += "name=\"" + line.name + "\"; value=" + std::to_string(line.value) + "; " + line.key + "=1; ";
            if (!line.group.empty())
                text += "group=" + line.group + "; ";
            text += "\r\n";
            lines.push_back(line);
        }
        WriteLibraryFile(temp, file, text);
    };
    std::vector<Line> first, second;
    write("One.tfX", 0, run.stopAt, first);
    write("Two.tfX", 100000, -1, second);

    TestLibrary db(Database2::LOAD_NO_FOLDER_GROUPS);
    db.Load(temp.Path().c_str(), "*.tfX", Database2::LOAD_NO_FOLDER_GROUPS);
    // The expected records: per file, the first line of each group and exact name, in line
    // order; the keys of those records.
    std::vector<std::string> expected;
    std::set<std::string> expectedKeys = {"group2", "name"};
    for (const std::vector<Line>* lines : {&first, &second}) {
        std::set<std::pair<std::string, std::string>> seen;
        for (const Line& line : *lines) {
            std::string group = line.group;
            std::replace(group.begin(), group.end(), '/', '\\');
            if (!seen.insert({group, line.name}).second)
                continue;
            expected.push_back(group + "|" + line.name + "=" + std::to_string(line.value));
            expectedKeys.insert(line.key);
        }
    }
    std::vector<std::string> loaded;
    for (int32 i = 0; i < db.CountRecords(); ++i) {
        const Record2* record = db.GetRecord(i);
        loaded.push_back(std::string(db.GetRecordGroup(record)) + "|" + record->name.String() + "="
            + std::to_string(TestLibrary::ValueOf(record)));
        // A record's place is its line's among the file's record lines (the stop line counts).
        EXPECT_EQ(record->position, TestLibrary::ValueOf(record) % 100000) << loaded.back();
    }
    EXPECT_EQ(loaded, expected);
    const std::vector<std::string> keys = keysOf(db);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expectedKeys);
    // Lookups find the first record of a name in list order, ignoring case, and in a group
    // the first of that exact name.
    for (const char* name : names) {
        const Record2* firstNamed = nullptr;
        for (int32 i = 0; i < db.CountRecords() && firstNamed == nullptr; ++i) {
            if (db.GetRecord(i)->name.EqualsIgnoreCase(PString(name)))
                firstNamed = db.GetRecord(i);
        }
        EXPECT_EQ(db.FindRecord(name), firstNamed) << name;
        for (const char* group : groups) {
            std::string path = group;
            std::replace(path.begin(), path.end(), '/', '\\');
            const Record2* firstInGroup = nullptr;
            for (int32 i = 0; i < db.CountRecords() && firstInGroup == nullptr; ++i) {
                const Record2* record = db.GetRecord(i);
                if (record->name.Equals(name) && path == db.GetRecordGroup(record))
                    firstInGroup = record;
            }
            EXPECT_EQ(db.FindRecordInGroup(name, db.FindOrAddGroup(path.c_str())), firstInGroup) << name << " in " << path;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Database2Load, Database2LoadDuplicates,
    testing::Values(DuplicateRun{"fewLines", 40, -1}, DuplicateRun{"manyLines", 5000, -1},
        DuplicateRun{"manyLinesStopped", 5000, 3100}),
    [](const testing::TestParamInfo<DuplicateRun>& info) { return std::string(info.param.what); });

// A run of records with the same keys after a dropped line: the keys of a dropped line are
// not taken, those of the records after it are.
TEST(Database2Load, KeysOfALineDroppedAsADuplicate)
{
    TestLibrary db;
    db.LoadInternalFile("name=a; value=1; style=x; \r\n"
                        "name=a; value=2; odd=1; \r\n"
                        "name=b; value=3; odd=2; \r\n"
                        "name=a; value=4; rare=1; \r\n",
        nullptr, 0);
    ASSERT_EQ(db.CountRecords(), 2);
    EXPECT_EQ(keysOf(db), (std::vector<std::string>{"name", "odd", "style"}));
}

TEST(Database2Load, FindRecord)
{
    TempFolder temp;
    WriteLibraryFile(temp, "Jazz/Major.tfX", "value=1; \r\n");
    WriteLibraryFile(temp, "Pop/major.tfX", "value=2; \r\n");
    TestLibrary db;
    db.Load(temp.Path().c_str(), "*", 0);
    struct Case {
        const char* name;
        const char* group;
        const char* folder;
        int32 value; // -1: none
    };
    const std::string root = temp.Path();
    const Case cases[] = {
        {"major", nullptr, nullptr, 1},
        {"MAJOR", "Pop", nullptr, 2},
        {"major", "\\Jazz", nullptr, 1},
        {"major", "Jazz", root.c_str(), 1},
        {"major", "Jazz", "/elsewhere", -1},
        {"major", "Rock", nullptr, -1},
        {"minor", nullptr, nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + (c.group != nullptr ? c.group : "(any)"));
        EXPECT_EQ(TestLibrary::ValueOf(db.FindRecord(c.name, c.group, c.folder)), c.value);
    }
    EXPECT_EQ(TestLibrary::ValueOf(db.FindRecordInGroup("major", db.FindOrAddGroup("Pop"))), 2);
    EXPECT_EQ(db.FindRecordInGroup("Major", db.FindOrAddGroup("Pop")), nullptr);
}

TEST(Database2Load, MidiListsBinaryFilesAndParseResults)
{
    TempFolder temp;
    WriteLibraryFile(temp, "Orch/MIDI_Strings.tfINST", "name=Violin; \r\nname=Viola; \r\n");
    WriteLibraryFile(temp, "MIDI_Top.tfINST", "name=Harp; \r\nname=Lute; \r\n");
    TestLibrary instruments;
    EXPECT_EQ(instruments.LoadFile(temp.Path().c_str(), (temp / "Orch/MIDI_Strings.tfINST").c_str(), 0), 0);
    EXPECT_EQ(instruments.LoadFile(temp.Path().c_str(), (temp / "MIDI_Top.tfINST").c_str(), 0), 0);
    EXPECT_EQ(contents(instruments),
        (std::map<std::string, int32>{{"Orch\\MIDI|Violin", 0}, {"Orch\\MIDI|Viola", 0}, {"MIDI|Harp", 0}, {"MIDI|Lute", 0}}));
    EXPECT_STREQ(instruments.GetExtension(), "tfINST");
    EXPECT_EQ(instruments.LoadFile(temp.Path().c_str(), (temp / "missing.tfINST").c_str(), 0), -1);

    // Binary files: folder names with time signatures written with "-" and "~".
    WriteLibraryFile(temp, "bin/Waltz 3-4/w.tfPH", binaryFile({{"one", 1}, {"two", 2}, {"one", 3}, {"skipped", -1}}));
    WriteLibraryFile(temp, "bin/6~8 (3-16)/x.tfPH", binaryFile({{"six", 6}}));
    // The tag alone, unpacked, and in reverse order.
    WriteLibraryFile(temp, "bin/raw.tfPH", std::string("TFBN") + std::string("r\0\x07\0\0\0\0", 7));
    WriteLibraryFile(temp, "bin/rev.tfPH", std::string("NBFT") + std::string("s\0\x08\0\0\0\0", 7));
    // Neither: a record-line file of its own.
    WriteLibraryFile(temp, "bin/text.tfPH", "name=t; value=9; \r\n");
    TestLibrary phrases(Database2::LOAD_BINARY);
    phrases.Load((temp / "bin").c_str(), "*.tfPH", Database2::LOAD_BINARY);
    EXPECT_TRUE(phrases.IsBinary());
    EXPECT_EQ(contents(phrases), (std::map<std::string, int32>{{"Waltz 3/4|one", 1}, {"Waltz 3/4|two", 2},
                                     {"6/8 (3/16)|six", 6}, {"|r", 7}, {"|s", 8}, {"|t", 9}}));

    // A parse that stops the file keeps what came before; skipped lines are dropped.
    TestLibrary stops;
    EXPECT_EQ(stops.LoadInternalFile("name=a; \r\nname=b; skip=1; \r\nname=c; \r\nstop=1; \r\nname=d; \r\n", nullptr, 0), -1);
    EXPECT_EQ(contents(stops), (std::map<std::string, int32>{{"|a", 0}, {"|c", 0}}));
    EXPECT_STREQ(stops.GetFilePath(stops.GetRecord(0)->file), "internalfile");
    // Text in memory takes no folder groups and changes no default path.
    EXPECT_STREQ(stops.GetDefaultPath(), "");
}

TEST(Database2Load, ScanStopsAtTheDepthLimitAndEntersFoldersOnce)
{
    TempFolder temp;
    std::string level;
    for (int32 depth = 1; depth <= 13; ++depth) {
        level += "L" + std::to_string(depth) + "/";
        WriteLibraryFile(temp, level + "R" + std::to_string(depth) + ".tfX", "value=" + std::to_string(depth) + "; \r\n");
    }
    // Links back to the root and to a sibling: each folder is read once.
    fs::create_directory_symlink(temp.Path(), temp / "L1/up");
    WriteLibraryFile(temp, "Z/Z.tfX", "value=100; \r\n");
    fs::create_directory_symlink(temp / "Z", temp / "A-link");
    fs::create_symlink(temp / "Z/Z.tfX", temp / "L1/Linked.tfX");

    TestLibrary db;
    db.Load(temp.Path().c_str(), "*.tfX", 0);
    std::set<int32> values;
    for (int32 i = 0; i < db.CountRecords(); ++i)
        values.insert(TestLibrary::ValueOf(db.GetRecord(i)));
    // Levels 1 to 12 and Z (through the link, the first in byte order), and the linked
    // file; nothing twice, nothing from level 13.
    EXPECT_EQ(db.CountRecords(), 14);
    EXPECT_EQ(values.size(), 13u);
    EXPECT_EQ(values.count(13), 0u);
    EXPECT_EQ(values.count(12), 1u);
    EXPECT_NE(db.FindRecord("Z", "A-link"), nullptr);
    EXPECT_NE(db.FindRecord("Linked", "L1"), nullptr);
}

TEST(Database2Load, DumpShowsEachRecordWithItsPlaces)
{
    TestLibrary db;
    db.LoadInternalFile("name=a; group2=G\\H; value=1; \r\nname=b; value=2; \r\n", "/lib/L.tfX", 0);
    Record2* a = db.FindRecord("a");
    a->groupTreeId = db.AddGroupTreeEntry("G\\H");
    a->writeProtected = true;
    PString dump;
    db.Dump(&dump);
    const std::string pointer = "(0x[0-9a-f]+|\\(nil\\))";
    const std::regex expected("Database2\\(" + pointer + "\\): extension=tfX  default_path=  records=2\n"
        "0: Record2\\(" + pointer + "\\): name=a  object=" + pointer + "  db=" + pointer
        + "  is_dirty=0, write_protected=1, inhibit_showing=0\n"
          "     groupid=2 \\(G\\\\H\\)\n"
          "     physical_or_virtual_group_id=0 \\(G\\\\H\\)\n"
          "     file_id=0 \\(/lib/L.tfX\\)\n"
          "     taglist=" + pointer + " \\(group2=G\\\\H; \\)\n"
          "1: Record2\\(" + pointer + "\\): name=b  .*\n"
          "     groupid=-1 \\(\\)\n"
          "     physical_or_virtual_group_id=-1 \\(\\)\n"
          "     file_id=0 \\(/lib/L.tfX\\)\n"
          "     taglist=" + pointer + " \\(\\)\n");
    EXPECT_TRUE(std::regex_match(dump.String(), expected)) << dump.String();
}

} // namespace
