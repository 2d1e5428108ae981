// The content cache's stores over a temporary data folder: records and "index.dat" across
// two lifetimes, acquisition and release, foreign records, both storage modes,
// "folder.dat", and folders renamed, moved and deleted by the file operations engine.
#include "tests/files/FileOperationsFixture.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <tuple>
#include <sys/stat.h>

#include "core/PBuffer.h"
#include "files/CacheIndexFile.h"
#include "files/ContentCache.h"
#include "files/FileCache.h"
#include "files/FileOperationKind.h"
#include "files/FolderCache.h"
#include "files/FolderChangeNotifier.h"
#include "files/TagTypes.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

class ContentCacheTest : public FileOperationsTest {
protected:
    void SetUp() override
    {
        FileOperationsTest::SetUp();
        fCacheFolder = Path("Plimo/FolderCache");
        // mkdir makes one level at a time, so the parent comes first.
        mkdir(Path("Plimo").c_str(), 0755);
        mkdir(fCacheFolder.c_str(), 0755);
    }

    // Caches made one after another share the same folder on disk, so destroying one and making
    // the next plays a restart of the program. With central false, a folder's tags go to a
    // "folder.dat" inside that folder instead of a numbered record.
    std::unique_ptr<ContentCache> NewCache(bool central = true)
    {
        return std::make_unique<ContentCache>(fCacheFolder.c_str(), central);
    }
    // The name is the id in upper-case hex without padding: id 1 is "1", id 26 is "1A".
    std::string RecordPath(int32 id) const { return fCacheFolder + "/" + PString::Format("%X", unsigned(id)).String(); }

    // Adds the file on first use, so a test can tag files that do not exist on disk. A failed
    // assertion here leaves this helper but not the test that called it.
    static void Tag(FolderCache* folder, const char* file, const char* name, const char* text)
    {
        FileCache* cache = folder->FindFileCache(file);
        if (cache == nullptr)
            cache = folder->AddFileCache(file);
        ASSERT_NE(cache->SetStringTag(name, 0, text), nullptr);
    }
    // Gives a marker text instead of failing, so a mismatch shows whether the file or the tag was
    // missing. A tag that holds something other than text also reads as "<no tag>".
    static std::string TagText(FolderCache* folder, const char* file, const char* name)
    {
        FileCache* cache = folder->FindFileCache(file);
        if (cache == nullptr)
            return "<no file>";
        const FileCache::FileTagInfo* tag = cache->FindTag(name);
        return tag != nullptr && tag->ValueType() == kTagText ? tag->value.text : "<no tag>";
    }

    std::string fCacheFolder;
};

TEST_F(ContentCacheTest, TagsOfOneLifetimeAreReadInTheNext)
{
    mkdir(Path("music").c_str(), 0755);
    {
        auto cache = NewCache();
        FolderCache* folder = cache->AcquireFolderCache(Path("music").c_str());
        Tag(folder, "a.wav", "Comment", "kick");
        // The last reference goes here, and the tag made the folder cache dirty, so this release
        // writes the record.
        cache->ReleaseFolderCache(folder);
    }
    auto cache = NewCache();
    FolderCache* folder = cache->AcquireFolderCache(Path("music").c_str());
    EXPECT_EQ(TagText(folder, "a.wav", "Comment"), "kick");
    EXPECT_EQ(folder->Id(), 1);
    // One past the single id in use: acquiring a known folder again takes no new id.
    EXPECT_EQ(cache->NextId(), 2);
    cache->ReleaseFolderCache(folder);
}

