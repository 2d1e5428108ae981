// FileCache: its tag list, the operations that set, find, count and remove tags, and the
// file's full path.
#include "files/FileCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/PBlockAllocator.h"
#include "files/ContentTagMemory.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/IconRepresentation.h"

namespace {

constexpr uint32 kTagSize = sizeof(FileCache::FileTagInfo);
constexpr uint32 kOwnPoolBlock = 32 * kTagSize;

bool isInternalName(const char* name)
{
    return name != nullptr && name[0] == '_';
}

bool isContent(const FileCache::FileTagInfo* tag)
{
    return std::strcmp(tag->name, "Content") == 0;
}

bool isExtracted(const FileCache::FileTagInfo* tag)
{
    return (tag->type & kTagExtracted) != 0;
}

// An extracted tag of the kinds asked for: "Content" for content, the others for metadata.
bool isExtractedOfKind(const FileCache::FileTagInfo* tag, bool metadata, bool content)
{
    if (!isExtracted(tag))
        return false;
    return isContent(tag) ? content : metadata;
}

char* copyText(const char* text)
{
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr)
        std::memcpy(copy, text, length + 1);
    return copy;
}

// The caller's flags without their value type and ownership bits.
uint16 plainFlags(uint16 flags)
{
    return uint16(flags & ~(kTagValueTypeMask | kTagOwnershipMask));
}

} // namespace

PMutex& FileCache::TagMutex()
{
    static PMutex mutex;
    return mutex;
}

FileCache::FileCache(FolderCache* folder, const char* name) : fName(name), fFolder(folder)
{
}

FileCache::~FileCache()
{
    delete iconRepresentation;
    PMutexLocker locker(TagMutex());
    contentGone();
    for (FileTagInfo* tag : fTags)
        retire(tag);
    fTags.clear();
}

void FileCache::SetName(const char* name)
{
    PMutexLocker locker(TagMutex());
    fName.SetTo(name);
    if (fFolder != nullptr)
        fFolder->InvalidateNameIndex();
}

void FileCache::retire(FileTagInfo* tag)
{
    tag->FreeName();
    tag->FreeValue();
    tag->type |= kTagStale;
}

PBlockAllocator& FileCache::tagPool()
{
    if (fFolder != nullptr)
        return fFolder->TagPool();
    if (fOwnPool == nullptr)
        fOwnPool = std::make_unique<PBlockAllocator>(kOwnPoolBlock, kOwnPoolBlock);
    return *fOwnPool;
}

FileCache::FileTagInfo* FileCache::newTag(const char* name, uint16 type)
{
    char* nameCopy = copyText(name != nullptr ? name : "");
    auto* tag = static_cast<FileTagInfo*>(tagPool().Allocate(kTagSize));
    if (tag == nullptr || nameCopy == nullptr) {
        std::free(nameCopy);
        return nullptr;
    }
    tag->owner = this;
    tag->name = nameCopy;
    tag->value.integer = 0;
    tag->type = uint16(type | kTagOwnsName);
    fTags.push_back(tag);
    return tag;
}

void FileCache::MarkChanged()
{
    changed = true;
    if (fFolder != nullptr)
        fFolder->NoteChange();
}

FileCache::FileTagInfo* FileCache::SetStringTag(const char* name, uint16 flags, const char* text)
{
    PMutexLocker locker(TagMutex());
    FileTagInfo* tag = FindTag(name);
    // An empty tag made for a column takes a text as well.
    if (tag != nullptr && tag->ValueType() != kTagText && tag->ValueType() != kTagNone)
        return nullptr;
    char* copy = text != nullptr ? copyText(text) : nullptr;
    if (text != nullptr && copy == nullptr)
        return nullptr;
    if (tag == nullptr) {
        tag = newTag(name, 0);
        if (tag == nullptr) {
            std::free(copy);
            return nullptr;
        }
    } else {
        tag->FreeValue();
    }
    tag->type = uint16(plainFlags(flags) | kTagText | (tag->type & kTagOwnsName));
    tag->type &= uint16(~kTagStale);
    if (copy != nullptr) {
        tag->value.text = copy;
        tag->type |= kTagOwnsValue;
    } else {
        tag->value.text = "";
    }
    MarkChanged();
    return tag;
}

