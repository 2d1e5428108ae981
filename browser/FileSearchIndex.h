// One build of the file-name index: every entry and folder of the indexed drives, never
// changed once built, and the hits of a search in it. Hits share the build they point into,
// so a newer build never frees what a reader still holds.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/TArray.h"
#include "files/FolderReader.h"

// A drive of a build: its root path and the position of its first entry record; its
// records run up to the next drive's first one.
struct FileSearchDrive {
    PString root;
    int32 firstFile = 0;
};

struct FileSearchIndex {
    FileSearchIndex();
    ~FileSearchIndex();
    FileSearchIndex(const FileSearchIndex&) = delete;
    FileSearchIndex& operator=(const FileSearchIndex&) = delete;
    // Empties the index, keeping (or reserving) room for that many records, with a new pool
    // for their names.
    void Reset(int32 folderCapacity, int32 fileCapacity);

    // Numbered from 1 in order: the folder with index i is folders[i - 1]. A parent of -1 is
    // the drive's root.
    TArray<ScanFolderRecord> folders;
    TArray<ScanEntryRecord> files;
    TArray<FileSearchDrive> drives;
    // The names of files' records, one after another in record order; one reference held.
    NamePool* names = nullptr;

    // The full path of one of files' records.
    PString PathOf(const ScanEntryRecord& record) const;
    // Appends, in index order, every record whose name contains the text, ASCII letters in
    // any case; every record for an empty text. Stops early when stop holds a non-zero byte.
    void FindNamesContaining(const char* text, TArray<const ScanEntryRecord*>& hits, const char* stop) const;
};

// The hits of one search, in index order. Immutable once the server filled it.
class FileSearchResults {
public:
    int32 Count() const { return fHits.Count(); }
    const ScanEntryRecord& ItemAt(int32 index) const { return *fHits[index]; }
    PString PathAt(int32 index) const { return fIndex->PathOf(*fHits[index]); }

private:
    friend class FileSearchServer;

    std::shared_ptr<const FileSearchIndex> fIndex;
    TArray<const ScanEntryRecord*> fHits;
};