TEST_F(ContentCacheTest, IndexSetsTheNextIdAndDropsBadEntries)
{
    struct Case {
        const char* name;
        std::string bytes; // empty: no index.dat
        int32 nextId;
        size_t entries;
    };
    // Builds the bytes of an index: the 8-byte head, a 4-byte count, 4 bytes for each id, then the
    // paths, each with its closing zero. The count is passed on its own so that a case can make it
    // disagree with the lists.
    auto index = [](std::vector<uint32> ids, std::vector<std::string> paths, uint32 count) {
        // The length is given because the text holds zeros and would otherwise end at the first
        // one.
        std::string bytes("INDX\1\0\0\0", 8);
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        for (uint32 id : ids)
            bytes.append(reinterpret_cast<const char*>(&id), 4);
        // One byte more than the path's size takes in the closing zero.
        for (const std::string& path : paths)
            bytes.append(path.c_str(), path.size() + 1);
        return bytes;
    };
    // The next id is one past the highest id kept: 3 and 7 give 8. In the fifth case 0, 0xFFFFFFFF
    // (-1 when signed) and the second 4 are dropped, which leaves one entry and 5 as the next id.
    // 0x7FFFFFFF is the largest int32 and has no successor, so its entry goes and the 2 beside it
    // gives 3. A count far too large must neither fail the load nor lose the entry that is there.
    const Case cases[] = {
        {"ids 3 and 7", index({3, 7}, {"/p3", "/p7"}, 2), 8, 2},
        {"no index", "", 1, 0},
        {"version 2", std::string("INDX\2\0\0\0\0\0\0\0", 12), 1, 0},
        {"count beyond the file", index({5}, {"/p5"}, 0x7FFFFFFF), 6, 1},
        {"zero, negative and repeated ids", index({0, 0xFFFFFFFF, 4, 4}, {"/a", "/b", "/c", "/d"}, 4), 5, 1},
        {"path without its zero", index({9}, {}, 1) + "/cut", 1, 0},
        {"an id that leaves no next id", index({0x7FFFFFFF, 2}, {"/a", "/b"}, 2), 3, 1},
    };
    for (const Case& c : cases) {
        // Clears the index of the case before; without this, "no index" would find one.
        std::remove((fCacheFolder + "/index.dat").c_str());
        if (!c.bytes.empty())
            WriteFile(fCacheFolder + "/index.dat", c.bytes);
        ContentCache cache(fCacheFolder.c_str(), true);
        EXPECT_EQ(cache.NextId(), c.nextId) << c.name;
        EXPECT_EQ(cache.IndexEntries().size(), c.entries) << c.name;
    }
}

