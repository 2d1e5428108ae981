// Storing, replacing, deleting and saving records on disk: creation stamps, the "." backups,
// announcements, packed and binary files read back by python3's zlib and by a new load,
// saves that cannot be written, and names that would lead out of the library.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ManualClock.h"
#include "core/PThread.h"
#include "core/SystemTime.h"
#include "music/databases/RecordFile.h"
#include "tests/databases/TestLibrary.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::TempFolder;
namespace fs = std::filesystem;

// The raw text of a packed ("TFCD") file, inflated by python3's zlib: it checks the tag and
// both sizes itself.
std::string inflateWithPython(const std::string& path)
{
    int status = -1;
    const std::string text = testing_support::RunCommand({"python3", "-c",
        "import sys, struct, zlib\n"
        "d = open(sys.argv[1], 'rb').read()\n"
        "assert d[:4] == b'TFCD', d[:4]\n"
        "raw, packed = struct.unpack('<II', d[4:12])\n"
        "assert packed == len(d) - 12\n"
        "out = zlib.decompress(d[12:])\n"
        "assert len(out) == raw\n"
        "sys.stdout.buffer.write(out)\n",
        path}, &status);
    EXPECT_EQ(status, 0) << path;
    return text;
}

struct Announcements {
    std::vector<int32> kinds;
    static void Record(Database2*, void* self, int32 kind) { static_cast<Announcements*>(self)->kinds.push_back(kind); }
};

class Database2Store : public testing::Test {
protected:
    void SetUp() override
    {
        fTimeZone.emplace("TZ", "XYZ-2");
        tzset();
    }
    void TearDown() override
    {
        fTimeZone.reset();
        tzset();
    }
    TempFolder fTemp;
    std::optional<testing_support::ScopedEnv> fTimeZone;
};

TEST_F(Database2Store, FilesOfTheirOwnStampedReplacedAndDeleted)
{
    TestLibrary db;
    db.SetDefaultPath(fTemp.Path().c_str(), false);
    db.SetExtension("tfX");
    // 2025-03-04 07:05:06 UTC is 09:05:06 two hours east.
    ManualClock clock(kUnixEpochInSystemTime + 1741071906LL * 1000000);
    db.SetClock(&clock);

    Record2* first = TestLibrary::MakeRecord("Waltz (3/4)", 1);
    EXPECT_EQ(db.StoreRecord(first, "Dance\\Odd: Meters", nullptr, false, true), 1);
    const std::string file = fTemp / "Dance/Odd\xEA\x9E\x89 Meters/Waltz (3^4).tfX";
    ASSERT_TRUE(PathExists(file));
    EXPECT_STREQ(first->properties->GetValue("creationdate").String(), "2025-03-04");
    EXPECT_STREQ(first->properties->GetValue("creationdatetime").String(), "2025-03-04 09:05:06");
    EXPECT_FALSE(first->dirty);
    EXPECT_EQ(first->position, -1);
    EXPECT_EQ(db.GetRecordFolder(first).String(), fTemp.Path());

    // The same name in the same group replaces it; the old file stays as a "." backup. A
    // record with its own stamps keeps them.
    Record2* second = TestLibrary::MakeRecord("Waltz (3/4)", 2, "creationdate=2001-01-01; ");
    EXPECT_GT(db.StoreRecord(second, "Dance\\Odd: Meters", nullptr, false, true), 0);
    EXPECT_EQ(db.CountRecords(), 1);
    EXPECT_STREQ(second->properties->GetValue("creationdate").String(), "2001-01-01");
    EXPECT_FALSE(second->properties->Contains("creationdatetime"));
    EXPECT_NE(inflateWithPython(fTemp / "Dance/Odd\xEA\x9E\x89 Meters/.Waltz (3^4).tfX").find("value=1"), std::string::npos);
    EXPECT_NE(inflateWithPython(file).find("value=2"), std::string::npos);

    // The stored files load back with their groups and names.
    TestLibrary again;
    again.Load(fTemp.Path().c_str(), "*.tfX", 0);
    ASSERT_EQ(again.CountRecords(), 1);
    EXPECT_STREQ(again.GetRecordGroup(again.GetRecord(0)), "Dance\\Odd: Meters");
    EXPECT_STREQ(again.GetRecord(0)->name.String(), "Waltz (3/4)");
    EXPECT_EQ(TestLibrary::ValueOf(again.GetRecord(0)), 2);

    // Flat: in the default folder whatever its group.
    Record2* flat = TestLibrary::MakeRecord("A/B", 3);
    db.StoreRecord(flat, "Dance", nullptr, true, true);
    EXPECT_TRUE(PathExists(fTemp / "A^B.tfX"));
    db.DeleteRecord(flat);
    EXPECT_FALSE(PathExists(fTemp / "A^B.tfX"));
    EXPECT_TRUE(PathExists(fTemp / ".A^B.tfX"));
    EXPECT_EQ(db.CountRecords(), 1);
}

