// Folder listings through the content cache: rescans merged in place, column rules,
// cached folder sizes, network folders, type texts, the trash, the drives and the file
// information of "/".
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sys/stat.h>

#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileCache.h"
#include "files/FileListDefaults.h"
#include "files/FileTypeNames.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "files/PlimoExtractorInfo.h"
#include "files/MetadataValue.h"
#include "files/TagTypes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using testing_support::RunCommand;
using testing_support::ScopedEnv;
using testing_support::WriteFile;

// Atomic because the tests poll it while the jobs of a FolderSizeReader are calling the extractor.
std::atomic<int32> sMetadataCalls{0};

// Counts the call first and hands out its value after that, so a test that sees the count rise
// can't yet rely on the tags being stored. The value is built by placement new in memory from
// malloc, so plain delete would not match it.
int32 countingMetadata(const char*, MetadataValue** values, int32* count)
{
    ++sMetadataCalls;
    *values = static_cast<MetadataValue*>(std::malloc(sizeof(MetadataValue)));
    new (*values) MetadataValue("Channels", int64(2), kMetadataCount);
    *count = 1;
    return 0;
}

// Gives each test its own temporary folder: "dir" is the folder to list, and the cache and type
// files lie beside it so that they don't turn up in the listing. A cache from NewCache points into
// fRecords and fOptions. It must therefore die before the fixture, which a local in the test body
// does.
class FolderListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataRoot(fTemp.Path().c_str());
        mkdir(Dir().c_str(), 0755);
        // The counter is global and outlives a test, while the tests expect exact counts from
        // zero.
        sMetadataCalls = 0;
    }
    void TearDown() override
    {
        // Hooks and column rules belong to the process and not to the fixture, so whatever a test
        // leaves in them would reach the next one.
        SetNetworkPathTest(nullptr);
        SetFindFolderSettingsHook(nullptr);
        PMutexLocker locker(FileListDefaultsLock());
        AutoColumnRules().clear();
        SetDataRoot(nullptr);
    }

    // Gives the listed folder without a trailing slash, since entry targets are compared with it
    // as text; Dir("a.wav") gives the path of a file inside it.
    std::string Dir(const std::string& relative = "") const
    {
        return relative.empty() ? fTemp / "dir" : fTemp / ("dir/" + relative);
    }
    // The default contents are four bytes long, which the trash test relies on when it checks the
    // size.
    void Make(const std::string& relative, const std::string& contents = "data") { WriteFile(Dir(relative), contents); }
    // The vector gets one pointer, to the start of the fRecords table, and not one pointer per
    // record.
    std::unique_ptr<ContentCache> NewCache()
    {
        return std::make_unique<ContentCache>((fTemp / "cache").c_str(), true,
            std::vector<PlimoExtractorInfo*>{fRecords});
    }
    // Skips vanished entries, because a rescan leaves them in the array under their old name. The
    // result points into the listing, so look it up again after the listing is changed; it is null
    // when no live entry has the name.
    static FileInfo* Find(TArray<FileInfo>& listing, const char* name)
    {
        for (FileInfo& entry : listing) {
            if (std::strcmp(entry.name, name) == 0 && (entry.flags & kFileVanished) == 0)
                return &entry;
        }
        return nullptr;
    }

    testing_support::TempFolder fTemp;
    // Not const, because a test changes the first option through ChangeExtractorOption. fRecords
    // points here, so the two have to live equally long.
    ExtractorOption fOptions[2] = {
        {"CHECKBOX;Deep;0;1", nullptr, 1, 1, kOptionInteger, {.integer = 0}},
        {nullptr, nullptr, 0, 0, 0, {.integer = 0}},
    };
    // Only "*.wav" is covered, so a text file in the same folder has no extractor. The revision
    // 0x00010000 is the base of the "_Vm" values checked further down.
    PlimoExtractorInfo fRecords[2] = {
        {"Counting Metadata", nullptr, nullptr, "{Channels}", "*.wav", kMetadataExtractor, 0x00010000,
            {.metadata = countingMetadata}, fOptions},
        {},
    };
};

