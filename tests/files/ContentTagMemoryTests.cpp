// The bound on the "Content" values a folder cache keeps: its numbers, the least recently
// used value evicted first, what an evicted file keeps, and the record stored after
// evictions, which finds the evicted files' content still to be extracted.
#include "files/ContentTagMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "files/FolderCache.h"
#include "files/PackedTime.h"
#include "tests/files/FakeContentCache.h"

namespace {

constexpr uint16 kContentFlags = 0xB804;
constexpr uint16 kStampFlags = 0xC802;
constexpr uint32 kContentStamp = 0x00030000;
constexpr uint32 kMetadataStamp = 0x00020000;
// A value of this many bytes counts a whole MiB with its 32-bit length.
constexpr int32 kMebibyteRecord = (1 << 20) - 4;

std::string nameOf(int32 index)
{
    return "track" + std::to_string(index) + ".mid";
}

// A record of the length: the kind 'MIDI', then bytes that tell the files apart.
std::vector<uint8> recordOf(int32 length, int32 seed)
{
    std::vector<uint8> record(static_cast<size_t>(length), static_cast<uint8>(seed));
    const char kind[4] = {'I', 'D', 'I', 'M'};
    std::memcpy(record.data(), kind, std::min<size_t>(4, record.size()));
    return record;
}

// An extracted file as the extraction jobs leave it: stamps, then its content.
FileCache* addExtracted(FolderCache& folder, int32 index, int32 length)
{
    FileCache* file = folder.AddFileCache(nameOf(index).c_str());
    file->size = 1000 + index;
    file->modified = PackedTimeFromFields(2024, 5, 6, 7, 8, 9);
    file->SetIntegerTag("_Vm", kStampFlags, kMetadataStamp);
    file->SetIntegerTag("Tempo", 0x8802, 120);
    file->SetIntegerTag("_Vc", kStampFlags, kContentStamp);
    const std::vector<uint8> record = recordOf(length, index);
    file->SetBlobTag("Content", kContentFlags, record.data(), length);
    return file;
}

bool holdsContent(const FileCache& file)
{
    return file.FindTag("Content") != nullptr;
}

std::unique_ptr<PBuffer> storedRecord(const FolderCache& folder)
{
    auto buffer = std::make_unique<PBuffer>();
    buffer->Reserve(folder.FlattenedSize(), 0);
    folder.Write(*buffer);
    EXPECT_EQ(buffer->Position(), folder.FlattenedSize());
    auto exact = std::make_unique<PBuffer>();
    exact->Reserve(buffer->Position(), 0);
    std::memcpy(exact->Data(), buffer->Data(), size_t(buffer->Position()));
    return exact;
}

TEST(ContentTagMemory, TheBoundsOfAFolderCache)
{
    EXPECT_EQ(ContentTagMemory::kMaxEntries, 16384);
    EXPECT_EQ(ContentTagMemory::kMaxBytes, 48 << 20);
    FolderCache folder("/music", nullptr);
    EXPECT_EQ(folder.ContentMemory().MaxEntries(), ContentTagMemory::kMaxEntries);
    EXPECT_EQ(folder.ContentMemory().MaxBytes(), ContentTagMemory::kMaxBytes);
}

// Values of a whole MiB each: the 49th evicts the oldest, and a value used since it was set
// outlives those set after it.
TEST(ContentTagMemory, BytesPastTheBoundEvictTheLeastRecentlyUsed)
{
    FolderCache folder("/music", nullptr);
    std::vector<FileCache*> files;
    for (int32 i = 0; i < 48; i++)
        files.push_back(addExtracted(folder, i, kMebibyteRecord));
    const ContentTagMemory& memory = *folder.ContentMemoryIfMade();
    EXPECT_EQ(memory.Count(), 48);
    EXPECT_EQ(memory.Bytes(), int64(48) << 20);
    for (const FileCache* file : files)
        EXPECT_TRUE(holdsContent(*file));

    files[0]->NoteContentUsed();
    files.push_back(addExtracted(folder, 48, kMebibyteRecord));
    EXPECT_EQ(memory.Count(), 48);
    EXPECT_EQ(memory.Bytes(), int64(48) << 20);
    EXPECT_TRUE(holdsContent(*files[0]));
    EXPECT_FALSE(holdsContent(*files[1]));
    EXPECT_TRUE(files[1]->ContentEvicted());
    EXPECT_TRUE(holdsContent(*files[48]));

    // One value larger than the bound stays alone.
    files.push_back(addExtracted(folder, 49, 60 << 20));
    EXPECT_EQ(memory.Count(), 1);
    EXPECT_TRUE(holdsContent(*files[49]));
    EXPECT_FALSE(holdsContent(*files[48]));
}

TEST(ContentTagMemory, EntriesPastTheBoundEvictTheOldest)
{
    FolderCache folder("/music", nullptr);
    const int32 count = ContentTagMemory::kMaxEntries + 10;
    for (int32 i = 0; i < count; i++)
        addExtracted(folder, i, 16);
    EXPECT_EQ(folder.ContentMemoryIfMade()->Count(), ContentTagMemory::kMaxEntries);
    for (int32 i = 0; i < count; i++)
        EXPECT_EQ(holdsContent(*folder.FileAt(i)), i >= 10) << i;
}

// An evicted file keeps the head of its record and its stamp in memory; a new value takes
// it back into the bound; removing the value another way forgets it.
TEST(ContentTagMemory, WhatAnEvictedFileKeeps)
{
    FolderCache folder("/music", nullptr);
    FileCache* file = addExtracted(folder, 7, 5000);
    file->EvictContent();
    EXPECT_FALSE(holdsContent(*file));
    EXPECT_TRUE(file->ContentEvicted());
    const std::vector<uint8> record = recordOf(5000, 7);
    EXPECT_EQ(file->EvictedContentHead(),
        std::vector<uint8>(record.begin(), record.begin() + FileCache::kContentHeadBytes));
    ASSERT_NE(file->FindTag("_Vc"), nullptr);
    EXPECT_EQ(folder.ContentMemoryIfMade()->Count(), 0);

    file->SetBlobTag("Content", kContentFlags, record.data(), 5000);
    EXPECT_FALSE(file->ContentEvicted());
    EXPECT_TRUE(file->EvictedContentHead().empty());
    EXPECT_EQ(folder.ContentMemoryIfMade()->Bytes(), 5004);

    file->RemoveTag("Content");
    EXPECT_EQ(folder.ContentMemoryIfMade()->Count(), 0);
    EXPECT_FALSE(file->ContentEvicted());
    addExtracted(folder, 8, 100)->RemoveAllExtractedTags(false, true);
    EXPECT_EQ(folder.ContentMemoryIfMade()->Count(), 0);
}

// The record stored after evictions holds only the values kept; read back (the 'FOLD'
// reader of every build), the evicted files have no content and no content stamp, so the
// listing extracts them again, while the kept ones are up to date.
TEST(ContentTagMemory, TheStoredRecordAfterEvictions)
{
    FakeContentCache owner;
    owner.metadataStamp = kMetadataStamp;
    owner.contentStamp = kContentStamp;
    FolderCache folder("/music", &owner);
    for (int32 i = 0; i < 50; i++)
        addExtracted(folder, i, kMebibyteRecord);
    EXPECT_TRUE(folder.IsDirty());

    std::unique_ptr<PBuffer> record = storedRecord(folder);
    EXPECT_LT(record->Size(), (49 << 20));
    FolderCache reread("/music", &owner);
    ASSERT_EQ(reread.Read(std::move(record)), P_OK);
    ASSERT_EQ(reread.CountFiles(), 50);
    for (int32 i = 0; i < 50; i++) {
        const FileCache* file = reread.FileAt(i);
        const bool kept = i >= 2;
        EXPECT_EQ(holdsContent(*file), kept) << i;
        EXPECT_EQ(file->FindTag("_Vc") != nullptr, kept) << i;
        ASSERT_NE(file->FindTag("Tempo"), nullptr) << i;
        bool stale = false;
        reread.FindUpToDateFileCache(nameOf(i).c_str(), 1000 + i, file->modified, &stale);
        EXPECT_EQ(stale, !kept) << i;
    }
    EXPECT_EQ(reread.ContentMemoryIfMade()->Count(), 48);
}

// A record an earlier build stored with every file's content reads whole, counts against
// the bound as it is read, and is stored again within it.
TEST(ContentTagMemory, AnUnboundedRecordIsStoredAgainWithinTheBound)
{
    PBuffer unbounded;
    unbounded.Reserve(61 << 20, 0);
    FolderCache settings("/music", nullptr);
    unbounded.AddUInt32(0x444C4F46).AddUInt32(1);
    settings.settings.Write(unbounded);
    unbounded.AddInt32(60);
    for (int32 i = 0; i < 60; i++) {
        FileCache loose(nullptr, nameOf(i).c_str());
        loose.SetIntegerTag("_Vc", kStampFlags, kContentStamp);
        const std::vector<uint8> record = recordOf(kMebibyteRecord, i);
        loose.SetBlobTag("Content", kContentFlags, record.data(), kMebibyteRecord);
        loose.Write(unbounded);
    }
    auto exact = std::make_unique<PBuffer>();
    exact->Reserve(unbounded.Position(), 0);
    std::memcpy(exact->Data(), unbounded.Data(), size_t(unbounded.Position()));

    FolderCache folder("/music", nullptr);
    ASSERT_EQ(folder.Read(std::move(exact)), P_OK);
    EXPECT_EQ(folder.CountFiles(), 60);
    EXPECT_EQ(folder.ContentMemoryIfMade()->Count(), 48);
    EXPECT_FALSE(holdsContent(*folder.FileAt(11)));
    EXPECT_TRUE(holdsContent(*folder.FileAt(12)));
    EXPECT_TRUE(folder.IsDirty());
    EXPECT_LT(storedRecord(folder)->Size(), (49 << 20));
}

} // namespace