TEST_F(Database2Store, NamesBeginningWithADotComeBackAfterAReload)
{
    // The loaders pass over dot files and folders, and a deleted record's backup is a dot
    // file: a leading dot is stored as the look-alike U+2024.
    TestLibrary db;
    db.SetDefaultPath(fTemp.Path().c_str(), false);
    db.SetExtension("tfX");
    EXPECT_EQ(db.StoreRecord(TestLibrary::MakeRecord(".x", 1), "", nullptr, false, true), 1);
    EXPECT_EQ(db.StoreRecord(TestLibrary::MakeRecord(".y", 2), ".g\\.h", nullptr, false, true), 2);
    EXPECT_TRUE(PathExists(fTemp / "\xE2\x80\xA4x.tfX"));
    EXPECT_TRUE(PathExists(fTemp / "\xE2\x80\xA4g/\xE2\x80\xA4h/\xE2\x80\xA4y.tfX"));

    // Read as files of record lines: the groups come from the folders.
    TestLibrary lines;
    lines.Load(fTemp.Path().c_str(), "*.tfX", 0);
    ASSERT_EQ(lines.CountRecords(), 2);
    EXPECT_EQ(TestLibrary::ValueOf(lines.FindRecord(".x", "")), 1);
    EXPECT_EQ(TestLibrary::ValueOf(lines.FindRecord(".y", ".g\\.h")), 2);
    // Read as files of one record each: the names come from the file names.
    TestLibrary files(Database2::LOAD_RECORD_PER_FILE);
    files.Load(fTemp.Path().c_str(), "*.tfX", Database2::LOAD_RECORD_PER_FILE | Database2::LOAD_NAME_ONLY);
    ASSERT_EQ(files.CountRecords(), 2);
    EXPECT_NE(files.FindRecord(".x", ""), nullptr);
    EXPECT_NE(files.FindRecord(".y", ".g\\.h"), nullptr);
}

TEST_F(Database2Store, NamesThatWouldLeaveTheLibraryAreRefused)
{
    TestLibrary db;
    const std::string library = fTemp / "lib";
    fs::create_directory(library);
    db.SetDefaultPath(library.c_str(), false);
    db.SetExtension("tfX");
    struct Case {
        const char* name;
        const char* group;
    };
    const Case cases[] = {
        {"x", "..\\..\\x"}, {"x", "..\\x"}, {"x", "A\\.\\B"}, {"x", "A\\\\B"}, {"..", ""}, {".", "A"}, {"", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.group);
        std::unique_ptr<Record2> record(TestLibrary::MakeRecord(c.name, 1));
        EXPECT_EQ(db.StoreRecord(record.get(), c.group, nullptr, false, true), Database2::kRefusedName);
        EXPECT_EQ(db.CountRecords(), 0);
        delete static_cast<int32*>(record->object);
    }
    // Nothing was made, inside or outside.
    EXPECT_TRUE(fs::is_empty(library));
    EXPECT_EQ(std::distance(fs::directory_iterator(fTemp.Path()), fs::directory_iterator()), 1);
}