TEST_F(FolderListingTest, RescansMarkVanishedAppendNewAndKeepLinksAndRows)
{
    Make("a.wav");
    Make("b.wav");
    auto cache = NewCache();
    FolderCache* folder = cache->AcquireFolderCache(Dir().c_str());
    TArray<FileInfo> listing;
    cache->ListTabEntries(nullptr, folder, listing, false, true);
    ASSERT_EQ(listing.Count(), 2);
    int row = 0;
    std::map<std::string, FileCache*> links;
    for (FileInfo& entry : listing) {
        // Only the address is compared, nothing reads row. New entries come with a null element,
        // so a listing built afresh would lose this pointer and the checks below would notice.
        entry.element = &row;
        links[entry.name.String()] = entry.file_cache;
        EXPECT_EQ(entry.folder_cache, folder);
        EXPECT_STREQ(entry.target, Dir().c_str());
        EXPECT_NE(entry.file_cache, nullptr);
    }

    cache->ListTabEntries(nullptr, folder, listing, false, true);
    ASSERT_EQ(listing.Count(), 2);
    for (FileInfo& entry : listing) {
        EXPECT_EQ(entry.element, &row) << entry.name;
        EXPECT_EQ(entry.file_cache, links[entry.name.String()]) << entry.name;
    }

    std::remove(Dir("a.wav").c_str());
    Make("c.wav");
    cache->ListTabEntries(nullptr, folder, listing, false, true);
    // The vanished entry stays where it was; the new one comes last.
    ASSERT_EQ(listing.Count(), 3);
    // The order in which a folder is read is not fixed, so a.wav may be in either of the first two
    // places. With b.wav first, a is 1 and the surviving entry is at 1 - a, which is 0.
    const int32 a = std::strcmp(listing[0].name, "a.wav") == 0 ? 0 : 1;
    EXPECT_STREQ(listing[a].name, "a.wav");
    // The flags are compared whole: a vanished entry keeps no other flag, and its links to the
    // file cache and the row are cleared too.
    EXPECT_EQ(listing[a].flags, FileFlags(kFileVanished));
    EXPECT_EQ(listing[a].file_cache, nullptr);
    EXPECT_EQ(listing[a].element, nullptr);
    EXPECT_EQ(listing[1 - a].file_cache, links["b.wav"]);
    EXPECT_EQ(listing[1 - a].element, &row);
    EXPECT_STREQ(listing[2].name, "c.wav");
    EXPECT_EQ(listing[2].element, nullptr);
    EXPECT_NE(listing[2].file_cache, nullptr);
    cache->ReleaseFolderCache(folder);
}

