// The 'TAGS' record of one file. A short text is a length byte (the text's length plus
// one, or 0 when that does not fit a byte) followed by the text and its zero.
#include "files/FileCache.h"

#include <cstring>

#include "core/PBlockAllocator.h"
#include "core/PBuffer.h"

namespace {

constexpr uint32 kTagsTag = 0x53474154; // "TAGS" in reading order
constexpr int32 kMaxTagCount = 32767;

// Reads a short text at p, lending it out; null when it or its zero lies past end.
const char* takeShortText(const uint8*& p, const uint8* end)
{
    if (p >= end)
        return nullptr;
    const uint32 length = *p++;
    const char* text = reinterpret_cast<const char*>(p);
    if (length == 0) {
        const auto* zero = static_cast<const uint8*>(std::memchr(p, 0, size_t(end - p)));
        if (zero == nullptr)
            return nullptr;
        p = zero + 1;
        return text;
    }
    if (uint32(end - p) < length || p[length - 1] != 0)
        return nullptr;
    p += length;
    return text;
}

template <typename T>
bool takeValue(const uint8*& p, const uint8* end, T& value)
{
    if (size_t(end - p) < sizeof(T))
        return false;
    std::memcpy(&value, p, sizeof(T));
    p += sizeof(T);
    return true;
}

void addShortText(PBuffer& buffer, const char* text)
{
    const size_t length = std::strlen(text);
    buffer.AddUInt8(length + 1 <= 255 ? uint8(length + 1) : uint8(0));
    buffer.AddCString(text);
}

} // namespace

int32 FileCache::Read(const uint8* record, int32 available)
{
    PMutexLocker locker(TagMutex());
    contentGone();
    for (FileTagInfo* tag : fTags)
        retire(tag);
    fTags.clear();
    if (record == nullptr || available < 8)
        return -1;
    uint32 tag = 0;
    int32 length = 0;
    std::memcpy(&tag, record, 4);
    std::memcpy(&length, record + 4, 4);
    if (tag != kTagsTag || length < 0 || length > available - 8)
        return -1;
    if (length == 0)
        return 8;

    const uint8* p = record + 8;
    const uint8* end = p + length;
    const char* name = takeShortText(p, end);
    int16 count = 0;
    if (name == nullptr || !takeValue(p, end, size) || !takeValue(p, end, modified) || !takeValue(p, end, count)
        || count < 0)
        return -1;
    fName.SetTo(name);
    if (ReadTags(p, end, count) != P_OK)
        return -1;
    return length + 8;
}

status_t FileCache::ReadTags(const uint8* first, const uint8* end, int32 count)
{
    PMutexLocker locker(TagMutex());
    // The count comes from the record: room for more than the bytes can hold is not made.
    if (count > 0 && count <= int32(end - first))
        fTags.reserve(fTags.size() + size_t(count));
    const uint8* p = first;
    for (int32 i = 0; i < count; ++i) {
        const char* name = takeShortText(p, end);
        uint16 type = 0;
        if (name == nullptr || !takeValue(p, end, type))
            return P_ERROR;
        FileTagInfo::Value value;
        value.integer = 0;
        switch (type & kTagValueTypeMask) {
        case kTagText:
            value.text = takeShortText(p, end);
            if (value.text == nullptr)
                return P_ERROR;
            break;
        case kTagBlob: {
            int32 blobLength = 0;
            const uint8* blob = p;
            if (!takeValue(p, end, blobLength) || blobLength < 0 || blobLength > end - p)
                return P_ERROR;
            p += blobLength;
            value.blob = blob;
            break;
        }
        default:
            if (!takeValue(p, end, value.integer))
                return P_ERROR;
            break;
        }
        auto* tag = static_cast<FileTagInfo*>(tagPool().Allocate(sizeof(FileTagInfo)));
        if (tag == nullptr)
            return P_ERROR;
        tag->owner = this;
        tag->name = name;
        tag->value = value;
        tag->type = uint16(type & ~kTagOwnershipMask);
        fTags.push_back(tag);
    }
    return P_OK;
}

bool FileCache::storesTag(const FileTagInfo* tag) const
{
    return fEvictedContent == nullptr || std::strcmp(tag->name, "_Vc") != 0;
}

int32 FileCache::countStoredTags() const
{
    int32 count = 0;
    forStoredTags([&count](const FileTagInfo*) { ++count; });
    return count;
}

template <typename Visit>
void FileCache::forStoredTags(Visit visit) const
{
    int32 visited = 0;
    for (const FileTagInfo* tag : fTags) {
        if (visited == kMaxTagCount)
            break;
        if (storesTag(tag)) {
            ++visited;
            visit(tag);
        }
    }
}

void FileCache::Write(PBuffer& buffer) const
{
    PMutexLocker locker(TagMutex());
    buffer.AddUInt32(kTagsTag);
    const int32 lengthAt = buffer.Position();
    buffer.AddInt32(0);
    const int32 count = countStoredTags();
    if (count == 0)
        return;
    const int32 start = buffer.Position();
    addShortText(buffer, fName.String());
    buffer.AddInt64(size).AddUInt32(modified).AddInt16(int16(count));
    forStoredTags([&buffer](const FileTagInfo* tag) {
        addShortText(buffer, tag->name);
        buffer.AddUInt16(tag->type);
        switch (tag->ValueType()) {
        case kTagText:
            addShortText(buffer, tag->value.text != nullptr ? tag->value.text : "");
            break;
        case kTagBlob: {
            const int32 length = tag->BlobLength();
            buffer.AddInt32(length);
            buffer.AddData(tag->BlobData(), length);
            break;
        }
        default:
            buffer.AddInt64(tag->value.integer);
            break;
        }
    });
    const int32 end = buffer.Position();
    buffer.SetPosition(lengthAt);
    buffer.AddInt32(end - start);
    buffer.SetPosition(end);
}

int32 FileCache::FlattenedSize() const
{
    PMutexLocker locker(TagMutex());
    if (countStoredTags() == 0)
        return 8;
    int32 total = 24 + fName.Length();
    forStoredTags([&total](const FileTagInfo* tag) {
        total += int32(std::strlen(tag->name));
        switch (tag->ValueType()) {
        case kTagText:
            total += 6 + int32(std::strlen(tag->value.text != nullptr ? tag->value.text : ""));
            break;
        case kTagBlob:
            total += 8 + tag->BlobLength();
            break;
        default:
            total += 12;
            break;
        }
    });
    return total;
}