// Two folders' ratings across a lost or damaged "index.dat": no folder's record is written
// over another's; the index comes back from the records' footers (or, for records of an
// older version without one, from the index put back).
TEST_F(ContentCacheTest, ALostOrDamagedIndexNeverCostsAFoldersRatings)
{
    mkdir(Path("A").c_str(), 0755);
    mkdir(Path("B").c_str(), 0755);
    const auto rate = [](FolderCache* folder, const char* file, int64 rating) {
        FileCache* cache = folder->FindFileCache(file);
        if (cache == nullptr)
            cache = folder->AddFileCache(file);
        cache->SetIntegerTag("Rating", 0x0322, rating);
    };
    // 0 stands for a missing file as well as a missing tag; the ratings used here run from 2 to 5,
    // so it cannot be mistaken for one of them.
    const auto ratingOf = [](FolderCache* folder, const char* file) -> int64 {
        FileCache* cache = folder->FindFileCache(file);
        const FileCache::FileTagInfo* tag = cache != nullptr ? cache->FindTag("Rating") : nullptr;
        return tag != nullptr ? tag->value.integer : 0;
    };
    {
        auto cache = NewCache();
        // Ids follow the order of acquisition: A gets 1 and B gets 2, which the record paths below
        // rely on.
        FolderCache* a = cache->AcquireFolderCache(Path("A").c_str());
        FolderCache* b = cache->AcquireFolderCache(Path("B").c_str());
        rate(a, "a.wav", 5);
        rate(b, "b.wav", 3);
        cache->ReleaseFolderCache(a);
        cache->ReleaseFolderCache(b);
    }
    // Read after the block has closed the cache, so these are complete files to build each damaged
    // state from.
    const std::string index = ReadFile(fCacheFolder + "/index.dat");
    const std::string recordA = ReadFile(RecordPath(1));
    const std::string recordB = ReadFile(RecordPath(2));
    // A record as an older version wrote it: without the footer that names its folder.
    const auto withoutFooter = [](const std::string& record) {
        uint32 length = 0;
        // The record ends with the path, a zero, the path's length in 4 bytes and "Fpth". The
        // length thus starts 8 bytes from the end, and the footer is 9 bytes longer than the path:
        // a path of 10 characters has a footer of 19.
        std::memcpy(&length, record.data() + record.size() - 8, 4);
        return record.substr(0, record.size() - 9 - length);
    };
    const auto footerOf = [](const std::string& folder) {
        const uint32 length = uint32(folder.size());
        return folder + std::string(1, '\0') + std::string(reinterpret_cast<const char*>(&length), 4) + "Fpth";
    };
    // Checks both helpers against a real record first, since the loops below would prove nothing
    // if the layout were different.
    ASSERT_TRUE(recordA.ends_with(footerOf(Path("A"))));
    ASSERT_EQ(withoutFooter(recordA).size() + Path("A").size() + 9, recordA.size());

    // A missing index and an empty one are separate cases, hence the optional. The first cut takes
    // the last path's closing zero and its final characters. The second keeps 14 bytes: head,
    // count and half of the first id.
    const struct {
        const char* name;
        std::optional<std::string> bytes; // none: no index.dat
    } indexes[] = {
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"garbage", std::string("garbage, not an index at all")},
        {"cut", index.substr(0, index.size() - 3)},
        {"cut in its ids", index.substr(0, 14)},
    };
    for (const bool footers : {true, false}) {
        for (const auto& [name, bytes] : indexes) {
            // The order matters: a cache that forgot its ids and numbered folders afresh would
            // give B the id 1 when B comes first, and then store B over A's record.
            for (const bool aFirst : {true, false}) {
                SCOPED_TRACE(std::string(name) + (aFirst ? ", A first" : ", B first") + (footers ? "" : ", old records"));
                // Starts each round from nothing but the files written below, so no index or
                // damaged copy is left from the round before.
                std::filesystem::remove_all(fCacheFolder);
                mkdir(fCacheFolder.c_str(), 0755);
                WriteFile(RecordPath(1), footers ? recordA : withoutFooter(recordA));
                WriteFile(RecordPath(2), footers ? recordB : withoutFooter(recordB));
                if (bytes)
                    WriteFile(fCacheFolder + "/index.dat", *bytes);
                {
                    auto cache = NewCache();
                    FolderCache* first = cache->AcquireFolderCache(Path(aFirst ? "A" : "B").c_str());
                    FolderCache* second = cache->AcquireFolderCache(Path(aFirst ? "B" : "A").c_str());
                    FolderCache* a = aFirst ? first : second;
                    FolderCache* b = aFirst ? second : first;
                    EXPECT_NE(a->Id(), b->Id());
                    // With footers, each folder finds its own record whichever is acquired first.
                    if (footers) {
                        EXPECT_EQ(a->Id(), 1);
                        EXPECT_EQ(ratingOf(a, "a.wav"), 5);
                        EXPECT_EQ(ratingOf(b, "b.wav"), 3);
                    } else {
                        // The index's own word where it holds one, else a new id past the
                        // records there.
                        EXPECT_TRUE(a->Id() == 1 || a->Id() > 2) << a->Id();
                        // A under id 2, or B under id 1, would be stored over the other folder's
                        // record.
                        EXPECT_TRUE(b->Id() == 2 || b->Id() > 2) << b->Id();
                    }
                    // New ratings make both folder caches dirty, so the releases really write;
                    // without them a wrong id would do no harm and go unnoticed.
                    rate(a, "new-a.wav", 4);
                    rate(b, "new-b.wav", 2);
                    cache->ReleaseFolderCache(a);
                    cache->ReleaseFolderCache(b);
                }
                // The index that could not be used is kept byte for byte beside the new one, even
                // when it was empty.
                if (bytes) {
                    EXPECT_EQ(ReadFile(fCacheFolder + "/index.dat.damaged"), *bytes);
                }
                if (!footers) {
                    // Each old record is its folder's still: with the index put back, it is found.
                    for (const auto& [id, folder, record] : {std::tuple(1, "A", recordA), std::tuple(2, "B", recordB)}) {
                        const std::string now = ReadFile(RecordPath(id));
                        // Either the record was not touched, or its own folder has rewritten it
                        // and it now ends with that folder's footer.
                        EXPECT_TRUE(now == withoutFooter(record) || now.ends_with(footerOf(Path(folder)))) << folder;
                    }
                    WriteFile(fCacheFolder + "/index.dat", index);
                }
                // Another lifetime, to see what the round above left on disk.
                auto cache = NewCache();
                FolderCache* a = cache->AcquireFolderCache(Path("A").c_str());
                FolderCache* b = cache->AcquireFolderCache(Path("B").c_str());
                EXPECT_EQ(ratingOf(a, "a.wav"), 5);
                EXPECT_EQ(ratingOf(b, "b.wav"), 3);
                // Not asked of old records: their new ratings may have been stored under a new id,
                // which the index put back does not know.
                if (footers) {
                    EXPECT_EQ(ratingOf(a, "new-a.wav"), 4);
                    EXPECT_EQ(ratingOf(b, "new-b.wav"), 2);
                }
                cache->ReleaseFolderCache(a);
                cache->ReleaseFolderCache(b);
            }
        }
    }
}

