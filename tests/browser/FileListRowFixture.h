// A file list in a memory-bitmap test window for the row and cell tests: a header over
// chosen columns, a folder cache for the maxima and dates, entries made in the test, and
// rows filled by the cell makers as the editor fills them.
#pragma once

#include <deque>
#include <initializer_list>
#include <utility>

#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "files/FolderSettings.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIList.h"

// Colours the pixel checks look for.
constexpr uint32 kRowBackground = 0xFFFFFFFF;
constexpr uint32 kRowText = 0xFF000000;
constexpr uint32 kFileBar = 0xFF0000FF;
constexpr uint32 kFolderBar = 0xFFFF0000;
constexpr uint32 kDateBar = 0xFF00C000;

struct FileListFixture {
    // (kind, width) per column, in order; the list fills the window below a 20-pixel band.
    // The entries lie in the folder of that path.
    explicit FileListFixture(std::initializer_list<std::pair<uint8, int16>> columns, PRect window = PRect(0, 0, 600, 300),
        const char* folderPath = "/plimo-test-folder");
    ~FileListFixture();
    FileListFixture(const FileListFixture&) = delete;
    FileListFixture& operator=(const FileListFixture&) = delete;

    // A new entry of the folder (dates: now, counts unknown for files, sizes as given).
    FileInfo& addEntry(const char* name, FileFlags flags = 0, uint64 size = 0);
    // A row for the entry, filled with one cell per column, added to the list.
    UIFileListItem* addRow(FileInfo& entry);
    // An empty row (no cells) added to the list.
    UIFileListItem* addEmptyRow(FileInfo& entry);
    void draw();
    // Where cell i of the row lies in the window.
    PRect cellRect(UIFileListItem* row, int32 index) const;
    uint32 pixel(float x, float y) const;
    // Pixels of the colour in the rectangle.
    int32 countPixels(PRect rect, uint32 color) const;
    // Pixels other than the rows' background in the rectangle.
    int32 countInk(PRect rect) const;

    TestWindow* window;
    UIList* list;
    FolderSettings settings;
    UIFileListHeader* header; // owned; outside the window
    FolderCache* folder;      // one reference
    std::deque<FileInfo> entries;
};