TEST_F(FolderListingTest, ColumnRulesChooseByShareOfEntries)
{
    // Static so that the lambda below can use both presets without a capture.
    static FolderSettings wavPreset("WAV columns");
    static FolderSettings folderPreset("Folder columns");
    wavPreset.headers.AddDefaultGeneralColumns();
    folderPreset.headers.AddDefaultFolderColumns();
    // Gives a fresh copy on each call, so a folder that changes its settings leaves the preset
    // alone. An unknown name gives null.
    SetFindFolderSettingsHook([](const char* name) -> std::unique_ptr<FolderSettings> {
        if (std::strcmp(name, "WAV columns") == 0)
            return std::make_unique<FolderSettings>(wavPreset);
        return std::strcmp(name, "Folder columns") == 0 ? std::make_unique<FolderSettings>(folderPreset) : nullptr;
    });
    {
        // The lock covers only the writing of the rules; the block ends before the cache lists
        // anything.
        PMutexLocker locker(FileListDefaultsLock());
        AutoColumnRules() = {{"*.wav", "WAV columns", 50, {"*.wav"}}, {"[folder]", "Folder columns", 30, {}}};
    }
    struct Case {
        const char* name;
        int32 wavs;
        int32 folders;
        int32 others;
        const char* chosen;
    };
    // In the first case wavs are 60% of ten entries and folders 40%, so both rules reach their
    // shares of 50 and 30, and the wav rule wins. In the second, wavs are 30% and stay below 50,
    // and there are no folders. An empty folder has no shares at all and keeps the default.
    const Case cases[] = {
        {"six wavs, four folders", 6, 4, 0, "WAV columns"},
        {"three wavs, seven others", 3, 0, 7, "General items"},
        {"empty", 0, 0, 0, "General items"},
    };
    auto cache = NewCache();
    for (const Case& c : cases) {
        // Each case gets its own folder, because the choice is kept with the FolderCache and an
        // earlier case would otherwise decide for the next.
        const std::string folderPath = fTemp / c.name;
        mkdir(folderPath.c_str(), 0755);
        for (int32 i = 0; i < c.wavs; ++i)
            WriteFile(folderPath + "/" + std::to_string(i) + ".wav", "w");
        for (int32 i = 0; i < c.folders; ++i)
            mkdir((folderPath + "/f" + std::to_string(i)).c_str(), 0755);
        for (int32 i = 0; i < c.others; ++i)
            WriteFile(folderPath + "/" + std::to_string(i) + ".txt", "t");
        FolderCache* folder = cache->AcquireFolderCache(folderPath.c_str());
        TArray<FileInfo> listing;
        cache->ListTabEntries(nullptr, folder, listing, false, true);
        EXPECT_EQ(listing.Count(), c.wavs + c.folders + c.others) << c.name;
        EXPECT_EQ(folder->settings.name, c.chosen) << c.name;
        // Set even when the default stays: it tells that a choice was made, not that a rule
        // matched.
        EXPECT_TRUE(folder->settingsChosen) << c.name;
        cache->ReleaseFolderCache(folder);
    }
}

TEST_F(FolderListingTest, CachedFolderSizeIsShownUntilMeasured)
{
    mkdir(Dir("sub").c_str(), 0755);
    Make("sub/ten.bin", "0123456789");
    auto cache = NewCache();
    FolderCache* folder = cache->AcquireFolderCache(Dir().c_str());
    // Puts a size into the cache before the first listing, as an earlier measurement would have
    // left it. It differs from the real ten bytes, so the two can be told apart.
    folder->AddFileCache("sub")->SetIntegerTag("_Sz", 0x8020, 4096);

    TArray<FileInfo> listing;
    cache->ListTabEntries(nullptr, folder, listing, false, true);
    FileInfo* sub = Find(listing, "sub");
    ASSERT_NE(sub, nullptr);
    // The top bit marks a size that comes from the cache: 4096 is 0x1000, and with bit 63 set it
    // reads 0x8000000000001000. No file count was cached, so that one stays unknown.
    EXPECT_EQ(sub->size, 0x8000000000001000ull);
    EXPECT_EQ(sub->file_count, kSizeUnknown);

    FolderSizeReader reader;
    cache->ListTabEntries(&reader, folder, listing, true, false);
    // Looked up again, since the listing call may have moved the entries and left the old pointer
    // dangling.
    sub = Find(listing, "sub");
    // The sizes are written by the reader's job while this polls, hence LoadEntrySizes instead of
    // reading the fields directly.
    WaitUntil([&] { return LoadEntrySizes(*sub).fileCount == 1; }, 10000);
    // The file count alone does not tell that the job has ended, and the tags read below are part
    // of what it leaves behind.
    reader.WaitForRunningJob();
    const EntrySizes sizes = LoadEntrySizes(*sub);
    EXPECT_EQ(sizes.size, 10u);
    EXPECT_EQ(sizes.fileCount, 1u);
    EXPECT_EQ(sizes.folderCount, 0u);
    // The measured size replaces the 4096 put in above.
    EXPECT_EQ(sub->file_cache->FindTag("_Sz")->value.integer, 10);
    EXPECT_EQ(sub->file_cache->FindTag("_fl")->type & ~kTagOwnershipMask, 0x8012);
    // Stopped before the folder cache is released, because a job works on the file caches that
    // belong to it.
    reader.Stop();
    cache->ReleaseFolderCache(folder);
}

