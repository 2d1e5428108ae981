// Extractor records in the content cache: stamps, lookups by kind and mask, and the
// 'ExSe' settings files that keep the user's masks and option values.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include "core/PBuffer.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/ExtractorSettingsFile.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Fills the metadata callback of a record. It returns -1 and leaves its output arguments
// untouched, so a test that ran it would get no values.
int32 noMetadata(const char*, MetadataValue**, int32*)
{
    return -1;
}

int32 noContent(const char*, void**, uint32*, const std::atomic<uint8>*)
{
    return -1;
}

// Fresh records per test: the content cache changes masks and option values in place.
struct Records {
    // Each option has an id and a starting revision, equal here, so the revisions add up to 3 + 5
    // = 8 before any change. The entry with a null descriptor ends the list.
    ExtractorOption options[3] = {
        {"VALUEEDIT;Points;1;100;1;1;%d;", nullptr, 3, 3, kOptionInteger, {.integer = 64}},
        {"CHECKBOX;Peaks;0;1", nullptr, 5, 5, kOptionInteger, {.integer = 1}},
        {nullptr, nullptr, 0, 0, 0, {.integer = 0}},
    };
    // The empty fourth record ends the array. The first record points at the options of this same
    // object, so a copied Records would still share the options of its source.
    PlimoExtractorInfo records[4] = {
        {"Fake: Content", nullptr, nullptr, nullptr, "*.wav;*.aif", kContentExtractor, 0x00020000,
            {.content = noContent}, options},
        {"Fake Metadata", nullptr, nullptr, "Duration: {Duration}", "*.wav", kMetadataExtractor, 0x00010203,
            {.metadata = noMetadata}, nullptr},
        {"Fake Writer", nullptr, nullptr, nullptr, "*.mp3", kMetadataWriter, 0x00010000, {}, nullptr},
        {},
    };
};

class ExtractorSettingsTest : public testing::Test {
protected:
    void SetUp() override { SetDataRoot(fTemp.Path().c_str()); }
    // TearDown runs before the members of the fixture are destroyed, so the data root is reset
    // while the temporary folder still exists.
    void TearDown() override { SetDataRoot(nullptr); }

    // The vector holds one pointer, to the start of the array; the cache finds the records after
    // it by itself. Lookups return pointers into the array, so the caller declares its Records
    // before the cache, which then goes first.
    std::unique_ptr<ContentCache> NewCache(Records& records)
    {
        return std::make_unique<ContentCache>((fTemp / "cache").c_str(), true,
            std::vector<PlimoExtractorInfo*>{records.records});
    }
    std::string SettingsPath(const char* fileName) const { return fTemp / (std::string("Plimo/Settings/") + fileName); }

    testing_support::TempFolder fTemp;
};

TEST_F(ExtractorSettingsTest, StampIsTheMajorVersionAndTheOptionRevisions)
{
    Records records;
    // The upper half of 0x00020000 stays and the revisions 3 + 5 go into the lower half.
    EXPECT_EQ(ContentCache::ExtractorStamp(&records.records[0]), 0x00020008u);
    // The minor part 0x0203 is dropped, and without options nothing is added to the lower half.
    EXPECT_EQ(ContentCache::ExtractorStamp(&records.records[1]), 0x00010000u);
    EXPECT_EQ(ContentCache::ExtractorStamp(nullptr), 0u);
    ChangeExtractorOption(records.options[0], int64(32));
    // The change raised one revision from 3 to 4, so the sum is 4 + 5 = 9.
    EXPECT_EQ(ContentCache::ExtractorStamp(&records.records[0]), 0x00020009u);
}

TEST_F(ExtractorSettingsTest, LookupsGoByKindAndMask)
{
    Records records;
    auto cache = NewCache(records);
    EXPECT_EQ(cache->CountExtractors(), 3);
    EXPECT_EQ(cache->FindExtractor("kick.WAV", false), &records.records[0]);
    EXPECT_EQ(cache->FindExtractor("kick.wav", true), &records.records[1]);
    // The mask *.aif belongs to the content extractor alone, so asking for metadata finds nothing.
    EXPECT_EQ(cache->FindExtractor("pad.aif", true), nullptr);
    EXPECT_EQ(cache->FindExtractor("notes.txt", false), nullptr);
    FolderCache folder("/music", cache.get());
    FileCache* mp3 = folder.AddFileCache("song.mp3");
    EXPECT_EQ(cache->FindMetadataWriter(*mp3), &records.records[2]);
    EXPECT_EQ(cache->ExtractorVersion(*folder.AddFileCache("a.wav"), false), 0x00020008u);
    // The only record that matches an mp3 is the writer, and a writer does not count as an
    // extractor.
    EXPECT_EQ(cache->ExtractorVersion(*mp3, true), 0u);
    EXPECT_EQ(cache->TypeText("a.wav", 0), "Duration: {Duration}");
    EXPECT_EQ(cache->TypeText("a.txt", 0), "");
    EXPECT_EQ(cache->TypeText("Drums", kFileFolder), "{Folders} folders, {Files} files");
}

