// The folder-size reader with fake extractors: the order of work, refused and withheld
// jobs, how values become tags, thumbnails re-encoded as JPEG, and a tab that closes
// while an extractor ignores the stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/PBuffer.h"
#include "files/ContentBlock.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "files/TagTypes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using testing_support::RunCommand;
using testing_support::WriteFile;

// Guards sLog: the extractors and hooks append from the reader's thread while the test thread
// waits on the log and copies it.
std::mutex sLogLock;
std::vector<std::string> sLog;
// While true, fakeMetadata spins before it logs. That pins the worker in one metadata job so a
// test can queue more behind it. fakeContent ignores this flag, so the pinning job has to be a
// metadata job.
std::atomic<bool> sHold{false};
// Delay in fakeContent, read once at its start; 0 means none.
std::atomic<int32> sSlowMilliseconds{0};
// Content as a small block that is no image, for tests of many jobs.
std::atomic<bool> sPlainContent{false};

// Cuts the path after its last slash, so the log does not depend on the temporary folder:
// "/tmp/x/dir/a.wav" gives "a.wav". A path without a slash comes back whole.
std::string leaf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void note(const std::string& text)
{
    std::lock_guard<std::mutex> locker(sLogLock);
    sLog.push_back(text);
}

// Logs after the hold ends, so an entry in the log means the call got past sHold. The values are
// fixed, whatever the path; the file is not opened, and even a missing one yields three values.
int32 fakeMetadata(const char* path, MetadataValue** values, int32* count)
{
    while (sHold.load())
        usleep(1000);
    note("metadata " + leaf(path));
    *values = static_cast<MetadataValue*>(std::malloc(3 * sizeof(MetadataValue)));
    // malloc gives raw memory, so each element is constructed in place. The cast keeps the bit
    // pattern 0x8002 although it exceeds the largest positive int16.
    new (&(*values)[0]) MetadataValue("Track", int64(7), int16(0x8002));
    new (&(*values)[1]) MetadataValue("Duration", 1.5, int16(0x0043));
    new (&(*values)[2]) MetadataValue("Title", "Kick", kMetadataTagText);
    *count = 3;
    return 0;
}

// A 'RGB ' thumbnail of a smooth gradient, which a JPEG holds in far fewer bytes.
void* gradient(int16 width, int16 height, uint32* size)
{
    *size = kContentHeaderSize + uint32(width) * uint32(height) * 3;
    // For 64 by 64 the pixels take 64 * 64 * 3 = 12288 bytes, with the header on top.
    // ValuesBecomeTagsAndThumbnailsJpegs measures the stored tag against that number.
    auto* block = static_cast<uint8*>(std::malloc(*size));
    WriteContentHeader(block, ImageContentHeader{kContentTagRGB, width, height});
    for (int32 y = 0; y < height; ++y) {
        for (int32 x = 0; x < width; ++x) {
            uint8* pixel = block + kContentHeaderSize + (y * width + x) * 3;
            // At width 64 the largest value is 63 * 4 = 252, which still fits a byte. From a width
            // of 65 on it would wrap to 0 and put a hard edge into the gradient.
            pixel[0] = uint8(x * 4);
            pixel[1] = uint8(y * 4);
            pixel[2] = 128;
        }
    }
    return block;
}

// The last parameter is the stop flag and stays unnamed because this fake does not look at it. The
// log entry comes after the delay, so it marks the end of the slow part, not its start.
int32 fakeContent(const char* path, void** content, uint32* size, const std::atomic<uint8>*)
{
    const int32 slow = sSlowMilliseconds.load();
    if (slow > 0)
        usleep(useconds_t(slow) * 1000); // ignores the stop on purpose
    note("content " + leaf(path));
    if (sPlainContent.load()) {
        *size = 16;
        *content = std::calloc(1, *size);
        return 0;
    }
    *content = gradient(64, 64, size);
    return 0;
}