TEST_F(FolderListingTest, NetworkFoldersShowNoSizesAndQueueNoJobs)
{
    mkdir(Dir("share").c_str(), 0755);
    Make("share/a.wav");
    // Both Dir() and Dir("share") contain "/dir", so the parent and the sub-folder count as
    // network folders.
    SetNetworkPathTest([](const char* path) { return std::strstr(path, "/dir") != nullptr; });
    auto cache = NewCache();
    FolderCache* folder = cache->AcquireFolderCache(Dir().c_str());
    TArray<FileInfo> listing;
    FolderSizeReader reader;
    cache->ListTabEntries(&reader, folder, listing, true, true);
    ASSERT_EQ(listing.Count(), 1);
    // "Not shown" differs from kSizeUnknown: no measurement is going to fill it in.
    EXPECT_EQ(listing[0].size, kSizeNotShown);
    EXPECT_EQ(listing[0].file_count, kSizeNotShown);
    // A reader comes into being with the first queued job, so its absence proves that nothing was
    // queued.
    EXPECT_FALSE(reader.HasReader());

    FolderCache* share = cache->AcquireFolderCache(Dir("share").c_str());
    // Listed with both values of the last argument, so that neither way of listing queues a job
    // for a network folder.
    cache->ListTabEntries(&reader, share, listing, true, false);
    cache->ListTabEntries(&reader, share, listing, true, true);
    ASSERT_NE(Find(listing, "a.wav"), nullptr);
    EXPECT_FALSE(reader.HasReader());
    cache->ReleaseFolderCache(share);
    cache->ReleaseFolderCache(folder);
}

// A listing queues no extraction: a file's tags are extracted when something asks for them
// and they are missing or stale, and a raised revision makes them stale again.
TEST_F(FolderListingTest, TagsAreExtractedWhenAskedForAndStaleAgainAfterARevision)
{
    Make("a.wav");
    Make("b.wav");
    Make("notes.txt");
    auto cache = NewCache();
    FolderCache* folder = cache->AcquireFolderCache(Dir().c_str());
    TArray<FileInfo> listing;
    // Wait for every job: a queued job is taken back, so count the calls instead.
    auto waitCalls = [](int32 expected) {
        // Waits for at least the expected number only; the exact number is checked after Stop,
        // where a call too many would show.
        WaitUntil([expected] { return sMetadataCalls.load() >= expected; }, 10000);
    };
    // Every file asked for; the text file has no extractor, so nothing is queued for it.
    auto askForAll = [&](FolderSizeReader& reader) {
        int32 queued = 0;
        for (FileInfo& entry : listing)
            queued += RequestEntryTags(reader, entry, true, true, false);
        return queued;
    };
    {
        FolderSizeReader reader;
        cache->ListTabEntries(&reader, folder, listing, false, true);
        EXPECT_FALSE(reader.HasReader());
        // Three files are asked for, but only the two wavs have an extractor.
        EXPECT_EQ(askForAll(reader), 2);
        waitCalls(2);
        // The extractor counts before it returns its value, so the last job gets 20 ms to store
        // its tags, and an unwanted extra call gets the time to show up.
        usleep(20000);
        reader.Stop();
    }
    EXPECT_EQ(sMetadataCalls.load(), 2);
    // Kept for the whole test: rescans keep the link to the file cache, so the check after the
    // option change reads the same object.
    FileCache* a = Find(listing, "a.wav")->file_cache;
    ASSERT_NE(a->FindTag("_Vm"), nullptr);
    // The record says 0x00010000 and the tag holds 0x00010001. After the option is changed once it
    // holds 0x00010002.
    EXPECT_EQ(a->FindTag("_Vm")->value.integer, 0x00010001);
    EXPECT_EQ(a->FindTag("Channels")->value.integer, 2);

    {
        // Nothing changed: no job, so no reader either.
        FolderSizeReader reader;
        cache->ListTabEntries(&reader, folder, listing, false, true);
        EXPECT_EQ(askForAll(reader), 0);
        EXPECT_FALSE(reader.HasReader());
    }

    // Changing an option raises the revision, which makes the stored tags of both wavs stale
    // although the files are untouched.
    ChangeExtractorOption(fOptions[0], int64(1));
    {
        FolderSizeReader reader;
        cache->ListTabEntries(&reader, folder, listing, false, true);
        EXPECT_FALSE(reader.HasReader());
        EXPECT_EQ(askForAll(reader), 2);
        // Four because the counter runs on: two calls from the first round and two from this one.
        waitCalls(4);
        usleep(20000);
        reader.Stop();
    }
    EXPECT_EQ(sMetadataCalls.load(), 4);
    EXPECT_EQ(a->FindTag("_Vm")->value.integer, 0x00010002);
    cache->ReleaseFolderCache(folder);
}