FileCache::FileTagInfo* FileCache::setNumberTag(const char* name, uint16 flags, uint16 valueType,
    FileTagInfo::Value value)
{
    PMutexLocker locker(TagMutex());
    FileTagInfo* tag = FindTag(name);
    if (tag == nullptr)
        tag = newTag(name, 0);
    else
        tag->FreeValue();
    if (tag == nullptr)
        return nullptr;
    tag->type = uint16((plainFlags(flags) | valueType | (tag->type & kTagOwnsName)) & ~kTagStale);
    tag->value = value;
    MarkChanged();
    return tag;
}

FileCache::FileTagInfo* FileCache::SetIntegerTag(const char* name, uint16 flags, int64 value)
{
    FileTagInfo::Value number;
    number.integer = value;
    return setNumberTag(name, flags, kTagInteger, number);
}

FileCache::FileTagInfo* FileCache::SetFloatTag(const char* name, uint16 flags, double value)
{
    FileTagInfo::Value number;
    number.real = value;
    return setNumberTag(name, flags, kTagDouble, number);
}

FileCache::FileTagInfo* FileCache::SetBlobTag(const char* name, uint16 flags, const void* data, int32 length)
{
    if (data == nullptr || length <= 0)
        return nullptr;
    PMutexLocker locker(TagMutex());
    FileTagInfo* tag = FindTag(name);
    if (tag != nullptr && tag->ValueType() != kTagBlob)
        return nullptr;
    auto* blob = static_cast<uint8*>(std::malloc(size_t(length) + 4));
    if (blob == nullptr)
        return nullptr;
    std::memcpy(blob, &length, 4);
    std::memcpy(blob + 4, data, size_t(length));
    if (tag == nullptr) {
        tag = newTag(name, uint16(plainFlags(flags) | kTagBlob));
        if (tag == nullptr) {
            std::free(blob);
            return nullptr;
        }
    } else {
        tag->FreeValue();
    }
    tag->value.blob = blob;
    tag->type = uint16((tag->type | kTagOwnsValue) & ~kTagStale);
    MarkChanged();
    if (isContent(tag))
        contentHeld(tag);
    return tag;
}

FileCache::FileTagInfo* FileCache::FindTag(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    PMutexLocker locker(TagMutex());
    for (FileTagInfo* tag : fTags) {
        if (std::strcmp(tag->name, name) == 0)
            return tag;
    }
    return nullptr;
}

FileCache::FileTagInfo* FileCache::FindOrAddTag(const FileHeaders::FileHeader& header)
{
    PMutexLocker locker(TagMutex());
    FileTagInfo* tag = FindTag(header.tagName);
    if (tag == nullptr) {
        tag = newTag(header.tagName, uint16(header.tagType & ~(kTagOwnershipMask)));
        if (tag != nullptr && tag->ValueType() == kTagText)
            tag->value.text = "";
    }
    return tag;
}

bool FileCache::RemoveTag(const char* name)
{
    PMutexLocker locker(TagMutex());
    return RemoveTag(FindTag(name));
}

bool FileCache::RemoveTag(FileTagInfo* tag)
{
    if (tag == nullptr)
        return false;
    PMutexLocker locker(TagMutex());
    const auto found = std::find(fTags.begin(), fTags.end(), tag);
    if (found == fTags.end())
        return false;
    fTags.erase(found);
    if (isContent(tag))
        contentGone();
    retire(tag);
    MarkChanged();
    return true;
}

void FileCache::RemoveAllTags()
{
    PMutexLocker locker(TagMutex());
    contentGone();
    for (FileTagInfo* tag : fTags)
        retire(tag);
    fTags.clear();
    MarkChanged();
}

void FileCache::RemoveAllExtractedTags(bool metadata, bool content)
{
    PMutexLocker locker(TagMutex());
    if (content)
        contentGone();
    std::erase_if(fTags, [&](FileTagInfo* tag) {
        if (!isExtractedOfKind(tag, metadata, content))
            return false;
        retire(tag);
        return true;
    });
    MarkChanged();
}

void FileCache::ResetTags(bool all)
{
    if (all)
        RemoveAllTags();
    else
        RemoveAllExtractedTags(true, true);
}

void FileCache::MarkExtractedTagsStale(bool metadata, bool content)
{
    PMutexLocker locker(TagMutex());
    for (FileTagInfo* tag : fTags) {
        if (isExtractedOfKind(tag, metadata, content) && !isInternalName(tag->name))
            tag->type |= kTagStale;
    }
    MarkChanged();
}