TEST_F(ContentCacheTest, NewFolderGetsAnIdAndARecordOnlyWhenStoredDirty)
{
    mkdir(Path("new").c_str(), 0755);
    auto cache = NewCache();
    FolderCache* folder = cache->AcquireFolderCache(Path("new").c_str());
    // The id and the index entry come with the acquisition, before there is anything to store; the
    // record file does not.
    ASSERT_EQ(folder->Id(), 1);
    ASSERT_EQ(cache->IndexEntries().size(), 1u);
    EXPECT_EQ(cache->IndexEntries()[0].path, Path("new").c_str());
    EXPECT_FALSE(PathExists(RecordPath(1)));
    // A second acquisition shares it; only the last release stores it.
    FolderCache* again = cache->AcquireFolderCache(Path("new").c_str());
    EXPECT_EQ(again, folder);
    EXPECT_EQ(folder->ReferenceCount(), 2);
    Tag(folder, "x.wav", "Comment", "one");
    // The result tells whether this was the last reference: two are held, so the first release
    // returns false and the second true.
    EXPECT_FALSE(cache->ReleaseFolderCache(folder));
    EXPECT_FALSE(PathExists(RecordPath(1)));
    EXPECT_TRUE(cache->ReleaseFolderCache(again));
    EXPECT_TRUE(PathExists(RecordPath(1)));
    EXPECT_EQ(ReadFile(RecordPath(1)).substr(0, 4), "FOLD");

    // A clean folder cache is never written.
    std::remove(RecordPath(1).c_str());
    folder = cache->AcquireFolderCache(Path("new").c_str());
    // The cache was closed by its last release and opened afresh here, so there is one, not two.
    EXPECT_EQ(cache->CountOpenCaches(), 1);
    cache->ReleaseFolderCache(folder);
    EXPECT_FALSE(PathExists(RecordPath(1)));
}

TEST_F(ContentCacheTest, PathsCompareExactly)
{
    auto cache = NewCache();
    // Neither folder exists on disk; a central cache goes by the path alone.
    FolderCache* upper = cache->AcquireFolderCache("/x/Music");
    FolderCache* lower = cache->AcquireFolderCache("/x/music");
    EXPECT_NE(upper, lower);
    EXPECT_NE(upper->Id(), lower->Id());
    // No open cache has exactly this path, so nothing is released and the result is false.
    EXPECT_FALSE(cache->ReleaseFolderCacheByPath("/x/MUSIC"));
    EXPECT_TRUE(cache->ReleaseFolderCacheByPath("/x/music"));
    // Releasing the lower-case path must not close the other one.
    EXPECT_TRUE(cache->IsOpen(upper));
    cache->ReleaseFolderCache(upper);
}