TEST_F(FolderListingTest, TypeTextsOfOneExtensionFollowTypesThatTakeSomeOfItsNames)
{
    // Whatever the order of the listing: a type for the one name a.c keeps to it, and
    // *.tar.gz keeps to its names.
    for (const char* name : {"c.c", "a.c", "b.C", "d.c", "y.gz", "x.tar.gz", "z.gz", "w.tar.gz"})
        Make(name);
    // Lies beside the listed folder, so the count of eight is not disturbed, and is imported
    // before the listing resolves any types.
    WriteFile(fTemp / "types.txt", "Type: \"a.c\" \"Just a\"\n");
    auto cache = NewCache();
    cache->ImportFileActions_Merge((fTemp / "types.txt").c_str());
    FolderCache* folder = cache->AcquireFolderCache(Dir().c_str());
    TArray<FileInfo> listing;
    cache->ListTabEntries(nullptr, folder, listing, false, true);
    ASSERT_EQ(listing.Count(), 8);
    // The first pass checks the types in the order the folder was read, the second after they were
    // resolved in reverse order. A text remembered for ".c" or ".gz" from the wrong name would
    // show in one of them.
    for (int32 pass = 0; pass < 2; ++pass) {
        EXPECT_STREQ(Find(listing, "a.c")->type, "Just a");
        // b.C is among them because extensions match whatever their case.
        for (const char* name : {"b.C", "c.c", "d.c"})
            EXPECT_STREQ(Find(listing, name)->type, "C source") << name;
        // These names fit the type for .gz as well; the longer pattern has to win without
        // spreading to y.gz and z.gz.
        for (const char* name : {"x.tar.gz", "w.tar.gz"})
            EXPECT_STREQ(Find(listing, name)->type, "Compressed tape archive") << name;
        for (const char* name : {"y.gz", "z.gz"})
            EXPECT_STREQ(Find(listing, name)->type, "Gzip archive") << name;
        // The other order.
        TArray<FileInfo> reversed;
        for (int32 i = listing.Count() - 1; i >= 0; --i)
            reversed.Add(listing[i]);
        cache->ResolveFileTypes(reversed);
        listing = reversed;
    }
    cache->ReleaseFolderCache(folder);
}

