// The content-view table and the look-up of a file's "Content" block.
#include "browser/ContentViews.h"

#include <mutex>
#include <unordered_map>

#include "files/FileInfo.h"
#include "files/PlimoExtractorInfo.h"
#include "files/TagTypes.h"

namespace {

struct ContentViewTable {
    std::mutex lock;
    std::unordered_map<uint32, ContentViewMaker> makers; // guarded by lock
};

ContentViewTable& table()
{
    static ContentViewTable instance;
    return instance;
}

} // namespace

void RegisterContentView(uint32 code, ContentViewMaker maker)
{
    ContentViewTable& views = table();
    std::lock_guard<std::mutex> locker(views.lock);
    if (maker == nullptr)
        views.makers.erase(code);
    else
        views.makers[code] = maker;
}

ContentViewMaker FindContentView(uint32 code)
{
    ContentViewTable& views = table();
    std::lock_guard<std::mutex> locker(views.lock);
    const auto found = views.makers.find(code);
    return found != views.makers.end() ? found->second : nullptr;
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
    const uint32 code = ContentBlockTag(block.data(), uint32(block.size()));
    const ContentViewMaker maker = FindContentView(code);
    if (maker == nullptr)
        return nullptr;
    ContentViewSource source{entry, column, *tag, code, std::move(block)};
    return maker(source);
}