TEST_F(ContentCacheTest, ADamagedRecordKeepsWhatReadsAndIsKeptBesideTheNextStore)
{
    mkdir(Path("f").c_str(), 0755);
    {
        auto cache = NewCache();
        FolderCache* folder = cache->AcquireFolderCache(Path("f").c_str());
        Tag(folder, "a.wav", "Comment", "kept");
        Tag(folder, "b.wav", "Comment", "cut off");
        cache->ReleaseFolderCache(folder);
    }
    const std::string record = ReadFile(RecordPath(1));
    // The last "TAGS" belongs to b.wav, the file added second, so a cut after it damages b.wav and
    // leaves a.wav whole.
    const size_t second = record.rfind("TAGS");
    const struct {
        const char* name;
        std::string bytes;
        int32 filesKept;
    } damaged[] = {
        {"foreign", "RIFF\0\0\0\0WAVE", 0},
        {"empty", "", 0},
        {"cut in the second file", record.substr(0, second + 10), 1},
        {"cut one byte short", record.substr(0, second) + record.substr(second, 20), 1},
    };
    for (const auto& [name, bytes, filesKept] : damaged) {
        // Removes the copy made in the round before, or the check that none exists yet would fail.
        std::remove((RecordPath(1) + ".damaged").c_str());
        WriteFile(RecordPath(1), bytes);
        auto cache = NewCache();
        FolderCache* folder = cache->AcquireFolderCache(Path("f").c_str());
        // The index is intact, so the folder keeps its id although its record cannot be read
        // whole.
        EXPECT_EQ(folder->Id(), 1) << name;
        // A file that is cut off is dropped entirely rather than kept with part of its tags.
        EXPECT_EQ(folder->CountFiles(), filesKept) << name;
        if (filesKept > 0) {
            EXPECT_EQ(TagText(folder, "a.wav", "Comment"), "kept") << name;
        }
        // Nothing is written while nothing changed: the damaged file stays as it is.
        cache->ReleaseFolderCache(folder);
        EXPECT_EQ(ReadFile(RecordPath(1)), bytes) << name;
        EXPECT_FALSE(PathExists(RecordPath(1) + ".damaged")) << name;
        folder = cache->AcquireFolderCache(Path("f").c_str());
        Tag(folder, "c.wav", "Comment", "new");
        // Stores while the folder is still open. The damaged bytes have to be copied before the
        // new record replaces them.
        cache->StoreFolderCache(folder);
        EXPECT_FALSE(folder->IsDirty()) << name;
        EXPECT_EQ(ReadFile(RecordPath(1)).substr(0, 4), "FOLD") << name;
        EXPECT_EQ(ReadFile(RecordPath(1) + ".damaged"), bytes) << name;
        EXPECT_NE(LogText().find("could not be read whole: a copy is kept as " + RecordPath(1) + ".damaged"),
            std::string::npos)
            << name;
        // Once kept, later stores leave the copy alone.
        Tag(folder, "d.wav", "Comment", "newer");
        // The record on disk is whole by now; copying it again would replace the damaged bytes
        // with good ones and lose them.
        cache->StoreFolderCache(folder);
        EXPECT_EQ(ReadFile(RecordPath(1) + ".damaged"), bytes) << name;
        cache->ReleaseFolderCache(folder);
    }
}

TEST_F(ContentCacheTest, FailedStoreStaysDirtyUntilItSucceeds)
{
    // A cache folder below a plain file can never be written.
    Make("plain");
    ContentCache cache(Path("plain/cache").c_str(), true);
    FolderCache* folder = cache.AcquireFolderCache("/nowhere/folder");
    Tag(folder, "a.wav", "Comment", "x");
    cache.StoreFolderCache(folder);
    // The flag has to survive a failed store, because a clean folder cache is not written and the
    // tag would be lost at the last release.
    EXPECT_TRUE(folder->IsDirty());
    // Changes the folder under an open cache: the tags in memory stay, and the next store goes to
    // the new place.
    cache.SetCacheFolder(fCacheFolder.c_str());
    cache.StoreFolderCache(folder);
    EXPECT_FALSE(folder->IsDirty());
    EXPECT_TRUE(PathExists(RecordPath(folder->Id())));
    cache.ReleaseFolderCache(folder);
}

