// The values a user gives a file's tags: written into the file by a metadata writer when
// the content cache has one for it, then into the tag.
#include "files/FileCache.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/Saturate.h"
#include "files/FolderCache.h"
#include "files/FolderCacheOwner.h"
#include "files/MetadataValue.h"

namespace {

// 0 and -4 are the writers' answers for a value stored.
bool writerSucceeded(status_t answer)
{
    return answer == 0 || answer == -4;
}

// Asks the folder's content cache to write the value into the file; true when the tag
// may take it (no writer, or the writer stored it).
bool writeThroughOwner(const FileCache& file, const MetadataValue& value, bool* writerFound)
{
    bool found = false;
    status_t answer = P_OK;
    FolderCache* folder = file.Folder();
    FolderCacheOwner* owner = folder != nullptr ? folder->GetContentCache() : nullptr;
    if (owner != nullptr) {
        const PString path = file.GetFullPath(nullptr);
        answer = owner->WriteMetadata(file, path.String(), value, found);
    }
    if (writerFound != nullptr)
        *writerFound = found;
    return !found || writerSucceeded(answer);
}

// The tag's name when it holds a value of one of the two types, else false.
bool nameIfHolds(const FileCache::FileTagInfo* tag, uint16 first, uint16 second, PString& name)
{
    if (tag == nullptr)
        return false;
    PMutexLocker locker(FileCache::TagMutex());
    if (tag->ValueType() != first && tag->ValueType() != second)
        return false;
    name.SetTo(tag->name);
    return true;
}

} // namespace

// A number into a number tag, kept in the tag's own value type.
template <typename Number>
status_t FileCache::writeNumber(FileTagInfo* tag, Number value, bool* writerFound)
{
    if (writerFound != nullptr)
        *writerFound = false;
    PString name;
    if (!nameIfHolds(tag, kTagInteger, kTagDouble, name))
        return P_ERROR;
    const MetadataValue metadata(name.String(), value);
    if (!writeThroughOwner(*this, metadata, writerFound))
        return P_ERROR;
    PMutexLocker locker(TagMutex());
    if (tag->ValueType() == kTagInteger)
        tag->value.integer = std::is_same_v<Number, double> ? TruncateToInt64(double(value)) : int64(value);
    else if (tag->ValueType() == kTagDouble)
        tag->value.real = double(value);
    else
        return P_ERROR;
    tag->type &= uint16(~kTagStale);
    MarkChanged();
    return P_OK;
}

status_t FileCache::WriteIntegerTag(FileTagInfo* tag, int64 value, bool* writerFound)
{
    return writeNumber(tag, value, writerFound);
}

status_t FileCache::WriteFloatTag(FileTagInfo* tag, double value, bool* writerFound)
{
    return writeNumber(tag, value, writerFound);
}

status_t FileCache::WriteStringTag(FileTagInfo* tag, const char* text, bool* writerFound)
{
    if (writerFound != nullptr)
        *writerFound = false;
    PString name;
    if (!nameIfHolds(tag, kTagText, kTagText, name))
        return P_ERROR;
    if (text == nullptr)
        text = "";
    MetadataValue metadata(name.String(), text);
    const bool stored = writeThroughOwner(*this, metadata, writerFound);
    std::free(metadata.value.text);
    if (!stored)
        return P_ERROR;
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr)
        return P_ERROR;
    std::memcpy(copy, text, length + 1);
    PMutexLocker locker(TagMutex());
    if (tag->ValueType() != kTagText) {
        std::free(copy);
        return P_ERROR;
    }
    tag->FreeValue();
    tag->value.text = copy;
    tag->type = uint16((tag->type | kTagOwnsValue) & ~kTagStale);
    MarkChanged();
    return P_OK;
}