// Gives each test a fresh folder "dir", a cache that knows the two fake extractors, and one
// reference on that folder's cache. Tests build their own listings and readers on top.
class FolderSizeReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataRoot(fTemp.Path().c_str());
        mkdir(Dir().c_str(), 0755);
        // The log and the switches are globals that outlive a test, so each test has to start by
        // resetting them.
        sLog.clear();
        sHold = false;
        sSlowMilliseconds = 0;
        sPlainContent = false;
        // The vector holds one pointer, to the first element of fRecords; the array ends with an
        // empty record.
        fCache = std::make_unique<ContentCache>((fTemp / "cache").c_str(), true,
            std::vector<PlimoExtractorInfo*>{fRecords});
        fFolder = fCache->AcquireFolderCache(Dir().c_str());
    }
    void TearDown() override
    {
        // The folder's reference goes back while the cache that handed it out still exists. The
        // network test is reset here because EqualJobsAreRefusedAndSomeFoldersGetNone leaves its
        // own one installed.
        fCache->ReleaseFolderCache(fFolder);
        fCache.reset();
        SetNetworkPathTest(nullptr);
        SetDataRoot(nullptr);
    }

    // Dir() is the listed folder itself, Dir("a.wav") a path inside it.
    std::string Dir(const std::string& relative = "") const
    {
        return relative.empty() ? fTemp / "dir" : fTemp / ("dir/" + relative);
    }
    // A listing of the folder linked to its caches, with no jobs queued.
    void List(TArray<FileInfo>& listing) { fCache->ListTabEntries(nullptr, fFolder, listing, false, true); }
    // Returns a reference into the listing, and jobs keep its address, so the listing must stay
    // alive and unchanged while they are queued. An unknown name fails the test and falls back to
    // the first entry, which needs a listing that is not empty.
    FileInfo& Entry(TArray<FileInfo>& listing, const char* name)
    {
        for (FileInfo& entry : listing) {
            if (std::strcmp(entry.name, name) == 0)
                return entry;
        }
        ADD_FAILURE() << name;
        return listing[0];
    }
    // Waits for at least count entries, then returns a copy of the log. After a time-out it
    // returns what is there, so the caller's comparison fails instead of hanging. A count of 0 is
    // met at once and gives a snapshot, which tests use to see that nothing extra was logged.
    static std::vector<std::string> WaitForLog(size_t count, int milliseconds = 10000)
    {
        WaitUntil([count] {
            std::lock_guard<std::mutex> locker(sLogLock);
            return sLog.size() >= count;
        }, milliseconds);
        std::lock_guard<std::mutex> locker(sLogLock);
        return sLog;
    }

    testing_support::TempFolder fTemp;
    // Declared before fCache, so the records the cache got by pointer are destroyed after it. The
    // pattern "*.wav" is why notes.txt gets no jobs, and the metadata record's 0x00030000 comes
    // back as the value of the "_Vm" tag.
    PlimoExtractorInfo fRecords[3] = {
        {"Fake Metadata", nullptr, nullptr, nullptr, "*.wav", kMetadataExtractor, 0x00030000,
            {.metadata = fakeMetadata}, nullptr},
        {"Fake Content", nullptr, nullptr, nullptr, "*.wav", kContentExtractor, 0x00040000,
            {.content = fakeContent}, nullptr},
        {},
    };
    std::unique_ptr<ContentCache> fCache;
    // Counted reference taken in SetUp and given back in TearDown. It is the one that remains when
    // the closing-tab test looks for "refcnt=1 ".
    FolderCache* fFolder = nullptr;
};

// The three jobs are added as content, metadata, measuring, the reverse of the order expected, so
// running them as they came would fail the test.
TEST_F(FolderSizeReaderTest, MeasuringComesFirstThenMetadataThenContent)
{
    for (const char* name : {"hold.wav", "a.wav", "b.wav"})
        WriteFile(Dir(name), "x");
    mkdir(Dir("c").c_str(), 0755);
    TArray<FileInfo> listing;
    List(listing);

    FolderSizeReader reader;
    // Must be set before the first job is added; otherwise the worker could finish hold.wav and
    // pick up a.wav's content before the folder is queued.
    sHold = true;
    FolderSizeJob hold{&reader, &Entry(listing, "hold.wav"), fFolder, fCache.get()};
    hold.metadata = true;
    ASSERT_TRUE(reader.AddJob(hold));
    // Busy means the worker has taken hold.wav off the queue, so the next three jobs compete among
    // themselves.
    WaitUntil([&reader] { return reader.IsBusy(); }, 10000);
    std::vector<FolderSizeJob> jobs = {
        {&reader, &Entry(listing, "a.wav"), fFolder, fCache.get(), false, false, true},
        {&reader, &Entry(listing, "b.wav"), fFolder, fCache.get(), false, true, false},
        {&reader, &Entry(listing, "c"), fFolder, fCache.get(), true, false, false},
    };
    SetFolderSizeHooks(nullptr, [](void*, FileInfo* entry) { note(std::string("measure ") + entry->name.String()); });
    for (const FolderSizeJob& job : jobs)
        EXPECT_TRUE(reader.AddJob(job));
    sHold = false;
    const std::vector<std::string> log = WaitForLog(4);
    EXPECT_EQ(log, (std::vector<std::string>{"metadata hold.wav", "measure c", "metadata b.wav", "content a.wav"}));
    // The worker is stopped before its hooks are taken away. The tests with hooks keep to this
    // order.
    reader.Stop();
    SetFolderSizeHooks(nullptr, nullptr);
}