TEST_F(ContentCacheTest, PerFolderModeStoresFolderDatAndSwitchesBack)
{
    mkdir(Path("m").c_str(), 0755);
    const std::string folderDat = Path("m/folder.dat");
    auto cache = NewCache(false);
    EXPECT_FALSE(cache->IsCentral());
    FolderCache* folder = cache->AcquireFolderCache(Path("m").c_str());
    // 0 means that the folder has no central record, which is why the index stays empty as well.
    EXPECT_EQ(folder->Id(), 0);
    Tag(folder, "a.wav", "Comment", "local");
    cache->ReleaseFolderCache(folder);
    ASSERT_TRUE(PathExists(folderDat));
    EXPECT_TRUE(cache->IndexEntries().empty());

    folder = cache->AcquireFolderCache(Path("m").c_str());
    EXPECT_EQ(TagText(folder, "a.wav", "Comment"), "local");
    cache->ReleaseFolderCache(folder);

    // Central again: the folder's "folder.dat" is taken in, stored under an id and kept.
    cache->SetMode(true);
    folder = cache->AcquireFolderCache(Path("m").c_str());
    EXPECT_EQ(TagText(folder, "a.wav", "Comment"), "local");
    // Dirty although nothing was tagged since: the import alone has to make the release write the
    // central record.
    EXPECT_TRUE(folder->IsDirty());
    const int32 id = folder->Id();
    EXPECT_GT(id, 0);
    cache->ReleaseFolderCache(folder);
    EXPECT_TRUE(PathExists(RecordPath(id)));
    EXPECT_TRUE(PathExists(folderDat));
    // Taking in a "folder.dat" leaves it on disk, so removing it takes this separate call. With it
    // gone, the tags read below can come from the central record alone.
    cache->DeleteFolderDat(Path("m").c_str());
    EXPECT_FALSE(PathExists(folderDat));

    // Per-folder again: the central record moves into "folder.dat".
    cache->SetMode(false);
    folder = cache->AcquireFolderCache(Path("m").c_str());
    EXPECT_EQ(TagText(folder, "a.wav", "Comment"), "local");
    EXPECT_EQ(folder->Id(), 0);
    cache->ReleaseFolderCache(folder);
    EXPECT_TRUE(PathExists(folderDat));
    // The record goes once "folder.dat" holds its tags, so the two stores do not drift apart.
    EXPECT_FALSE(PathExists(RecordPath(id)));
}

TEST_F(ContentCacheTest, PerFolderModeKeepsTheCentralRecordOfAFolderItCannotWrite)
{
    auto cache = NewCache();
    // A folder that does not exist can have a central record, but no "folder.dat" can be written
    // into it.
    FolderCache* folder = cache->AcquireFolderCache("/no/such/folder");
    Tag(folder, "a.wav", "Comment", "kept");
    const int32 id = folder->Id();
    cache->ReleaseFolderCache(folder);
    ASSERT_TRUE(PathExists(RecordPath(id)));

    cache->SetMode(false);
    folder = cache->AcquireFolderCache("/no/such/folder");
    // With no "folder.dat" to read, the central record is still used in this mode.
    EXPECT_EQ(TagText(folder, "a.wav", "Comment"), "kept");
    cache->ReleaseFolderCache(folder);
    // The record and its index entry may go after "folder.dat" was written, not before; here that
    // write fails, and deleting them would lose the tag.
    EXPECT_TRUE(PathExists(RecordPath(id)));
    EXPECT_EQ(cache->IndexEntries().size(), 1u);
}

