// ContentTagMemory: the "Content" values one folder cache keeps in memory, bounded by their
// number and their bytes. Past either bound the least recently used value is evicted: its
// file keeps only the head of the record (its kind and header, which tell a preview's
// height) and extracts the content again when a preview needs it. What a folder cache
// stores is what it holds, so its record on disk stays within the same bound.
#pragma once

#include <list>
#include <unordered_map>

#include "core/Types.h"

class FileCache;

// Guarded by FileCache::TagMutex, like the file list of the folder cache that owns it.
class ContentTagMemory {
public:
    // A folder of thousands of thumbnails or waveforms keeps them all; one of thousands of
    // MIDI previews (about 90 KB each) keeps the last few hundred used.
    static constexpr int32 kMaxEntries = 16384;
    static constexpr int64 kMaxBytes = int64(48) << 20;

    explicit ContentTagMemory(int32 maxEntries = kMaxEntries, int64 maxBytes = kMaxBytes);
    ContentTagMemory(const ContentTagMemory&) = delete;
    ContentTagMemory& operator=(const ContentTagMemory&) = delete;

    // The file now holds a value of the bytes: it becomes the most recently used, and the
    // values of other files are evicted while a bound is passed (the newest value stays,
    // however large).
    void Hold(FileCache& file, int64 bytes);
    // The file's value was used: it becomes the most recently used. Nothing for a file
    // whose value is not held.
    void Touch(const FileCache& file);
    // The file's value went another way (removed, or the file cache goes): not counted any
    // more, and never evicted.
    void Forget(const FileCache& file);
    // Forgets every value without evicting any (the folder cache goes).
    void Clear();

    bool Holds(const FileCache& file) const { return fPlaces.count(&file) != 0; }
    int32 Count() const { return int32(fPlaces.size()); }
    int64 Bytes() const { return fBytes; }
    int32 MaxEntries() const { return fMaxEntries; }
    int64 MaxBytes() const { return fMaxBytes; }

private:
    struct Held {
        FileCache* file; // not owned
        int64 bytes;
    };
    using Order = std::list<Held>;

    void evictOldest();

    int32 fMaxEntries;
    int64 fMaxBytes;
    Order fOrder; // the most recently used first
    std::unordered_map<const FileCache*, Order::iterator> fPlaces;
    int64 fBytes = 0;
};