TEST_F(ExtractorSettingsTest, MasksAndOptionsComeBackAtTheNextStart)
{
    {
        // Nothing here asks for a save: the files are looked for once this scope has ended, where
        // the cache is destroyed before the records it points to.
        Records records;
        auto cache = NewCache(records);
        records.records[0].fileMasks = "*.flac";
        ChangeExtractorOption(records.options[0], int64(128));
        ChangeExtractorOption(records.options[1], int64(0));
    }
    // The ':' of the name cannot stand in a file name.
    ASSERT_TRUE(PathExists(SettingsPath("Fake_ Content.settings")));
    EXPECT_TRUE(PathExists(SettingsPath("Fake Metadata.settings")));
    // The four letters are followed by the version as a little-endian 16-bit number. The explicit
    // length keeps the zero byte in the expected string.
    EXPECT_EQ(ReadFile(SettingsPath("Fake_ Content.settings")).substr(0, 6), std::string("ExSe\1\0", 6));

    Records records;
    auto cache = NewCache(records);
    EXPECT_STREQ(records.records[0].fileMasks, "*.flac");
    EXPECT_EQ(ExtractorOptionInteger(records.options[0]), 128);
    // Loading a value that differs from the default counts as one change, 3 to 4 and 5 to 6. The
    // stamp therefore ends in 4 + 6 = 0x0A and differs from that of the untouched options.
    EXPECT_EQ(records.options[0].revision, 4);
    EXPECT_EQ(ExtractorOptionInteger(records.options[1]), 0);
    EXPECT_EQ(records.options[1].revision, 6);
    EXPECT_EQ(ContentCache::ExtractorStamp(&records.records[0]), 0x0002000Au);
    EXPECT_STREQ(records.records[1].fileMasks, "*.wav");
}

TEST_F(ExtractorSettingsTest, FilesThatDoNotFitChangeOnlyWhatTheyMay)
{
    Records written;
    ChangeExtractorOption(written.options[0], int64(7));
    ChangeExtractorOption(written.options[1], int64(9));
    PBuffer buffer;
    WriteExtractorSettings(written.records[0], buffer);
    const std::string file(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
    std::string version2 = file;
    version2[4] = 2;

    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        int64 first;
        int64 second;
    };
    // The last case loses the upper four bytes of the little-endian value 9. They were zero
    // anyway, so 9 still comes out; a value above 32 bits would not survive the cut.
    const Case cases[] = {
        {"whole", file, true, 7, 9},
        {"version 2", version2, false, 64, 1},
        {"foreign", "RIFF....", false, 64, 1},
        {"masks without end", file.substr(0, 9), false, 64, 1},
        // The second option's value is cut: it reads as zero past the end.
        {"cut in the second option", file.substr(0, file.size() - 4), true, 7, 9},
    };
    for (const Case& c : cases) {
        // Fresh records for each case, so a refused file can be seen to leave the defaults 64 and
        // 1.
        Records records;
        PString masks;
        const bool read = ReadExtractorSettings(records.records[0],
            reinterpret_cast<const uint8*>(c.bytes.data()), int64(c.bytes.size()), masks);
        EXPECT_EQ(read, c.read) << c.name;
        EXPECT_EQ(ExtractorOptionInteger(records.options[0]), c.first) << c.name;
        EXPECT_EQ(ExtractorOptionInteger(records.options[1]), c.second) << c.name;
        if (read) {
            EXPECT_EQ(masks, "*.wav;*.aif") << c.name;
        }
    }

    // A record whose option 5 was removed takes option 3 and skips the entry of 5.
    Records removed;
    // Copying the end entry over option 5 makes the list stop after option 3.
    removed.options[1] = removed.options[2];
    PString masks;
    ASSERT_TRUE(ReadExtractorSettings(removed.records[0], reinterpret_cast<const uint8*>(file.data()),
        int64(file.size()), masks));
    EXPECT_EQ(ExtractorOptionInteger(removed.options[0]), 7);
    EXPECT_EQ(removed.options[0].revision, 4);
    // The end entry is still intact, so the value stored for option 5 was not put into the next
    // free place.
    EXPECT_EQ(removed.options[1].descriptor, nullptr);

    // Version 2 on disk changes nothing at start.
    mkdir((fTemp / "Plimo").c_str(), 0755);
    mkdir((fTemp / "Plimo/Settings").c_str(), 0755);
    WriteFile(SettingsPath("Fake_ Content.settings"), version2);
    Records records;
    auto cache = NewCache(records);
    EXPECT_EQ(ExtractorOptionInteger(records.options[0]), 64);
    EXPECT_EQ(records.options[0].revision, 3);
}

} // namespace