int32 FileCache::CountTags() const
{
    PMutexLocker locker(TagMutex());
    return int32(fTags.size());
}

FileCache::FileTagInfo* FileCache::TagAt(int32 index) const
{
    PMutexLocker locker(TagMutex());
    return index >= 0 && size_t(index) < fTags.size() ? fTags[size_t(index)] : nullptr;
}

template <typename Predicate>
int32 FileCache::countWhere(Predicate predicate) const
{
    PMutexLocker locker(TagMutex());
    return int32(std::count_if(fTags.begin(), fTags.end(), predicate));
}

template <typename Predicate>
FileCache::FileTagInfo* FileCache::nthWhere(int32 index, Predicate predicate) const
{
    PMutexLocker locker(TagMutex());
    for (FileTagInfo* tag : fTags) {
        if (predicate(tag) && index-- == 0)
            return tag;
    }
    return nullptr;
}

namespace {

bool isShownExtracted(const FileCache::FileTagInfo* tag)
{
    return (tag->type & (kTagExtracted | kTagHidden)) == kTagExtracted;
}

bool isUserTag(const FileCache::FileTagInfo* tag)
{
    return (tag->type & (kTagExtracted | kTagHidden)) == 0 && !isInternalName(tag->name);
}

} // namespace

int32 FileCache::CountExtractedTags() const
{
    return countWhere(isShownExtracted);
}

FileCache::FileTagInfo* FileCache::ExtractedTagAt(int32 index) const
{
    return nthWhere(index, isShownExtracted);
}

int32 FileCache::CountUserTags() const
{
    return countWhere(isUserTag);
}

FileCache::FileTagInfo* FileCache::UserTagAt(int32 index) const
{
    return nthWhere(index, isUserTag);
}

PString FileCache::GetFullPath(const FileInfo* entry) const
{
    if (fFolder == nullptr)
        return fName;
    const PString& folderPath = fFolder->Path();
    static const char* const kPathLists[] = {"#drives", "#favourite", "#lastclosed", "#system", "#search"};
    for (const char* list : kPathLists) {
        if (!folderPath.Equals(list))
            continue;
        if (entry != nullptr && entry->target != nullptr)
            return PString(entry->target);
        PMutexLocker locker(TagMutex());
        const FileTagInfo* path = FindTag("Path");
        if (path != nullptr && path->ValueType() == kTagText && path->value.text != nullptr)
            return PString(path->value.text);
        return fName;
    }
    PString path(folderPath);
    if (!path.EndsWith("/"))
        path.AppendChar('/');
    path.AppendString(fName);
    return path;
}

ContentTagMemory* FileCache::contentMemory(bool make) const
{
    if (fFolder == nullptr)
        return nullptr;
    return make ? &fFolder->ContentMemory() : fFolder->ContentMemoryIfMade();
}

void FileCache::contentHeld(const FileTagInfo* tag)
{
    fEvictedContent.reset();
    if (ContentTagMemory* memory = contentMemory(true))
        memory->Hold(*this, int64(tag->BlobLength()) + 4);
}

void FileCache::contentGone()
{
    fEvictedContent.reset();
    if (ContentTagMemory* memory = contentMemory(false))
        memory->Forget(*this);
}

void FileCache::EvictContent()
{
    PMutexLocker locker(TagMutex());
    FileTagInfo* tag = FindTag("Content");
    if (tag == nullptr || tag->ValueType() != kTagBlob)
        return;
    const uint8* data = tag->BlobData();
    const int32 length = std::min(tag->BlobLength(), kContentHeadBytes);
    auto head = std::make_unique<std::vector<uint8>>(data, data + (data != nullptr ? length : 0));
    RemoveTag(tag);
    fEvictedContent = std::move(head);
}

bool FileCache::ContentEvicted() const
{
    PMutexLocker locker(TagMutex());
    return fEvictedContent != nullptr;
}

std::vector<uint8> FileCache::EvictedContentHead() const
{
    PMutexLocker locker(TagMutex());
    return fEvictedContent != nullptr ? *fEvictedContent : std::vector<uint8>();
}

void FileCache::NoteContentUsed() const
{
    PMutexLocker locker(TagMutex());
    if (ContentTagMemory* memory = contentMemory(false))
        memory->Touch(*this);
}
