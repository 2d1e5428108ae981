// The 'FOLD' record of a folder cache: its settings and one 'TAGS' record per file.
#include "files/FolderCache.h"

#include "core/PBlockAllocator.h"
#include "core/PBuffer.h"
#include "files/ContentTagMemory.h"

namespace {

constexpr uint32 kFoldTag = 0x444C4F46; // "FOLD" in reading order
constexpr uint32 kFsetTag = 0x74657346; // "Fset"
constexpr uint32 kFoldVersion = 1;
constexpr int32 kEmptyTagsRecordSize = 8;
// A hostile file count must not size the first block of the tag pool.
constexpr uint32 kLargestFirstTagBlock = 1 << 24;

uint32 peekUInt32(const PBuffer& buffer, int32 at)
{
    uint32 value = 0;
    for (int32 i = 3; i >= 0; --i)
        value = value << 8 | buffer.ByteAt(at + i);
    return value;
}

} // namespace

// A content value read from a record counts against the bound like an extracted one: a
// record of more (one an earlier build stored) is stored again within it.
void FolderCache::holdReadContent(FileCache& file)
{
    const FileCache::FileTagInfo* content = file.FindTag("Content");
    if (content != nullptr && content->ValueType() == kTagBlob)
        ContentMemory().Hold(file, int64(content->BlobLength()) + 4);
}

status_t FolderCache::Read(std::unique_ptr<PBuffer> record)
{
    if (record == nullptr)
        return P_ERROR;
    PMutexLocker locker(FileCache::TagMutex());
    PBuffer& buffer = *record;
    fLoadedRecords.push_back(std::move(record));
    // Whatever stops the read below leaves the record damaged; what was read stays.
    fRecordDamaged = true;
    if (buffer.Size() < 8)
        return P_ERROR;
    buffer.SetPosition(0);
    uint32 tag = 0;
    uint32 version = 0;
    buffer.ReadUInt32(tag).ReadUInt32(version);
    if (tag != kFoldTag || version != kFoldVersion)
        return P_ERROR;

    if (buffer.Remaining() >= 4 && peekUInt32(buffer, buffer.Position()) == kFsetTag) {
        FolderSettings stored(settings);
        if (stored.Read(buffer) != P_OK)
            return P_ERROR;
        settings.Assign(stored);
    }
    settingsChosen = true;

    int32 count = 0;
    buffer.ReadInt32(count);
    if (count < 0)
        return P_ERROR;
    // Tags already handed out stay where they are: a pool is only made, never replaced.
    if (fTagPool == nullptr) {
        // Each file takes at least an empty record: a larger count is not believed.
        const int32 possible = buffer.Remaining() / kEmptyTagsRecordSize;
        const uint64 firstBlock = uint64(count < possible ? count : possible) * 320;
        fTagPool = std::make_unique<PBlockAllocator>(
            uint32(firstBlock < kLargestFirstTagBlock ? firstBlock : kLargestFirstTagBlock), 32000);
    }

    for (int32 i = 0; i < count; ++i) {
        auto* file = new FileCache(this, "");
        const int32 at = buffer.Position();
        const int32 consumed = file->Read(buffer.Data() + at, buffer.Size() - at);
        if (consumed < 0) {
            delete file;
            fNameIndexValid = false;
            fNameIndex.clear();
            return P_ERROR;
        }
        buffer.SetPosition(consumed < buffer.Size() - at ? at + consumed : buffer.Size());
        if (file->CountTags() > 0) {
            file->changed = false;
            fFiles.Add(file);
            holdReadContent(*file);
        } else {
            delete file;
        }
    }
    fNameIndexValid = false;
    fNameIndex.clear();
    fRecordDamaged = false;
    return P_OK;
}

void FolderCache::Write(PBuffer& buffer) const
{
    PMutexLocker locker(FileCache::TagMutex());
    buffer.AddUInt32(kFoldTag).AddUInt32(kFoldVersion);
    settings.Write(buffer);
    buffer.AddInt32(fFiles.Count());
    for (const FileCache* file : fFiles)
        file->Write(buffer);
}

int32 FolderCache::FlattenedSize() const
{
    PMutexLocker locker(FileCache::TagMutex());
    int32 size = 12 + settings.FlattenedSize();
    for (const FileCache* file : fFiles)
        size += file->FlattenedSize();
    return size;
}