TEST_F(ContentCacheTest, FolderDatIsImportedOnlyWhenValidAndNeverDeleted)
{
    mkdir(Path("valid").c_str(), 0755);
    mkdir(Path("damaged").c_str(), 0755);
    {
        // Built without a content cache and written out by hand, to stand for a "folder.dat" that
        // came from elsewhere.
        FolderCache source("/somewhere", nullptr);
        FileCache* file = source.AddFileCache("a.wav");
        file->SetStringTag("Comment", 0, "imported");
        // One tag marked as extracted and one that is not, because the import treats them
        // differently.
        file->SetIntegerTag("Duration", kTagExtracted, 5);
        file->size = 10;
        PBuffer buffer;
        source.Write(buffer);
        ASSERT_EQ(buffer.WriteToFile(Path("valid/folder.dat").c_str()), P_OK);
    }
    WriteFile(Path("damaged/folder.dat"), "FOLD\1\0\0\0garbage");

    auto cache = NewCache();
    FolderCache* valid = cache->AcquireFolderCache(Path("valid").c_str());
    EXPECT_EQ(TagText(valid, "a.wav", "Comment"), "imported");
    FileCache* file = valid->FindFileCache("a.wav");
    ASSERT_NE(file, nullptr);
    // Extracted values from elsewhere are extracted again.
    EXPECT_EQ(file->size, -1);
    EXPECT_NE(file->FindTag("Duration")->type & kTagStale, 0);
    // The comment was not extracted from the file and could not be brought back from it, so it
    // stays valid.
    EXPECT_EQ(file->FindTag("Comment")->type & kTagStale, 0);
    EXPECT_TRUE(valid->IsDirty());

    FolderCache* damaged = cache->AcquireFolderCache(Path("damaged").c_str());
    EXPECT_EQ(damaged->CountFiles(), 0);
    // Clean, so its release writes no record for tags that could not be read.
    EXPECT_FALSE(damaged->IsDirty());
    cache->ReleaseFolderCache(valid);
    cache->ReleaseFolderCache(damaged);
    EXPECT_TRUE(PathExists(Path("valid/folder.dat")));
    EXPECT_TRUE(PathExists(Path("damaged/folder.dat")));
}

TEST_F(ContentCacheTest, RenamedMovedAndDeletedFoldersCarryTheirCaches)
{
    for (const char* folder : {"a/x", "ab", "c"})
        mkdir(Path(folder).c_str(), 0755);
    auto cache = NewCache();
    // From here on, the file operations run below tell the cache about folders they rename, move
    // or delete.
    SetFolderChangeListener(cache.get());
    // "ab" begins with the same letter as "a" but does not lie below it, so it shows whether paths
    // are matched by whole folder names. Each tag holds the folder's first path, which tells later
    // where it came from.
    for (const char* folder : {"a", "a/x", "ab"}) {
        FolderCache* open = cache->AcquireFolderCache(Path(folder).c_str());
        Tag(open, "f.wav", "Comment", folder);
        cache->ReleaseFolderCache(open);
    }
    // One folder cache stays open across the rename.
    FolderCache* openX = cache->AcquireFolderCache(Path("a/x").c_str());

    ASSERT_EQ(Run(RENAME_FILES, {"a"}, "d"), P_OK);
    EXPECT_EQ(openX->Path(), Path("d/x").c_str());
    // The record names its folder in the footer, so a new path is a change that has to be stored.
    EXPECT_TRUE(openX->IsDirty());
    cache->ReleaseFolderCache(openX);
    std::vector<std::string> paths;
    for (const ContentCacheIndexEntry& entry : cache->IndexEntries())
        paths.push_back(entry.path.String());
    // The entries keep their places and take new paths: "a" and "a/x" follow the rename, "ab" does
    // not.
    EXPECT_EQ(paths, (std::vector<std::string>{Path("d"), Path("d/x"), Path("ab")}));

    ASSERT_EQ(Run(MOVE_FILES, {"d/x"}, Path("c")), P_OK);
    FolderCache* moved = cache->AcquireFolderCache(Path("c/x").c_str());
    EXPECT_EQ(TagText(moved, "f.wav", "Comment"), "a/x");
    cache->ReleaseFolderCache(moved);

    // The first entry is still the one that began as "a". Its id is taken now, as the entry is
    // gone after the delete.
    const int32 idOfD = cache->IndexEntries()[0].id;
    ASSERT_TRUE(PathExists(RecordPath(idOfD)));
    ASSERT_EQ(Run(DELETE_PERMANENTLY_FILES, {"d"}, ""), P_OK);
    EXPECT_FALSE(PathExists(RecordPath(idOfD)));
    paths.clear();
    for (const ContentCacheIndexEntry& entry : cache->IndexEntries())
        paths.push_back(entry.path.String());
    // "x" was moved out before "d" was deleted, so its entry and record survive.
    EXPECT_EQ(paths, (std::vector<std::string>{Path("c/x"), Path("ab")}));
    FolderCache* untouched = cache->AcquireFolderCache(Path("ab").c_str());
    EXPECT_EQ(TagText(untouched, "f.wav", "Comment"), "ab");
    cache->ReleaseFolderCache(untouched);
    // The listener is a bare pointer to this cache and has to be cleared before the cache is
    // destroyed.
    SetFolderChangeListener(nullptr);

    // The records name the folders where they are now: an index rebuilt from them finds the
    // moved folder's tags.
    cache.reset();
    // Removed after the cache is closed, so that the cache cannot write the index again.
    std::remove((fCacheFolder + "/index.dat").c_str());
    cache = NewCache();
    moved = cache->AcquireFolderCache(Path("c/x").c_str());
    EXPECT_EQ(TagText(moved, "f.wav", "Comment"), "a/x");
    cache->ReleaseFolderCache(moved);
}