// Tags asked for: only what is missing or stale is queued, the entries on show before the
// background ones, and a job whose tags were renewed meanwhile extracts nothing. A file that
// changed has both kinds stale again, even when only one of them was renewed since.
TEST_F(FolderSizeReaderTest, AskedTagsComeOnlyWhenStaleAndTheEntriesOnShowFirst)
{
    for (const char* name : {"a.wav", "b.wav", "c.wav", "notes.txt"})
        WriteFile(Dir(name), "x");
    TArray<FileInfo> listing;
    List(listing);
    // With false no worker starts yet, so the queue is complete before anything runs.
    FolderSizeReader reader(8000000, false);
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        EXPECT_EQ(RequestEntryTags(reader, Entry(listing, name), true, true, true), 2) << name;
    // No extractor reads a text file.
    EXPECT_EQ(RequestEntryTags(reader, Entry(listing, "notes.txt"), true, true, false), 0);
    // The background jobs for c.wav are already queued, yet the request for an entry on show is
    // accepted as a job of its own. Asking the same again adds nothing.
    EXPECT_EQ(RequestEntryTags(reader, Entry(listing, "c.wav"), true, false, false), 1);
    EXPECT_EQ(RequestEntryTags(reader, Entry(listing, "c.wav"), true, false, false), 0);
    StartFolderSizeReader(reader);
    const std::vector<std::string> log = WaitForLog(6);
    // Seven jobs were queued but six extractions are expected: the background metadata job of
    // c.wav finds its tags renewed. Waiting for idle before reading the log again would expose a
    // seventh extraction.
    WaitUntil([&reader] { return reader.IsIdle(); }, 10000);
    EXPECT_EQ(WaitForLog(0), (std::vector<std::string>{"metadata c.wav", "metadata a.wav", "content a.wav",
                                 "metadata b.wav", "content b.wav", "content c.wav"}));

    // Everything current: nothing to ask.
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        EXPECT_EQ(RequestEntryTags(reader, Entry(listing, name), true, true, false), 0) << name;
    // a.wav changes; its metadata alone is renewed, and its content still counts as stale.
    WriteFile(Dir("a.wav"), "longer now");
    // Lists again so the entry describes the file after the write, now 10 bytes long instead of 1.
    List(listing);
    EXPECT_EQ(RequestEntryTags(reader, Entry(listing, "a.wav"), true, false, false), 1);
    WaitForLog(7);
    // The log entry is written inside the extractor, before its values can become tags. Asking
    // before the reader is idle could still find the old state.
    WaitUntil([&reader] { return reader.IsIdle(); }, 10000);
    EXPECT_EQ(RequestEntryTags(reader, Entry(listing, "a.wav"), true, false, false), 0);
    EXPECT_EQ(RequestEntryTags(reader, Entry(listing, "a.wav"), false, true, false), 1);
    EXPECT_EQ(WaitForLog(8).back(), "content a.wav");
    reader.Stop();
}

