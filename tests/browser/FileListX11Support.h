// The file list of the X11 tests: a header over a settings object's columns, one row per
// entry filled by the cell makers as the editor fills them, and an SDL window showing the
// header above the list.
#pragma once

#include <string>

#include "core/PRect.h"
#include "core/TArray.h"
#include "files/FileInfo.h"
#include "files/FolderSettings.h"
#include "tests/support/TempFolder.h"

class UIFileListHeader;
class UIList;
class UIWindowSDL;
class FolderCache;
class X11Application;

// What a file-list test on X11 builds: its folder, the columns, the rows and their window.
struct FileListScene {
    testing_support::TempFolder temp;
    UIWindowSDL* window = nullptr;
    FolderSettings settings;
    UIFileListHeader* header = nullptr;
    UIList* list = nullptr;
    FolderCache* folder = nullptr; // one reference of the test's
    TArray<FileInfo> entries;
};

// A head per column of the settings, in order.
UIFileListHeader* NewFileListHeader(FolderSettings& settings);
// A list of one row per entry (every second one alternate), owner as the rows' owner.
UIList* NewFileListRows(void* owner, TArray<FileInfo>& entries, UIFileListHeader* header);
// A shown window titled title with the header above the list, focused by xdotool and given
// half a second to draw; null when xdotool does not find it.
UIWindowSDL* ShowFileListWindow(X11Application& app, PRect frame, const char* title, UIFileListHeader* header,
    UIList* list);
// The entry's "Content" tag from the extractor of its kind (WAV: audio, txt: text, any other
// name: image), a JPEG thumbnail kept as the folder caches keep it; the entry gets its file
// cache. Fails the calling test when the extractor gives nothing.
void StoreExtractedContent(const std::string& folder, FileInfo& entry);
