// TabSet: a named list of folders that open as tabs at once, stored as a 'TSet' record in
// a window's saved state and as a ".tabs" text file in the data folder. TabSet::TabInfo is
// the whole state of one tab of an editor window: its folder, the entries read from it,
// the filtered and sorted view of them, the columns and the history.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "files/FileInfo.h"
#include "files/FolderSettings.h"

class ChangeWatcher;
class FolderCache;
class FolderSizeReader;
class PBuffer;
class UIElement;
class UIFileListHeader;
class UIList;
class UIWindowBase;

// Not locked: a set belongs to its window, or to the application's list under its lock.
class TabSet {
public:
    class TabInfo;

    explicit TabSet(const char* name = nullptr, int32 value = 0);
    TabSet(const TabSet&) = delete;
    TabSet& operator=(const TabSet&) = delete;

    // A new set with the name, the value and one new tab per tab holding only its folder.
    TabSet* Clone() const;
    // The 'TSet' record: tag, version 1, value, name, tab count, each tab's folder, 0.
    void Write(PBuffer& buffer) const;
    // 0, or -1 at the end of the buffer, for another tag or version, or for a tab count
    // the remaining bytes cannot hold; the set is then unchanged.
    status_t Read(PBuffer& buffer);

    // The ".tabs" text: "#name|value" and each tab's folder, every line ended by CR LF,
    // then one zero byte (counted in the text's length + 1).
    PString FileText() const;
    // A set from a ".tabs" text: named after the file (fileName up to its last '.')
    // unless its first line is "#name" or "#name|value"; every other line that does not
    // begin with '#' is a tab.
    static TabSet* FromFileText(const char* fileName, const char* text);

    PString name;
    // The editor's option word (bit 0: tab titles show folder names only).
    int32 value = 0;
    TObjectList<TabInfo*> tabs{true};

    // Used by its editor window's thread only. The comparators of the sort carry their
    // options with them, so tabs of different windows sort at the same time.
    class TabInfo {
    public:
        TabInfo();
        explicit TabInfo(const char* folderPath);
        // Copies the folder, the listing, the columns, the history and the view values.
        // The copy holds no reader, watcher, window, folder cache or element: those
        // stay the original tab's.
        TabInfo(const TabInfo& other);
        TabInfo& operator=(const TabInfo&) = delete;
        ~TabInfo();

        // Rebuilds sortedList from the listing: entries marked gone, hidden or system
        // entries the Name column hides and entries a column's filter rejects are left
        // out; the rest are sorted by the first sorted column. A null cache means the
        // cache of the tab's folder, acquired for the sort and released after it.
        void UpdateSortedFileInfos(FolderCache* cache);
        // The listing entry whose name, or for a link entry whose target, equals the
        // text byte for byte; null when none.
        FileInfo* FindFileInfo(const char* path);
        // The folder's largest sizes and counts from the listing; true when one changed.
        bool UpdateMaxima(FolderCache* cache);

        // The job thread that measures folder sizes; made on first need.
        std::unique_ptr<FolderSizeReader> folderSizeReader;
        // A folder path, or a special list's name beginning with '#'.
        PString folder;
        // The editor's elements of this tab (not owned; null until it makes them). The
        // first four from contentElement on are reset when the folder changes.
        UIElement* contentElement = nullptr;
        UIElement* pathBar = nullptr;
        UIElement* selectionSummary = nullptr;
        UIFileListHeader* columnHeader = nullptr;
        UIList* fileList = nullptr;
        UIElement* infoPanel = nullptr;
        // Information windows opened for entries of this tab (not owned).
        TList<UIWindowBase*> infoWindows;
        // Folder caches held by the tab, its folder's first (references owned by the
        // editor, which releases them when the folder changes).
        TList<FolderCache*> folderCaches;
        TArray<FileInfo> listing;
        // The shown entries, in display order: pointers into listing.
        TList<FileInfo*> sortedList;
        FolderSettings folderSettings;
        // The watcher of the folder (owned by the editor's watcher set), and the editor's
        // value kept beside it.
        ChangeWatcher* changeWatcher = nullptr;
        int32 changeWatcherValue = 0;
        TObjectList<PString*> history{true};
        int32 historyIndex = -1;
        int32 cursorRow = -1;
        int32 anchorRow = -1;
        // The row the next rebuild of the list brings to the list's middle, and how far
        // into that row (0 to 1); -1 for none. The rebuild sets it back to -1.
        int32 topVisibleRow = -1;
        float topVisibleFraction = 0;
        // A rebuild keeps the rows of entries still listed instead of making them anew.
        bool reuseRows = true;
        bool listBuilt = false;
    };
};