// A FIFO, a device or a folder named like a sound never reaches an extractor (which would
// wait on it for ever); a regular file and a path that is gone do, the latter to fail there.
TEST_F(FolderSizeReaderTest, OnlyRegularFilesAndMissingPathsReachTheExtractors)
{
    WriteFile(Dir("a.wav"), "x");
    ASSERT_EQ(mkfifo(Dir("fifo.wav").c_str(), 0600), 0);
    // A link to a device: the name looks like a sound, but what it leads to is no regular file.
    ASSERT_EQ(symlink("/dev/zero", Dir("zero.wav").c_str()), 0);
    mkdir(Dir("folder.wav").c_str(), 0755);
    // The names go into the cache directly, since a listing would not contain gone.wav.
    // ExtractTags runs on this thread, so the log is complete when the loop ends.
    for (const char* name : {"a.wav", "fifo.wav", "zero.wav", "folder.wav", "gone.wav"})
        fCache->ExtractTags(fFolder->AddFileCache(name), Dir(name).c_str(), true, true, nullptr);
    EXPECT_EQ(WaitForLog(0), (std::vector<std::string>{"metadata a.wav", "content a.wav", "metadata gone.wav",
                                 "content gone.wav"}));
}

// A folder of 100,000 entries, one in ten a folder: every job is handed out once, all the
// measurements first, then the metadata and then the content jobs, each kind in listing
// order. (Searching the queue for the next job made this take hours.)
TEST_F(FolderSizeReaderTest, AHundredThousandEntriesGetEveryJobOnceInTheOrderOfKinds)
{
    constexpr int32 kEntries = 100000;
    TArray<FileInfo> listing;
    // Reserves growth in steps of the full size, so filling the listing need not enlarge it again
    // and again.
    listing.SetGrowthStep(kEntries);
    std::vector<std::string> expected[3];
    for (int32 i = 0; i < kEntries; ++i) {
        const bool folder = i % 10 == 0;
        const std::string name = folder ? "f" + std::to_string(i) : std::to_string(i) + ".wav";
        FileInfo entry{};
        entry.name.Set(name.c_str());
        if (folder) {
            entry.flags = kFileFolder;
            entry.folder_cache = fFolder;
            expected[0].push_back("measure " + name);
        } else {
            // None of these names exists on disk. Missing paths reach the extractors, and the
            // fakes answer without opening them.
            entry.file_cache = fFolder->AddFileCache(name.c_str());
            expected[1].push_back("metadata " + name);
            expected[2].push_back("content " + name);
        }
        listing.Add(entry);
    }
    // Spares 90,000 content jobs the building and JPEG encoding of a gradient.
    sPlainContent = true;
    SetFolderSizeHooks(nullptr, [](void*, FileInfo* entry) { note(std::string("measure ") + entry->name.String()); });
    FolderSizeReader reader(8000000, false);
    int32 queued = 0;
    for (FileInfo& entry : listing)
        queued += AddFolderSizeReaderTask(reader, entry, (entry.flags & kFileFolder) != 0);
    // 10,000 folders give one job each and 90,000 files two each: 10,000 + 180,000 = 190,000,
    // which is 100,000 / 10 * 19.
    ASSERT_EQ(queued, kEntries / 10 * 19);
    StartFolderSizeReader(reader);

    const std::vector<std::string> log = WaitForLog(size_t(queued), 120000);
    WaitUntil([&reader] { return !reader.IsBusy(); }, 10000);
    reader.Stop();
    SetFolderSizeHooks(nullptr, nullptr);
    std::vector<std::string> order;
    for (const std::vector<std::string>& kind : expected)
        order.insert(order.end(), kind.begin(), kind.end());
    // Has to end the test on a difference: std::mismatch below gets no end for the log and would
    // read past a shorter one.
    ASSERT_EQ(log.size(), order.size());
    // Read again after the worker has stopped, so a job handed out twice at the very end would
    // show as a longer log.
    EXPECT_EQ(WaitForLog(0).size(), order.size());
    const auto differing = std::mismatch(order.begin(), order.end(), log.begin());
    // The message is evaluated only on failure, when both iterators point at real elements; on
    // success they stand at the end.
    EXPECT_TRUE(differing.first == order.end())
        << "job " << (differing.first - order.begin()) << " was " << *differing.second << ", not " << *differing.first;
}