TEST_F(Database2Store, LibraryFileDeleteMarkAndSavePacked)
{
    const std::string path = fTemp / "Lib.tfX";
    testing_support::WriteFile(path, "name=a; value=1; \r\nname=b; value=2; group2=G; \r\nname=c; value=3; \r\n");
    TestLibrary db;
    ASSERT_EQ(db.LoadFile(fTemp.Path().c_str(), path.c_str(), 0), 0);
    EXPECT_TRUE(db.IsSingleFile());
    EXPECT_STREQ(db.GetDefaultPath(), path.c_str());
    Announcements heard;
    db.AddListener(&Announcements::Record, &heard);

    // Deleting one of three renames nothing and marks another dirty.
    db.DeleteRecord(db.FindRecord("a"));
    EXPECT_TRUE(PathExists(path));
    EXPECT_FALSE(PathExists(fTemp / ".Lib.tfX"));
    EXPECT_TRUE(db.FindRecord("b")->dirty);
    EXPECT_FALSE(db.FindRecord("c")->dirty);
    EXPECT_EQ(heard.kinds, std::vector<int32>{Database2::CHANGE_DELETED});

    // A new record without folder goes into the default file and replaces its namesake
    // there instead of standing beside it.
    Record2* c2 = TestLibrary::MakeRecord("c", 30);
    db.StoreRecord(c2, "", nullptr, false, false);
    EXPECT_EQ(db.CountRecords(), 2);
    EXPECT_EQ(db.FindRecord("c"), c2);
    EXPECT_EQ(c2->position, 1);

    db.MarkRecordDirty(db.FindRecord("b"));
    EXPECT_EQ(db.SaveDirty(), 2);
    for (int32 i = 0; i < db.CountRecords(); ++i)
        EXPECT_FALSE(db.GetRecord(i)->dirty);
    const std::string text = inflateWithPython(path);
    ASSERT_FALSE(text.empty());
    // The text is stored with its terminating zero.
    EXPECT_EQ(text.back(), '\0');
    EXPECT_EQ(text.substr(0, text.find("\r\n")), std::string("#") + Database2::kHeaderComment);
    EXPECT_NE(text.find("name=\"b\"; value=2; group2=G; \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"c\"; value=30; creationdate="), std::string::npos) << text;
    EXPECT_EQ(text.find("name=\"a\""), std::string::npos);

    // The packed file loads back.
    TestLibrary again;
    again.LoadFile(nullptr, path.c_str(), 0);
    ASSERT_EQ(again.CountRecords(), 2);
    EXPECT_STREQ(again.GetRecordGroup(again.FindRecord("b")), "G");
    EXPECT_EQ(TestLibrary::ValueOf(again.FindRecord("c")), 30);
}

TEST_F(Database2Store, SaveDirtyRewritesTheWholeFileOfOneMarkedRecord)
{
    const std::string path = fTemp / "Three.tfX";
    testing_support::WriteFile(path, "name=a; value=1; \r\nname=b; value=2; \r\nname=c; value=3; \r\n");
    TestLibrary db;
    db.LoadFile(nullptr, path.c_str(), 0);
    db.MarkRecordDirty(db.GetRecord(1));
    EXPECT_EQ(db.SaveDirty(), 3);
    const std::string text = inflateWithPython(path);
    EXPECT_EQ(text, std::string("#") + Database2::kHeaderComment
            + "\r\nname=\"a\"; value=1; \r\nname=\"b\"; value=2; \r\nname=\"c\"; value=3; \r\n" + std::string(1, '\0'));
}

TEST_F(Database2Store, NotifyOffGivesOnePendingChange)
{
    TestLibrary db;
    db.SetDefaultPath(fTemp.Path().c_str(), false);
    db.SetExtension("tfX");
    Announcements heard;
    db.AddListener(&Announcements::Record, &heard);
    db.SetNotify(false);
    Record2* one = TestLibrary::MakeRecord("one", 1);
    db.StoreRecord(one, "", nullptr, false, false);
    EXPECT_EQ(db.PendingKind(), Database2::CHANGE_ADDED);
    EXPECT_EQ(db.PendingRecord(), one);
    db.StoreRecord(TestLibrary::MakeRecord("two", 2), "", nullptr, false, false);
    db.MarkRecordDirty(one);
    EXPECT_EQ(db.PendingKind(), Database2::CHANGE_ADDED);
    EXPECT_EQ(db.PendingRecord(), nullptr);
    EXPECT_TRUE(heard.kinds.empty());
    db.SetNotify(true);
    EXPECT_EQ(heard.kinds, std::vector<int32>{Database2::CHANGE_ADDED});
    EXPECT_EQ(db.PendingKind(), -1);
    db.SetNotify(true);
    EXPECT_EQ(heard.kinds.size(), 1u);
    db.RemoveListener(&Announcements::Record);
    db.MarkRecordDirty(one);
    EXPECT_EQ(heard.kinds.size(), 1u);
}

