// A file list of real files in a temporary folder for the tag, information and attribute
// cell tests: a folder cache whose owner stands for the extractors' metadata writers (and
// can refuse files), a header over chosen columns, and rows filled by the cell makers as
// the editor fills them, in a memory-bitmap test window.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/FolderCacheOwner.h"
#include "files/FolderSettings.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIList.h"

// The metadata writers: with hasWriter every write goes through one, which refuses the
// files named in refused.
class TestWriters : public FolderCacheOwner {
public:
    status_t WriteMetadata(const FileCache& file, const char* fullPath, const MetadataValue& value,
        bool& writerFound) override;
    uint32 ExtractorVersion(const FileCache&, bool) override { return 0; }

    bool hasWriter = false;
    std::set<std::string> refused;
    std::vector<std::string> written; // full paths, in order
};

struct TagColumn {
    uint8 kind;
    const char* tagName;
    uint16 tagType;
    int16 width;
    uint8 justification = 0;
};

struct TagListFixture {
    // Files "a.wav", "b.wav", ... (count of them) in a new temporary folder, or those of
    // that name already in folder; one row each.
    TagListFixture(std::vector<TagColumn> columns, int32 count, PRect frame = PRect(0, 0, 700, 300),
        const std::string& folder = std::string());
    ~TagListFixture();
    TagListFixture(const TagListFixture&) = delete;
    TagListFixture& operator=(const TagListFixture&) = delete;

    void draw();
    // Where cell index of row i lies in the window.
    PRect cellRect(int32 row, int32 index) const;
    UIElement* cell(int32 row, int32 index) const;
    // The file's tag of the name, or null.
    FileCache::FileTagInfo* tag(int32 row, const char* name) const;
    int64 integerTag(int32 row, const char* name) const;
    void select(std::initializer_list<int32> rows);
    // The texts of the notifications and bubbles open now.
    std::vector<std::string> layerTexts();
    std::string path(int32 row) const { return folderPath + "/" + entries[size_t(row)].name.String(); }
    // Runs the window's looper (for the writes posted to it); the fixture then quits it.
    void run();
    // Waits until the looper has run everything posted to it so far.
    void settle();

    testing_support::TempFolder temp;
    std::string folderPath;
    TestWriters writers;
    FolderCache* folder; // one reference
    TestWindow* window;
    UIList* list;
    FolderSettings settings;
    UIFileListHeader* header; // owned; outside the window
    std::deque<FileInfo> entries;
    std::vector<UIFileListItem*> rows;
    bool running = false;
};
