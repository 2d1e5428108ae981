// Values an older build cached: a folder cache record whose file is stamped with the version
// an extractor had before its values were mended, holding a wrong value, is extracted again
// when the next listing of its folder shows it and then holds what the extractor gives now. A record of
// an extractor whose values never changed keeps what it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "extract/ExtractorModules.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "files/PlimoExtractorInfo.h"
#include "files/TagTypes.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

using testing_support::RunCommand;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

constexpr uint32 kFirstVersion = 0x00010000;
constexpr char kOldContent[] = "old!";

enum class Stamp { Metadata, Content };

struct OlderRecordCase {
    const char* file;
    // The stamp written as the first version, and the value made wrong beside it: a tag
    // of the metadata, or the content block.
    Stamp stamp;
    const char* tag;
    bool extractedAgain;
};

// One row per record whose values changed since the first version, each on a file of its
// own (a file is extracted again whole when either of its stamps is old), and a video
// whose values did not change.
const OlderRecordCase kCases[] = {
    {"vbr.mp3", Stamp::Metadata, "Bit Rate", true},
    {"float.aifc", Stamp::Content, "Content", true},
    {"photo.jpg", Stamp::Metadata, "Width", true},
    {"turned.jpg", Stamp::Content, "Content", true},
    {"inches.svg", Stamp::Metadata, "Width", true},
    {"wide.txt", Stamp::Metadata, "Words", true},
    {"latin1.txt", Stamp::Content, "Content", true},
    {"clip.mp4", Stamp::Metadata, "Width", false},
};

void run(const std::vector<std::string>& arguments)
{
    int status = -1;
    const std::string output = RunCommand(arguments, &status);
    ASSERT_EQ(status, 0) << arguments[0] << ": " << output;
}

// Each file made by the tools that make such files.
void makeFiles(const std::string& folder, const TempFolder& scratch)
{
    const std::string wav = scratch / "tone.wav";
    audio_fixtures::SoxTones(wav, 44100, 2, 2.0, {"-b", "16"});
    run({"lame", "--quiet", "-V", "2", wav, folder + "/vbr.mp3"});
    audio_fixtures::Ffmpeg({"-i", wav, "-c:a", "pcm_f32be", "-f", "aiff", folder + "/float.aifc"});
    run({"convert", "-size", "64x32", "gradient:red-blue", folder + "/photo.jpg"});
    run({"convert", "-size", "64x32", "gradient:red-blue", folder + "/turned.jpg"});
    run({"exiftool", "-q", "-overwrite_original", "-n", "-Orientation=6", folder + "/turned.jpg"});
    WriteFile(folder + "/inches.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2in\" height=\"1in\">"
                                      "<rect width=\"5\" height=\"5\"/></svg>");
    WriteFile(scratch / "wide.txt", "one two three\nfour five\n");
    run({"iconv", "-f", "UTF-8", "-t", "UTF-16", scratch / "wide.txt", "-o", folder + "/wide.txt"});
    WriteFile(folder + "/latin1.txt", "caf\xe9 cr\xe8me br\xfbl\xe9" "e\n");
    run({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "color=c=red:size=64x48:rate=25:duration=1",
        "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", folder + "/clip.mp4"});
}

std::vector<PlimoExtractorInfo*> allModules()
{
    return {GetAudioExtractorInfo(), GetImageExtractorInfo(), GetMIDIExtractorInfo(), GetSVGExtractorInfo(),
        GetTextExtractorInfo(), GetVideoExtractorInfo()};
}

// The version before every raise: the first one, with the record's option revisions.
uint32 firstStamp(const PlimoExtractorInfo* extractor)
{
    return kFirstVersion | (ContentCache::ExtractorStamp(extractor) & 0xFFFFu);
}

class OlderCacheRecordsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataRoot(fTemp.Path().c_str());
        ASSERT_TRUE(std::filesystem::create_directory(Folder()));
        makeFiles(Folder(), fScratch);
    }
    void TearDown() override { SetDataRoot(nullptr); }

    std::string Folder() const { return fTemp / "library"; }
    std::string CacheFolder() const { return fTemp / "cache"; }

    // One listing of the folder by a content cache of its own, as a tab lists it when the
    // program starts and its rows ask for what they show: every stale file extracted; then
    // the record stored.
    void ListOnce(const std::function<void(ContentCache&, FolderCache&)>& look)
    {
        ContentCache cache(CacheFolder().c_str(), true, allModules());
        FolderCache* folder = cache.AcquireFolderCache(Folder().c_str());
        TArray<FileInfo> listing;
        FolderSizeReader reader;
        cache.ListTabEntries(&reader, folder, listing, false, true);
        for (FileInfo& entry : listing)
            RequestEntryTags(reader, entry, true, true, false);
        StartFolderSizeReader(reader);
        EXPECT_TRUE(WaitUntil([&] { return reader.IsIdle(); }, 120000)) << "the extraction never ended";
        reader.Stop();
        look(cache, *folder);
        folder->MarkDirty();
        cache.ReleaseFolderCache(folder);
    }

    TempFolder fTemp;
    TempFolder fScratch;
};

FileCache::FileTagInfo* tagOf(FolderCache& folder, const char* file, const char* tag)
{
    FileCache* cached = folder.FindFileCache(file);
    return cached != nullptr ? cached->FindTag(tag) : nullptr;
}

// A block by its length and an FNV-1a hash of its bytes, short enough to print.
std::string blobText(const uint8* bytes, size_t length)
{
    uint64 hash = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < length; i++)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return std::to_string(length) + " bytes #" + std::to_string(hash);
}

std::string valueText(const FileCache::FileTagInfo* tag)
{
    if (tag == nullptr)
        return "(none)";
    if (tag->ValueType() == kTagInteger)
        return std::to_string(tag->value.integer);
    if (tag->ValueType() == kTagBlob)
        return blobText(tag->BlobData(), size_t(tag->BlobLength()));
    return "(other)";
}

TEST_F(OlderCacheRecordsTest, AWrongValueOfAnOlderVersionComesBackRightAfterOneListing)
{
    std::map<std::string, std::string> right;
    ListOnce([&](ContentCache&, FolderCache& folder) {
        PMutexLocker locker(FileCache::TagMutex());
        for (const OlderRecordCase& c : kCases) {
            const FileCache::FileTagInfo* tag = tagOf(folder, c.file, c.tag);
            ASSERT_NE(tag, nullptr) << c.file << " has no " << c.tag;
            right[std::string(c.file) + c.tag] = valueText(tag);
        }
    });

    // The record as the older build left it: the stamp of the first version and a wrong value.
    ListOnce([&](ContentCache& cache, FolderCache& folder) {
        for (const OlderRecordCase& c : kCases) {
            FileCache* file = folder.FindFileCache(c.file);
            ASSERT_NE(file, nullptr) << c.file;
            const bool metadata = c.stamp == Stamp::Metadata;
            file->SetIntegerTag(metadata ? "_Vm" : "_Vc", 0xC802,
                int64(firstStamp(cache.FindExtractor(c.file, metadata))));
            PMutexLocker locker(FileCache::TagMutex());
            const FileCache::FileTagInfo* tag = file->FindTag(c.tag);
            ASSERT_NE(tag, nullptr);
            if (tag->ValueType() == kTagBlob)
                file->SetBlobTag(c.tag, tag->type, kOldContent, int32(std::strlen(kOldContent)));
            else
                file->SetIntegerTag(c.tag, tag->type, 1);
        }
    });

    ListOnce([&](ContentCache&, FolderCache& folder) {
        PMutexLocker locker(FileCache::TagMutex());
        for (const OlderRecordCase& c : kCases) {
            SCOPED_TRACE(std::string(c.file) + " " + c.tag);
            const std::string value = valueText(tagOf(folder, c.file, c.tag));
            if (c.extractedAgain) {
                EXPECT_EQ(value, right[std::string(c.file) + c.tag]);
            } else {
                const std::string old = blobText(reinterpret_cast<const uint8*>(kOldContent), std::strlen(kOldContent));
                EXPECT_EQ(value, std::string(c.tag) == "Content" ? old : "1");
            }
        }
    });
}

} // namespace