TEST_F(Database2Store, UnwritableFoldersKeepRecordsDirty)
{
    TestLibrary db;
    db.SetDefaultPath(fTemp.Path().c_str(), false);
    db.SetExtension("tfX");
    // A file stands where the group's folder would be made.
    testing_support::WriteFile(fTemp / "Blocked", "not a folder");
    Record2* blocked = TestLibrary::MakeRecord("x", 1);
    Record2* fine = TestLibrary::MakeRecord("y", 2);
    db.StoreRecord(blocked, "Blocked", nullptr, false, false);
    db.StoreRecord(fine, "Open", nullptr, false, false);
    EXPECT_EQ(db.SaveDirty(), P_ERROR) << "the other file is written all the same";
    EXPECT_TRUE(blocked->dirty);
    EXPECT_FALSE(fine->dirty);
    EXPECT_TRUE(PathExists(fTemp / "Open/y.tfX"));
    EXPECT_EQ(ReadFile(fTemp / "Blocked"), "not a folder");

    // Unloading writes what it can and keeps the record it could not write.
    std::vector<Record2*> unload = {blocked, fine};
    db.MarkRecordDirty(fine);
    EXPECT_EQ(db.SaveRecords(unload), P_ERROR);
    ASSERT_EQ(db.CountRecords(), 1);
    EXPECT_EQ(db.GetRecord(0), blocked);
    // SaveRecords writes plain text.
    EXPECT_EQ(ReadFile(fTemp / "Open/y.tfX").substr(0, 1), "#");

    // A writer that abandons its file leaves it as it was and stops the save.
    TestLibrary abandoning;
    const std::string path = fTemp / "Keep.tfX";
    testing_support::WriteFile(path, "name=k; value=1; \r\nname=l; value=2; \r\n");
    abandoning.LoadFile(nullptr, path.c_str(), 0);
    abandoning.FreeRecordObject(abandoning.GetRecord(1));
    abandoning.MarkRecordDirty(abandoning.GetRecord(0));
    EXPECT_EQ(abandoning.SaveDirty(), 0);
    EXPECT_EQ(ReadFile(path), "name=k; value=1; \r\nname=l; value=2; \r\n");
}

TEST_F(Database2Store, BinaryLibrariesSavePackedBlocks)
{
    TestLibrary db(Database2::LOAD_BINARY);
    db.SetDefaultPath(fTemp.Path().c_str(), false);
    db.SetExtension("tfPH");
    db.StoreRecord(TestLibrary::MakeRecord("p1", 1), "Waltz (3/4)", nullptr, false, false);
    db.StoreRecord(TestLibrary::MakeRecord("p2", 2), "Waltz (3/4)", nullptr, true, false);
    EXPECT_EQ(db.SaveDirty(), 2);
    const std::string raw = inflateWithPython(fTemp / "Waltz (3^4)/p1.tfPH");
    EXPECT_EQ(raw.substr(0, 6), std::string("TFBNp1"));

    TestLibrary again(Database2::LOAD_BINARY);
    again.Load(fTemp.Path().c_str(), "*.tfPH", Database2::LOAD_BINARY);
    ASSERT_EQ(again.CountRecords(), 2);
    EXPECT_EQ(TestLibrary::ValueOf(again.FindRecord("p1", "Waltz (3/4)")), 1);
    EXPECT_EQ(TestLibrary::ValueOf(again.FindRecord("p2", "")), 2);
}

TEST_F(Database2Store, ALockBoundToAnotherThreadLeavesRecordsAlone)
{
    const std::string path = fTemp / "Lib.tfX";
    testing_support::WriteFile(path, "name=a; value=1; \r\nname=b; value=2; \r\n");
    testing_support::WriteFile(fTemp / "Own.tfX", "value=3; \r\n");
    TestLibrary db;
    ASSERT_EQ(db.LoadFile(nullptr, path.c_str(), 0), 0);
    db.Lock()->SetBoundThread(CurrentThreadId() + 1000);
    // Deleting, removing and clearing do nothing; loading a file of its own goes on
    // without the lock.
    db.DeleteRecord(db.FindRecord("a"));
    db.RemoveRecord(db.FindRecord("b"));
    db.Clear();
    EXPECT_EQ(db.CountRecords(), 2);
    EXPECT_FALSE(db.FindRecord("b")->dirty);
    EXPECT_EQ(db.LoadRecordPerFile(fTemp.Path().c_str(), (fTemp / "Own.tfX").c_str(), 0), 0);
    EXPECT_EQ(db.CountRecords(), 3);
    db.Lock()->SetBoundThread(0);
    db.DeleteRecord(db.FindRecord("Own"));
    EXPECT_EQ(db.CountRecords(), 2);
    EXPECT_TRUE(PathExists(fTemp / ".Own.tfX"));
}

} // namespace