TEST_F(FolderListingTest, TypeTextsComeFromTheFileTypesBeforeTheSharedMimeNames)
{
    Make("kick.wav");
    Make("snare.WAV");
    Make("notes.gs");
    Make("loop.aif");
    WriteFile(fTemp / "types.txt", "Type: \"*.aif\" \"My loops\"\n");
    auto cache = NewCache();
    cache->ImportFileActions_Merge((fTemp / "types.txt").c_str());
    FolderCache* folder = cache->AcquireFolderCache(Dir().c_str());
    TArray<FileInfo> listing;
    cache->ListTabEntries(nullptr, folder, listing, false, true);
    ASSERT_EQ(listing.Count(), 4);
    // FolderReaderTests gets "WAV audio" for such a name without a cache; here the text of the
    // file types comes first.
    EXPECT_STREQ(Find(listing, "kick.wav")->type, "WAVe PCM Sound, standard Windows sound format");
    EXPECT_STREQ(Find(listing, "snare.WAV")->type, "WAVe PCM Sound, standard Windows sound format");
    EXPECT_STREQ(Find(listing, "loop.aif")->type, "My loops");
    // Compared with what FileTypeName returns on this machine, not with a fixed text, since this
    // name falls through to the shared MIME names.
    EXPECT_EQ(std::string(Find(listing, "notes.gs")->type), FileTypeName("notes.gs").String());
    cache->ReleaseFolderCache(folder);
}

TEST_F(FolderListingTest, TrashListsAnItemWithItsLocationAndDeletionDate)
{
    int status = 0;
    // "command -v" ends with a non-zero status when the program is not found, and the test is then
    // skipped.
    RunCommand({"sh", "-c", "command -v trash-put"}, &status);
    if (status != 0)
        GTEST_SKIP() << "trash-put is not installed";
    // Set before trash-put runs, so that the item goes to a trash inside the temporary folder and
    // not to that of the user running the tests.
    ScopedEnv home("HOME", fTemp / "home");
    ScopedEnv dataHome("XDG_DATA_HOME", fTemp / "home/.local/share");
    Make("gone.wav");
    RunCommand({"trash-put", Dir("gone.wav")}, &status);
    ASSERT_EQ(status, 0);

    auto cache = NewCache();
    FolderCache* trash = cache->AcquireTrashCache();
    TArray<FileInfo> listing;
    // The second pass has to merge into the first: still one entry, and still one file cache.
    for (int32 pass = 0; pass < 2; ++pass)
        cache->ListTabEntries(nullptr, trash, listing, true, true);
    ASSERT_EQ(listing.Count(), 1);
    const FileInfo& entry = listing[0];
    EXPECT_STREQ(entry.name, "gone.wav");
    EXPECT_NE(entry.flags & kFileRecycleBinItem, 0u);
    EXPECT_EQ(entry.size, 4u);
    ASSERT_NE(entry.file_cache, nullptr);
    const FileCache::FileTagInfo* location = entry.file_cache->FindTag("Location");
    ASSERT_NE(location, nullptr);
    // The location is the folder the item was deleted from, without its name.
    EXPECT_STREQ(location->value.text, Dir().c_str());
    EXPECT_EQ(location->type & ~kTagOwnershipMask, 0x8851);
    const FileCache::FileTagInfo* deleted = entry.file_cache->FindTag("Date Deleted");
    ASSERT_NE(deleted, nullptr);
    EXPECT_GT(deleted->value.integer, 0);
    EXPECT_NE(entry.file_cache->FindTag("_TrashId"), nullptr);
    // Listing twice keeps one file cache per item.
    EXPECT_EQ(trash->CountFiles(), 1);
    cache->ReleaseFolderCache(trash);
}

TEST_F(FolderListingTest, DrivesListTheRootWithItsSpace)
{
    auto cache = NewCache();
    FolderCache* drives = cache->AcquireDrivesCache();
    TArray<FileInfo> listing;
    cache->ListTabEntries(nullptr, drives, listing, true, true);
    FileInfo* root = nullptr;
    for (FileInfo& entry : listing) {
        // Other drives depend on the machine, so only the root is looked for.
        if (std::strcmp(entry.RootPath(), "/") == 0)
            root = &entry;
    }
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->target, "/");
    ASSERT_NE(root->file_cache, nullptr);
    const FileCache::FileTagInfo* free = root->file_cache->FindTag("Free Space");
    const FileCache::FileTagInfo* used = root->file_cache->FindTag("Used Space");
    ASSERT_NE(free, nullptr);
    ASSERT_NE(used, nullptr);
    // Holds to the byte when used space is the size less the free space; a figure that left out
    // reserved blocks would fall short.
    EXPECT_EQ(uint64(free->value.integer + used->value.integer), root->size);

    FileInfo info;
    bool local = false;
    ASSERT_EQ(cache->GetFileInfo("/", "", info, local), P_OK);
    EXPECT_TRUE(local);
    EXPECT_STREQ(info.RootPath(), "/");
    EXPECT_NE(info.flags & kFileDrive, 0u);
    ASSERT_EQ(cache->GetFileInfoForPath(Dir().c_str(), info, local), P_OK);
    EXPECT_STREQ(info.name, "dir");
    EXPECT_NE(info.flags & kFileFolder, 0u);
    FileInfo drive;
    ASSERT_TRUE(cache->FindDrive(Dir().c_str(), drive));
    cache->ReleaseFolderCache(drives);
}

