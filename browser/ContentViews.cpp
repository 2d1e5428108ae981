// The content-view table and the look-up of a file's "Content" block.
#include "browser/ContentViews.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "files/FileInfo.h"
#include "files/PlimoExtractorInfo.h"
#include "files/TagTypes.h"

namespace {

// Maps a content code to the functions that build and measure its view, in one process-wide table
// behind its own mutex. Creation and measuring both read the entry's "Content" tag under the
// file-tag mutex, copy the bytes out, take the code from the copy and look it up once that mutex
// is released. The two locks are therefore not nested here. Measuring starts from the head of the
// record, while creation needs the whole block.
struct ContentViewKind {
    ContentViewMaker make = nullptr;
    ContentViewHeight height = nullptr;
};

struct ContentViewTable {
    std::mutex lock;
    std::unordered_map<uint32, ContentViewKind> kinds; // guarded by lock
};

// A local static is built on first use, so a registration that runs during static initialization
// still finds a constructed table.
ContentViewTable& table()
{
    static ContentViewTable instance;
    return instance;
}

} // namespace

void RegisterContentView(uint32 code, ContentViewMaker maker, ContentViewHeight height)
{
    ContentViewTable& views = table();
    std::lock_guard<std::mutex> locker(views.lock);
    if (maker == nullptr)
        views.kinds.erase(code);
    else
        views.kinds[code] = ContentViewKind{maker, height};
}

namespace {

// Returns the pair by value, so the caller runs the functions after the lock is released. A maker
// that used the table itself would otherwise deadlock on the non-recursive mutex.
ContentViewKind findKind(uint32 code)
{
    ContentViewTable& views = table();
    std::lock_guard<std::mutex> locker(views.lock);
    const auto found = views.kinds.find(code);
    return found != views.kinds.end() ? found->second : ContentViewKind();
}

// The "Content" block of the entry, whole or (head) only its first bytes; an evicted
// record gives what is left of it, as not whole. Empty without one.
std::vector<uint8> contentBytes(const FileInfo& entry, bool head, bool& whole)
{
    whole = true;
    if (entry.file_cache == nullptr)
        return {};
    PMutexLocker locker(FileCache::TagMutex());
    const FileCache::FileTagInfo* tag = entry.file_cache->FindTag("Content");
    if (tag == nullptr || tag->ValueType() != kTagBlob) {
        whole = false;
        return tag == nullptr ? entry.file_cache->EvictedContentHead() : std::vector<uint8>();
    }
    const uint8* data = tag->BlobData();
    const int32 length = tag->BlobLength();
    if (data == nullptr || length < 4)
        return {};
    // A record no longer than the head limit is copied completely and still counts as whole, even
    // when only the head was asked for.
    const int32 copied = head ? std::min(length, FileCache::kContentHeadBytes) : length;
    whole = copied == length;
    return std::vector<uint8>(data, data + copied);
}

} // namespace

ContentViewMaker FindContentView(uint32 code)
{
    return findKind(code).make;
}

float ContentViewHeightOf(const FileInfo& entry)
{
    bool whole = false;
    std::vector<uint8> record = contentBytes(entry, true, whole);
    if (record.size() < 4)
        return 0;
    const ContentViewKind kind = findKind(ContentBlockTag(record.data(), uint32(record.size())));
    if (kind.make == nullptr || kind.height == nullptr)
        return 0;
    float height = kind.height(record, whole);
    // A negative answer to a partial record means that the head was not enough, so the full record
    // is fetched. The tag mutex was released in between and the tag may have changed, hence the
    // new check of whole and size.
    if (height < 0 && !whole) {
        record = contentBytes(entry, false, whole);
        if (whole && record.size() >= 4)
            height = kind.height(record, true);
    }
    return std::max(height, 0.0f);
}

UIElement* CreateContentView(FileInfo& entry, const FileHeaders::FileHeader& column)
{
    if (entry.file_cache == nullptr)
        return nullptr;
    FileCache::FileTagInfo* tag = nullptr;
    std::vector<uint8> block;
    {
        // The block is copied out: the view is made without the tag lock, which other
        // threads take before a window's lock.
        PMutexLocker locker(FileCache::TagMutex());
        tag = entry.file_cache->FindTag("Content");
        if (tag == nullptr || tag->ValueType() != kTagBlob)
            return nullptr;
        const int32 length = tag->BlobLength();
        const uint8* data = tag->BlobData();
        if (data == nullptr || length < 4)
            return nullptr;
        block.assign(data, data + length);
    }
    entry.file_cache->NoteContentUsed();
    const uint32 code = ContentBlockTag(block.data(), uint32(block.size()));
    const ContentViewMaker maker = FindContentView(code);
    if (maker == nullptr)
        return nullptr;
    // The source lives only for this call; a view that needs the bytes later must move the block
    // out of it.
    ContentViewSource source{entry, column, *tag, code, std::move(block)};
    return maker(source);
}
