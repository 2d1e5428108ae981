// The process-wide caches behind GetIcon and GetSVGFileIcon: one rendering per key, kept
// until the process ends.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/Types.h"
#include "draw/PBitmap.h"

struct IconKey {
    uint32 code;
    int32 width;
    int32 height;
    uint32 color; // resolved ARGB

    bool operator==(const IconKey&) const = default;
};

struct SVGFileKey {
    std::string path; // the exact text asked for
    int32 width;
    int32 height;
    uint32 color; // resolved ARGB

    bool operator==(const SVGFileKey&) const = default;
};

struct IconKeyHash {
    size_t operator()(const IconKey& key) const;
    size_t operator()(const SVGFileKey& key) const;
};

// fLock guards fBitmaps and is held while a missing bitmap is rendered, so a key is
// rendered once even when threads ask for it at the same time.
template <typename Key>
class RenderedIconCache {
public:
    // The cached bitmap of the key, or what render makes of it; a null rendering is not
    // kept, so it is tried again next time.
    PBitmap* FindOrAdd(const Key& key, const std::function<std::unique_ptr<PBitmap>()>& render)
    {
        std::lock_guard<std::mutex> locker(fLock);
        auto found = fBitmaps.find(key);
        if (found != fBitmaps.end())
            return found->second.get();
        std::unique_ptr<PBitmap> bitmap = render();
        if (!bitmap)
            return nullptr;
        return fBitmaps.emplace(key, std::move(bitmap)).first->second.get();
    }

    int32 Count()
    {
        std::lock_guard<std::mutex> locker(fLock);
        return int32(fBitmaps.size());
    }

private:
    std::mutex fLock;
    std::unordered_map<Key, std::unique_ptr<PBitmap>, IconKeyHash> fBitmaps;
};

using IconCache = RenderedIconCache<IconKey>;
using SVGFileCache = RenderedIconCache<SVGFileKey>;