TEST_F(FolderSizeReaderTest, EqualJobsAreRefusedAndSomeFoldersGetNone)
{
    WriteFile(Dir("a.wav"), "x");
    TArray<FileInfo> listing;
    List(listing);
    FolderSizeReader reader;
    sHold = true;
    FolderSizeJob hold{&reader, &Entry(listing, "a.wav"), fFolder, fCache.get(), false, true, false};
    ASSERT_TRUE(reader.AddJob(hold));
    WaitUntil([&reader] { return reader.IsBusy(); }, 10000);
    // The same entry twice without measuring: two jobs, then two refusals.
    EXPECT_EQ(AddFolderSizeReaderTask(reader, Entry(listing, "a.wav"), false), 2);
    EXPECT_EQ(AddFolderSizeReaderTask(reader, Entry(listing, "a.wav"), false), 0);
    FolderSizeReader other;
    // Names another reader as its holder, and this reader must not take it.
    FolderSizeJob fromOther{&other, &Entry(listing, "a.wav"), fFolder, fCache.get(), false, true, false};
    EXPECT_FALSE(reader.AddJob(fromOther));
    // Two, not three: the job held in the extractor has left the queue and is not removed.
    EXPECT_EQ(reader.RemoveJobs(), 2);
    // Without this the worker would stay in fakeMetadata's loop while Stop is called.
    sHold = false;
    reader.Stop();

    for (FolderCache* special : {fCache->AcquireDrivesCache(), fCache->AcquireTrashCache()}) {
        TArray<FileInfo> specialListing;
        fCache->ListTabEntries(nullptr, special, specialListing, true, true);
        FolderSizeReader specialReader;
        int32 queued = 0;
        for (FileInfo& entry : specialListing)
            queued += AddFolderSizeReaderTask(specialReader, entry, (entry.flags & kFileFolder) != 0);
        EXPECT_EQ(queued, 0) << special->Path().String();
        // Refusing every entry must also mean that no worker was started for nothing.
        EXPECT_FALSE(specialReader.HasReader());
        fCache->ReleaseFolderCache(special);
    }
    SetNetworkPathTest([](const char*) { return true; });
    FolderSizeReader networkReader;
    EXPECT_EQ(AddFolderSizeReaderTask(networkReader, Entry(listing, "a.wav"), false), 0);
    EXPECT_FALSE(networkReader.HasReader());
}

// A listing queues all its jobs before the worker starts; equal work is refused without a
// worker too, and work taken off the queue can be queued again.
TEST_F(FolderSizeReaderTest, AReaderStartedLaterRunsWhatWasQueued)
{
    for (const char* name : {"a.wav", "b.wav"})
        WriteFile(Dir(name), "x");
    TArray<FileInfo> listing;
    List(listing);
    FolderSizeReader reader(8000000, false);
    EXPECT_EQ(AddFolderSizeReaderTask(reader, Entry(listing, "a.wav"), false), 2);
    EXPECT_EQ(AddFolderSizeReaderTask(reader, Entry(listing, "b.wav"), false), 2);
    EXPECT_EQ(AddFolderSizeReaderTask(reader, Entry(listing, "a.wav"), false), 0);
    // Four jobs are queued, yet the reader is not busy: busy refers to work in progress, not to a
    // filled queue.
    EXPECT_FALSE(reader.IsBusy());
    EXPECT_EQ(reader.RemoveJobs(), 4);
    // Accepted again although b.wav was queued before, so removing jobs must also drop whatever
    // marks them as duplicates.
    EXPECT_EQ(AddFolderSizeReaderTask(reader, Entry(listing, "b.wav"), false), 2);
    StartFolderSizeReader(reader);
    EXPECT_EQ(WaitForLog(2), (std::vector<std::string>{"metadata b.wav", "content b.wav"}));
    reader.Stop();
}

TEST_F(FolderSizeReaderTest, AJobOfAReleasedFolderEndsTheWorkerAndTheNextJobStartsAnew)
{
    WriteFile(Dir("a.wav"), "x");
    mkdir((fTemp / "other").c_str(), 0755);
    WriteFile(fTemp / "other/b.wav", "x");
    TArray<FileInfo> listing;
    List(listing);
    FolderCache* other = fCache->AcquireFolderCache((fTemp / "other").c_str());
    TArray<FileInfo> otherListing;
    fCache->ListTabEntries(nullptr, other, otherListing, false, true);
    FolderSizeJob released{nullptr, &otherListing[0], other, fCache.get(), false, true, false};
    // Gives back the test's reference before the job is added, so the reader gets a job whose
    // folder has already been released.
    fCache->ReleaseFolderCache(other);

    FolderSizeReader reader;
    // The job was built before the reader existed, so its holder is filled in now.
    released.holder = &reader;
    ASSERT_TRUE(reader.AddJob(released));
    WaitUntil([&reader] { return reader.WorkerEnded(); }, 10000);
    ASSERT_TRUE(reader.WorkerEnded());
    EXPECT_EQ(AddFolderSizeReaderTask(reader, Entry(listing, "a.wav"), false), 2);
    // No entry for b.wav: the released job ended the worker without reaching an extractor, and
    // a.wav ran in a new worker.
    EXPECT_EQ(WaitForLog(2), (std::vector<std::string>{"metadata a.wav", "content a.wav"}));
    reader.Stop();
}