TEST_F(ContentCacheTest, MovingOntoAKnownPathReplacesItsEntry)
{
    auto cache = NewCache();
    for (const char* folder : {"/m/old", "/m/new"}) {
        FolderCache* open = cache->AcquireFolderCache(folder);
        Tag(open, "f.wav", "Comment", folder);
        cache->ReleaseFolderCache(open);
    }
    // The second entry belongs to "/m/new", the path about to be taken over.
    const int32 replacedId = cache->IndexEntries()[1].id;
    // Called directly, as these folders do not exist and no file operation could move them.
    cache->FolderMoved("/m/old", "/m/new");
    ASSERT_EQ(cache->IndexEntries().size(), 1u);
    // The replaced entry's record goes too; otherwise two records would claim the same path.
    EXPECT_FALSE(PathExists(RecordPath(replacedId)));
    FolderCache* open = cache->AcquireFolderCache("/m/new");
    // The tags of the folder that moved win over those of the one it replaced.
    EXPECT_EQ(TagText(open, "f.wav", "Comment"), "/m/old");
    cache->ReleaseFolderCache(open);
}

TEST_F(ContentCacheTest, SpecialCachesKeepTheirOwnReferenceAndDefaultColumns)
{
    auto cache = NewCache();
    struct Case {
        FolderCache* (ContentCache::*acquire)();
        const char* path;
    };
    const Case cases[] = {
        {&ContentCache::AcquireSystemCache, "#system"},
        {&ContentCache::AcquireLastClosedCache, "#lastclosed"},
        {&ContentCache::AcquireFavouritesCache, "#favourite"},
        {&ContentCache::AcquireDrivesCache, "#drives"},
        {&ContentCache::AcquireTrashCache, "#trash"},
    };
    for (const Case& c : cases) {
        FolderCache* special = (cache.get()->*c.acquire)();
        EXPECT_EQ(special->Path(), c.path);
        // One reference belongs to the content cache itself, the other to this acquisition.
        EXPECT_EQ(special->ReferenceCount(), 2) << c.path;
        EXPECT_GT(special->settings.headers.CountHeaders(), 0) << c.path;
        EXPECT_TRUE(special->settingsChosen) << c.path;
        // The release takes the count from 2 to 1, so the result is false and the cache stays
        // open; the next acquisition must give the same object.
        EXPECT_FALSE(cache->ReleaseFolderCache(special)) << c.path;
        EXPECT_EQ((cache.get()->*c.acquire)(), special) << c.path;
        cache->ReleaseFolderCache(special);
    }
    // Still listed after the loop has released its references, as the cache's own reference keeps
    // it open.
    EXPECT_TRUE(cache->DumpOpenCaches().Contains("#trash"));
    EXPECT_TRUE(cache->DumpIndex().Contains("path=#drives"));
}

} // namespace