TEST_F(FolderListingTest, SpecialListsOfPathsAndKnownFolders)
{
    mkdir(Dir("fav").c_str(), 0755);
    {
        // Released at the end of this block, before the cache goes on to read the lists.
        PMutexLocker locker(FileListDefaultsLock());
        // The default PString is no folder and must not become an entry; the listing is expected
        // to hold one.
        FavouriteFolders() = {PString(Dir("fav").c_str()), PString()};
        LastClosedFolders() = {PString(Dir().c_str())};
    }
    // Asked with rising indexes until it returns false, which happens at 2.
    SetKnownFolderHook([](int32 index, PString& identifier, PString& path, PString& name) {
        if (index > 1)
            return false;
        identifier = index == 0 ? "FOLDERID_Music" : "FOLDERID_Videos";
        path = index == 0 ? "/music" : "";
        name = index == 0 ? "Music" : "Videos";
        return true;
    });
    auto cache = NewCache();
    struct Case {
        FolderCache* (ContentCache::*acquire)();
        const char* name;
        const char* target;
    };
    // A null target leaves the target unchecked in the loop, because the Music folder does not lie
    // below Dir(); it is checked after the loop.
    const Case cases[] = {
        {&ContentCache::AcquireFavouritesCache, "fav", "fav"},
        {&ContentCache::AcquireLastClosedCache, "dir", ""},
        {&ContentCache::AcquireSystemCache, "Music", nullptr},
    };
    for (const Case& c : cases) {
        // unique_ptr has no ->* operator, hence get(). The parentheses are needed because a call
        // binds tighter than ->*.
        FolderCache* special = (cache.get()->*c.acquire)();
        TArray<FileInfo> listing;
        FolderSizeReader reader;
        cache->ListTabEntries(&reader, special, listing, true, true);
        ASSERT_EQ(listing.Count(), 1) << c.name;
        EXPECT_STREQ(listing[0].name, c.name);
        // Masked and compared with the whole mask, so both bits must be set; a test for non-zero
        // would pass with one.
        EXPECT_EQ(listing[0].flags & 0x10000001u, 0x10000001u) << c.name;
        if (c.target != nullptr) {
            EXPECT_STREQ(listing[0].target, c.target[0] != 0 ? Dir(c.target).c_str() : Dir().c_str()) << c.name;
        }
        EXPECT_FALSE(reader.HasReader() && reader.IsBusy()) << c.name;
        cache->ReleaseFolderCache(special);
    }
    FolderCache* system = cache->AcquireSystemCache();
    TArray<FileInfo> listing;
    cache->ListTabEntries(nullptr, system, listing, true, true);
    EXPECT_STREQ(listing[0].target, "/music");
    EXPECT_STREQ(listing[0].file_cache->FindTag("ID")->value.text, "FOLDERID_Music");
    cache->ReleaseFolderCache(system);
    // TearDown clears neither this hook nor the two lists, so the test does it here.
    SetKnownFolderHook(nullptr);
    PMutexLocker locker(FileListDefaultsLock());
    FavouriteFolders().clear();
    LastClosedFolders().clear();
}

} // namespace