TEST_F(FolderSizeReaderTest, ValuesBecomeTagsAndThumbnailsJpegs)
{
    WriteFile(Dir("kick.wav"), "x");
    TArray<FileInfo> listing;
    List(listing);
    FileCache* file = Entry(listing, "kick.wav").file_cache;
    fCache->ExtractTags(file, Dir("kick.wav").c_str(), true, true, nullptr);

    struct Case {
        const char* name;
        uint16 type; // without the ownership bits
    };
    const Case cases[] = {
        {"Track", 0x0802},
        {"Duration", 0x8843},
        {"Title", 0x0801},
        {"_Vm", 0xC802},
        {"_Vc", 0xC802},
        {"Content", 0x8804},
    };
    for (const Case& c : cases) {
        const FileCache::FileTagInfo* tag = file->FindTag(c.name);
        ASSERT_NE(tag, nullptr) << c.name;
        EXPECT_EQ(tag->type & ~kTagOwnershipMask, c.type) << c.name;
    }
    EXPECT_EQ(file->FindTag("_Vm")->value.integer, 0x00030000);
    EXPECT_STREQ(file->FindTag("Title")->value.text, "Kick");
    const FileCache::FileTagInfo* content = file->FindTag("Content");
    // Ends the test on a short blob, because the length minus 8 below would turn into a huge
    // size_t.
    ASSERT_GT(content->BlobLength(), 8);
    const uint8* blob = content->BlobData();
    // The tag 'JPG ' stored low byte first reads backwards in memory. The JPEG data itself begins
    // after the 8 header bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob), 4), " GPJ");
    EXPECT_LT(content->BlobLength(), 12288);

    const std::string jpeg = fTemp / "thumb.jpg";
    WriteFile(jpeg, std::string(reinterpret_cast<const char*>(blob) + 8, size_t(content->BlobLength() - 8)));
    int status = 0;
    // Needs ImageMagick's identify on the machine. An independent decoder shows that the data is a
    // complete JPEG with the original measurements.
    const std::string identified = RunCommand({"identify", "-format", "%m %w %h", jpeg}, &status);
    ASSERT_EQ(status, 0) << "identify could not read the thumbnail";
    EXPECT_EQ(identified, "JPEG 64 64");
}

TEST_F(FolderSizeReaderTest, BlocksThatDoNotShrinkOrLieStayAsTheyCame)
{
    struct Case {
        const char* name;
        std::vector<uint8> block;
    };
    std::vector<uint8> noise(8 + 4 * 4 * 3);
    WriteContentHeader(noise.data(), ImageContentHeader{kContentTagRGB, 4, 4});
    // Neighbouring bytes differ by 97 modulo 256, for example 21 at index 8 and 118 at index 9.
    // The block has only 48 pixel bytes, fewer than a JPEG's own tables take.
    for (size_t i = 8; i < noise.size(); ++i)
        noise[i] = uint8(i * 97 + 13);
    // The header claims 64 by 64, which needs 12288 pixel bytes, while 92 follow it.
    std::vector<uint8> lying(100);
    WriteContentHeader(lying.data(), ImageContentHeader{kContentTagRGB, 64, 64});
    // 300 bytes would be right for 10 by 10, so the sign of the width is all that is wrong.
    std::vector<uint8> negative(8 + 300);
    WriteContentHeader(negative.data(), ImageContentHeader{kContentTagRGB, -10, 10});
    std::vector<uint8> waveform(8 + 64);
    WriteContentHeader(waveform.data(), WaveformContentHeader{kContentTagWaveform, 16, 2});
    const Case cases[] = {
        {"noise that a JPEG cannot shrink", noise},
        {"size smaller than the pixels", lying},
        {"negative width", negative},
        {"not an image", waveform},
        {"shorter than a header", {' ', 'B', 'G'}},
    };
    for (const Case& c : cases) {
        uint32 size = uint32(c.block.size());
        // The block is a malloc copy because CompactImageRecord may exchange it and change size
        // through its parameters. For these cases it must return false and leave both as they
        // were.
        void* block = std::malloc(size);
        std::memcpy(block, c.block.data(), size);
        EXPECT_FALSE(CompactImageRecord(block, size)) << c.name;
        ASSERT_EQ(size, c.block.size()) << c.name;
        EXPECT_EQ(std::memcmp(block, c.block.data(), size), 0) << c.name;
        std::free(block);
    }
}

