// The content job of a file whose content value was evicted: only the content extractor
// runs again, the value comes back into the folder's bound, and entries that get no jobs
// get none.
#include "files/ContentExtractionTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/ContentCache.h"
#include "files/ContentTagMemory.h"
#include "files/DataRoot.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

// Runs the content job against two fake extractors that log each call by kind and file name, so a
// test can read which of them ran. The fixture extracts both files of a temporary folder directly
// through the cache, then empties the log. A test evicts a value and queues work on a
// FolderSizeReader, whose busy, idle and stop calls pace the run. The extractors may run off the
// test's thread, so sLogLock guards sLog and sHold is atomic.
std::mutex sLogLock;
std::vector<std::string> sLog;
std::atomic<bool> sHold{false};

void note(const char* kind, const char* path)
{
    const char* slash = std::strrchr(path, '/');
    std::lock_guard<std::mutex> locker(sLogLock);
    sLog.push_back(std::string(kind) + " " + (slash != nullptr ? slash + 1 : path));
}

std::vector<std::string> logged()
{
    std::lock_guard<std::mutex> locker(sLogLock);
    return sLog;
}

int32 oneValue(const char* path, MetadataValue** values, int32* count)
{
    note("metadata", path);
    *values = static_cast<MetadataValue*>(std::malloc(sizeof(MetadataValue)));
    // The memory from malloc holds no object yet, so placement new builds the value; an assignment
    // would work on an unconstructed one.
    new (&(*values)[0]) MetadataValue("Track", int64(7), int16(0x8002));
    *count = 1;
    return 0;
}

int32 midiRecord(const char* path, void** content, uint32* size, const std::atomic<uint8>*)
{
    // Waiting before the log line keeps a job in progress for as long as the test needs. The loop
    // looks at nothing but sHold, so the reader cannot go idle until the test clears it.
    while (sHold.load())
        usleep(1000);
    note("content", path);
    *size = 64;
    *content = std::calloc(1, *size);
    std::memcpy(*content, "IDIM", 4);
    return 0;
}

class ContentExtractionTaskTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataRoot(fTemp.Path().c_str());
        mkdir((fTemp / "dir").c_str(), 0755);
        for (const char* name : {"a.mid", "b.mid"})
            testing_support::WriteFile(fTemp / ("dir/" + std::string(name)), "MThd");
        sLog.clear();
        fCache = std::make_unique<ContentCache>((fTemp / "cache").c_str(), true,
            std::vector<PlimoExtractorInfo*>{fRecords});
        fFolder = fCache->AcquireFolderCache((fTemp / "dir").c_str());
        fCache->ListTabEntries(nullptr, fFolder, fListing, false, true);
        for (FileInfo& entry : fListing)
            fCache->ExtractTags(entry.file_cache, entry.file_cache->GetFullPath(&entry).String(), true, true, nullptr);
        // Forgets the calls made by the extraction above, so a test's log holds just what its own
        // jobs ran.
        sLog.clear();
    }
    void TearDown() override
    {
        fCache->ReleaseFolderCache(fFolder);
        fCache.reset();
        // The network test is global and would otherwise stay in force for later tests.
        SetNetworkPathTest(nullptr);
        SetDataRoot(nullptr);
    }
    FileInfo& Entry(const char* name)
    {
        for (FileInfo& entry : fListing) {
            if (std::strcmp(entry.name, name) == 0)
                return entry;
        }
        ADD_FAILURE() << name;
        return fListing[0];
    }

    testing_support::TempFolder fTemp;
    PlimoExtractorInfo fRecords[3] = {
        {"Fake Metadata", nullptr, nullptr, nullptr, "*.mid", kMetadataExtractor, 0x00030000,
            {.metadata = oneValue}, nullptr},
        {"Fake Content", nullptr, nullptr, nullptr, "*.mid", kContentExtractor, 0x00040000,
            {.content = midiRecord}, nullptr},
        {},
    };
    std::unique_ptr<ContentCache> fCache;
    FolderCache* fFolder = nullptr;
    TArray<FileInfo> fListing;
};

TEST_F(ContentExtractionTaskTest, OnlyTheContentIsExtractedAgain)
{
    FileCache* file = Entry("a.mid").file_cache;
    file->EvictContent();
    ASSERT_TRUE(file->ContentEvicted());
    FolderSizeReader reader;
    sHold = true;
    EXPECT_EQ(AddContentExtractionTask(reader, Entry("a.mid")), 1);
    // The checks up to the release are EXPECT, not ASSERT: a fatal failure here would leave the
    // test with sHold still set and the extractor looping.
    EXPECT_TRUE(WaitUntil([&reader] { return reader.IsBusy(); }, 10000));
    // Queued again while the first waits for its extractor: one more, then refused.
    EXPECT_EQ(AddContentExtractionTask(reader, Entry("a.mid")), 1);
    EXPECT_EQ(AddContentExtractionTask(reader, Entry("a.mid")), 0);
    sHold = false;
    // Both queued jobs must have ended before Stop, since the log below counts two runs.
    ASSERT_TRUE(WaitUntil([&reader] { return reader.IsIdle(); }, 10000));
    reader.Stop();
    EXPECT_EQ(logged(), (std::vector<std::string>{"content a.mid", "content a.mid"}));
    EXPECT_FALSE(file->ContentEvicted());
    ASSERT_NE(file->FindTag("Content"), nullptr);
    EXPECT_EQ(file->FindTag("Content")->BlobLength(), 64);
    // Comes from the extraction in SetUp: neither the eviction nor the content job touches
    // metadata.
    EXPECT_NE(file->FindTag("Track"), nullptr);
    EXPECT_TRUE(fFolder->ContentMemoryIfMade()->Holds(*file));
}

TEST_F(ContentExtractionTaskTest, EntriesWithoutJobsGetNone)
{
    FolderSizeReader reader;
    FileInfo loose{};
    loose.name.Set("loose.mid");
    EXPECT_EQ(AddContentExtractionTask(reader, loose), 0);
    // Every path now counts as a network path, so b.mid is refused although, unlike loose, it was
    // listed by the cache.
    SetNetworkPathTest([](const char*) { return true; });
    EXPECT_EQ(AddContentExtractionTask(reader, Entry("b.mid")), 0);
    EXPECT_FALSE(reader.HasReader());
}

} // namespace
