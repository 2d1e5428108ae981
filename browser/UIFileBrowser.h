// UIFileBrowser: the folder tree beside a window's file list. A row of drive buttons and
// "Collapse All" above a tree of the folders of one drive; a folder's sub-folders are read
// when it is first expanded, the expanded folders are kept in the window's saved state, and
// a folder is opened in the current tab, a new tab or a new window, made a favourite, dragged
// out as a file or receives dropped files. The tree is the context "UIFileBrowser" under the
// application's, so that it archives its state.
//
// Threads: the records and rows change under the window lock, on the window's threads or on
// the reader thread, which lists folders queued by a change of many rows without the lock.
// Destroy the tree before its window's elements (it hands its rows back to the list).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Context.h"
#include "core/PString.h"
#include "core/TObjectList.h"
#include "files/FileInfo.h"
#include "ui/ProcessorThread.h"

class FolderTreeOwner;
class PBuffer;
class PFont;
class UIButton;
class UIElement;
class UIList;
class UIListItem;
class UIScrollGroup;
class UITextListItem;
class UIWindowBase;

// One folder known to the tree. Records never move once made: rows, the display order and
// drags point at them.
struct FolderRecord {
    enum : uint16 {
        kHasPath = 0x0001,
        kRead = 0x1000,     // its sub-folders were listed (or it has none)
        kExpanded = 0x2000, // the user expanded it
    };

    uint32 parentId = 0; // 0 for the folders right under the root
    uint32 id = 0;
    char name[128] = {}; // cut to 127 bytes; path keeps the whole name
    uint64 subfolderCount = 0;
    uint16 flags = 0;
    PString path;
    UITextListItem* row = nullptr; // kept by the tree; its data points back here
};

class UIFileBrowser : public Context {
public:
    // parent: the application's context; settings: the window's saved tree state, or null.
    UIFileBrowser(Context* parent, FolderTreeOwner* owner, PBuffer* settings);
    ~UIFileBrowser() override;

    // The element the window lays out.
    UIElement* RootElement() const { return fRootElement; }
    UIList* List() const { return fList; }

    // Expands the tree down to the folder (switching drives when it lies on another); with
    // select its row is selected and scrolled to the middle, with expandLast it is expanded.
    void LocateFolder(const char* path, bool select, bool expandLast);
    // Reads the tree anew from the disk, hidden folders included, keeping the expanded ones.
    void RefreshTree();
    // Puts the records in display order and, with rebuild, makes the rows again.
    void SortBy(bool rebuild);
    // The context menu of the selected folder; null without one.
    UIElement* PrepareFileProperties();

    // The 'FTre' state: the scroll position and the expanded folders.
    void Archive(PBuffer& target) const override;
    // -1, changing nothing, for another tag or version.
    status_t Unarchive(PBuffer& source) override;
    bool MessageReceived(PMessage* message) override;

    const PString& RootPath() const { return fRootPath; }
    int32 CountRecords() const { return int32(fRecords.size()); }
    // In listing order.
    const FolderRecord* RecordAt(int32 index) const;
    const FolderRecord* FindRecord(const char* path) const;
    int32 CountDriveButtons() const { return int32(fDriveButtons.size()); }
    UIButton* DriveButtonAt(int32 index) const;
    UIButton* CollapseAllButton() const { return fCollapseAll; }
    // The paths saved with the state, in the order read.
    const TObjectList<PString*>& ExpandedPaths() const { return fExpandedPaths; }

private:
    struct Drive {
        PString root;
        UIButton* button;
    };
    using Listing = std::vector<PString>;

    void buildElements();
    void addDriveButtons();
    void driveClicked(const PString& root);
    void showDriveHelp(UIButton* button, const PString& root);
    // The drive whose root holds the path (the longest such root); null when none.
    const Drive* driveOf(const char* path) const;
    void setRoot(const char* path, bool rebuild, bool buttons);
    void resetRecords();
    void readTopLevel();

    FolderRecord* findRecord(uint32 id) const;
    FolderRecord* recordOfRow(UIListItem* row) const;
    UIListItem* findRow(const char* path) const;
    // The sub-folders of a folder, names only, in listing order; false when it cannot be read.
    static bool listFolder(const PString& path, bool withHidden, Listing& names);
    void addRecords(uint32 parentId, const Listing& names);
    void readSubFolders(uint32 parentId, bool withHidden);
    void refreshLevel(uint32 parentId, const std::vector<PString>& expanded);

    void addRows(uint32 parentId, UIListItem* parentRow);
    UITextListItem* rowFor(FolderRecord& record);
    void giveExpander(FolderRecord& record, bool placeholder);

    void expansionChanged(int32 index);
    bool readQueued(uint32 id, const ProcessorState<uint32>* state);
    void openFolder(const PString& path);
    void rowChosen(int32 index, bool doubleClick);
    void showContextMenu(int32 index);
    PRect newWindowFrame() const;
    void fillDrag(UIListItem* row, PMessage* message);
    void rowDropped(PMessage* message, UIListItem* row);
    TList<PString*> expandedRecordPaths() const;

    UIWindowBase* window() const;

    FolderTreeOwner* fOwner; // not owned
    UIElement* fRootElement = nullptr; // the window's once placed
    UIElement* fTopBar = nullptr;
    UIButton* fCollapseAll = nullptr;
    UIList* fList = nullptr;
    UIScrollGroup* fScroller = nullptr;
    PFont* fFolderFont = nullptr;
    std::vector<Drive> fDrives;
    std::vector<UIButton*> fDriveButtons;
    std::vector<std::unique_ptr<FolderRecord>> fRecords;
    TList<FolderRecord*> fSortedRecords;
    uint32 fNextId = 1;
    std::unique_ptr<ProcessorThread<uint32>> fReader;
    TObjectList<PString*> fExpandedPaths;
    float fScrollY = 0;
    PString fRootPath;
    int32 fSortOption = 0;
};