TEST_F(FolderSizeReaderTest, ClosingTabWhileAnExtractorIgnoresTheStopLeavesTheListingAlone)
{
    WriteFile(Dir("slow.wav"), "x");
    // On the heap so the test can destroy the listing at a chosen moment, while the extractor may
    // still be asleep.
    auto listing = std::make_unique<TArray<FileInfo>>();
    List(*listing);
    int row = 0;
    (*listing)[0].element = &row;
    // Static so that the hook, a lambda without captures, can count in it.
    static std::atomic<int32> updates{0};
    SetFolderSizeHooks([](void*, FileInfo*) { ++updates; }, nullptr);
    sSlowMilliseconds = 300;
    {
        FolderSizeReader reader(100000);
        FolderSizeJob job{&reader, &(*listing)[0], fFolder, fCache.get(), false, false, true};
        ASSERT_TRUE(reader.AddJob(job));
        WaitUntil([&reader] { return reader.IsBusy(); }, 10000);
        // The extractor sleeps for 300 milliseconds regardless of the stop. The reader is
        // destroyed at the end of this block, so the job may outlive it.
        reader.Stop();
    }
    listing.reset();
    // The extractor ends after the tab's listing is gone; nothing may touch it. The job
    // gives its reference on the folder cache back last.
    WaitForLog(1);
    // A count of 1 leaves the fixture's own reference, so the job has let go and can make no late
    // update. The space after the 1 keeps 10 and above from matching.
    WaitUntil([this] { return fCache->DumpOpenCaches().Contains("refcnt=1 "); }, 10000);
    EXPECT_TRUE(fCache->DumpOpenCaches().Contains("refcnt=1 "));
    EXPECT_EQ(updates.load(), 0);
    SetFolderSizeHooks(nullptr, nullptr);
}

// Checks no values. It makes the window thread, the listing and the size reader work on the same
// entries at once, so a crash or a data race can show.
TEST_F(FolderSizeReaderTest, ListingWorkerAndSizeReaderRunTogether)
{
    for (int32 i = 0; i < 8; ++i) {
        mkdir(Dir("f" + std::to_string(i)).c_str(), 0755);
        WriteFile(Dir("f" + std::to_string(i) + "/x.bin"), std::string(size_t(i + 1), 'x'));
        WriteFile(Dir(std::to_string(i) + ".wav"), "x");
    }
    TArray<FileInfo> listing;
    // Declared after the listing and therefore destroyed first, as its jobs point at the entries.
    FolderSizeReader reader;
    std::atomic<bool> done{false};
    std::mutex listingLock; // the window's lock: the listing changes only under it
    std::thread window([&] {
        while (!done.load()) {
            // Keeps the window from walking the listing while it is rebuilt. The size reader knows
            // nothing of this lock, so sizes may change during the sum; both sides read them
            // through LoadEntrySizes.
            std::lock_guard<std::mutex> locker(listingLock);
            uint64 total = 0;
            for (const FileInfo& entry : listing)
                total += LoadEntrySizes(entry).size;
            (void)total;
        }
    });
    SetFolderSizeHooks([](void*, FileInfo*) {}, [](void*, FileInfo* entry) { LoadEntrySizes(*entry); });
    for (int32 pass = 0; pass < 5; ++pass) {
        // Taken anew for each pass, which gives the window thread a chance to get in between.
        std::lock_guard<std::mutex> locker(listingLock);
        fCache->ListTabEntries(&reader, fFolder, listing, true, true);
    }
    WaitUntil([&reader] { return !reader.IsBusy() && WaitForLog(0).size() >= 8; }, 10000);
    // Must come before the join, since the window loop ends on nothing else.
    done = true;
    window.join();
    reader.Stop();
    SetFolderSizeHooks(nullptr, nullptr);
}

} // namespace
