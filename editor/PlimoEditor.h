// PlimoEditor: the object behind one file-manager window. It builds the window's element
// tree (top bar with the tab strip, folder tree, the stack that shows the current tab),
// owns the window's tabs with their folders, listings and histories, keeps them current
// through change watches, and writes what survives a restart as one 'Plim' record.
//
// Special tabs: the folder names "#settings", "#drives", "#favourite", "#trash",
// "#lastclosed", "#system" and "#search" stand for views that are not folders. In the tab
// strip such a tab carries a marker (the small integers 1 to 7 as a pointer) in place of
// its TabSet::TabInfo, while the tab list holds a real TabSet::TabInfo whose folder is the
// name. Whatever takes a tab pointer from the strip tests it with IsSpecialTab first.
//
// Threads: elements and the tab list change on the window's threads under the window lock.
// Watchers, folder-size readers and one-shot "async" jobs call in on their own threads and
// post element work to the window's looper. fPendingLock (plain, never held while the
// window lock is being taken) guards the expected changes; the refresh window and the
// re-listing state are atomics or under fRelistLock. Window walks of the application
// (EditorAppServices) are never made under this window's lock.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/TabSet.h"
#include "browser/FolderTreeOwner.h"
#include "core/PBuffer.h"
#include "core/PPoint.h"
#include "core/PRect.h"
#include "core/PString.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "files/ChangeWatcher.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/IconRepresentation.h"
#include "ui/UIElement.h"

class ContentCache;
class EditorAppServices;
struct EditorTopBarButton;
struct EntryTotals;
class FolderCache;
class PApplication;
class PBitmap;
class PMessage;
class ResizeBar;
class UIButton;
class UIFileBrowser;
class UIFileListHeader;
class UIFileListItem;
class UIList;
class UIListItem;
class UIModernTabs;
class UIStackView;
class UIWindowBase;
template <typename Job>
class ProcessorThread;

// The special-tab markers of the strip.
enum SpecialTab : uintptr_t {
    kSettingsTab = 1,   // "#settings", "Settings"
    kDrivesTab = 2,     // "#drives", "Mounted Drives"
    kFavouritesTab = 3, // "#favourite", "Favourites"
    kTrashTab = 4,      // "#trash", "Trash"
    kLastClosedTab = 5, // "#lastclosed", "Last Closed Tabs"
    kSystemTab = 6,     // "#system", "Standard Folders"
    kSearchTab = 7,     // "#search", "File search"
};

// True exactly for the seven marker values.
bool IsSpecialTab(const void* pointer);
// The marker of a special folder name, null for any other text.
void* SpecialTabForPath(const PString& path);
// The title of a special folder name, else the text itself.
PString SpecialFolderTitle(const char* text);
// The title of a marker; empty for anything else.
PString SpecialTabTitle(const void* marker);

// A change the window causes itself and announces, so that the watcher's report of it is
// dropped once (until it expires).
struct ExpectedChange {
    TabSet::TabInfo* tab = nullptr; // null matches any tab
    uint64 expiry = 0;              // SystemTime microseconds
    int32 event = 0;                // an exact event mask
    PString path;                   // empty matches any path
};

// Shared with jobs that outlive a click or a queue (the double-click open job, the share
// reader): editor is cleared, under lock, before the editor goes. A job locks, checks it and
// works only while it is set.
struct EditorLiveness {
    std::mutex lock;
    class PlimoEditor* editor = nullptr;
};

// The folder tree's window: the editor's current tab, new tabs and windows, drops, the
// favourite folders and the drive list.
class EditorTreeOwner : public FolderTreeOwner {
public:
    explicit EditorTreeOwner(class PlimoEditor& editor);

    PString CurrentTabFolder() override;
    void ChangeTabFolder(const char* path) override;
    void OpenNewTab(const char* path, bool select) override;
    void OpenFolderWindow(const char* path, PRect frame) override;
    void HandleDrop(PMessage* message, const char* folder) override;
    bool IsFavouriteFolder(const char* path) override;
    void SetFavouriteFolder(const char* path, bool favourite) override;
    TArray<FileInfo> DriveList(bool refresh) override;

private:
    class PlimoEditor& fEditor;
};

// The root element of an editor window. When the window closes on its own, the editor is
// handed to it and goes when the window deletes its root, after the window ended.
class EditorRoot : public UIElement {
public:
    EditorRoot() : UIElement(2, "editor", 1, 0) {}
    ~EditorRoot() override;
    // Shows the pending box, once.
    void AttachedToWindow() override;

    void DetachedFromWindow() override;

    class PlimoEditor* editor = nullptr; // cleared when the editor goes
    class PlimoEditor* ownedEditor = nullptr;
    // The folders of restored tabs that could not be opened, shown in one box when the
    // root reaches its window.
    PString pendingAlert;
};

class PlimoEditor {
public:
    explicit PlimoEditor(EditorAppServices& services);
    ~PlimoEditor();
    PlimoEditor(const PlimoEditor&) = delete;
    PlimoEditor& operator=(const PlimoEditor&) = delete;

    EditorAppServices& Services() const { return fServices; }
    std::shared_ptr<EditorLiveness> Liveness() const { return fLiveness; }

    // --- Object, saved state and the window's handlers ---

    // Appends a version-4 'Plim' record: the frame (kept on screen), the current tab, the
    // tabs, the folder tree's state. Takes the window's lock: the caller holds no lock that
    // a window's thread takes while it holds its own.
    void SaveState(PBuffer& buffer);
    // Reads one record at the buffer's position into a new editor, before its window
    // exists; 0, EditorWindows::kStateDamaged when the record was cut short or damaged
    // (what it held up to there is read), or -1 when it is no record this reads.
    status_t RestoreState(PBuffer& buffer);
    // Stops the share reader, closes the layers, detaches the tab elements and releases
    // what every tab holds (watches, readers, folder caches; the special lists' columns go
    // to the application's settings of their kind).
    void ReleaseTabs();
    // Position from the platform window, size from the root element; the stored fields
    // when there is no root element (and the stored position when it has no window).
    PRect WindowFrame();
    // The strip's user pointer of its current tab (a TabInfo or a marker), null for none.
    TabSet::TabInfo* CurrentTabInfo();
    bool HasSettingsTab();
    bool HasTab(TabSet::TabInfo* tab);
    // The tab list's record at a strip index, null out of range; and the index of a
    // record in the tab list, -1 when absent.
    TabSet::TabInfo* TabAt(int32 index) const;
    int32 IndexOfTab(const TabSet::TabInfo* tab) const;
    // The tab whose file list is the element; null when none.
    TabSet::TabInfo* TabWithList(const UIElement* list) const;
    // Gives back what a tab holds: its watch and folder-size reader; its columns go to its
    // folder's cache, or for a special list to the application's settings of its kind; its
    // folder caches are released. The tab itself and its elements stay.
    void ReleaseTab(TabSet::TabInfo* tab);
    // The application's settings name of a special list ("#drives": "Mounted drives");
    // null for other folders.
    static const char* SectionNameOf(const PString& folder);

    // A platform window for this editor at its frame, with the two handlers below and the
    // root element of PrepareUI installed; not yet shown. Null without a GUI.
    UIWindowBase* CreateWindow(PApplication* application);
    // The window's handler for every code ('****': keys to the keyboard commands) and its
    // quit-request handler ('_QRQ', the quit rule); the editor is the root's user data.
    static void InstallWindowHandlers(UIWindowBase* window);
    // The window, null before PrepareUI's root is in one.
    UIWindowBase* Window() const;
    // The editor of a window: its root element's user data; null for none.
    static PlimoEditor* EditorOf(UIWindowBase* window);
    // The keyboard commands of a window, installed by the code that builds them: key,
    // modifiers, character and the mapped character of a '_KYD' message.
    using KeyboardCommandFunction = void (*)(PlimoEditor* editor, int32 key, int32 modifiers,
        int32 character, const char* mappedCharacter);
    static void SetKeyboardCommandFunction(KeyboardCommandFunction function);
    // The menus of the top bar and the tab strip come from their own code: a builder
    // answers the element to show (null: none), which the editor opens in a layer beside
    // the button.
    enum class EditorMenu : int32 { TabSets = 0, Favourites = 1, NewTab = 2 };
    using MenuBuilder = UIElement* (*)(PlimoEditor* editor);
    static void SetMenuBuilder(EditorMenu menu, MenuBuilder builder);
    // Once, before the first window: the renderer of file information format strings, the
    // content previews of the Content column, the listing-refresh and folder-size hooks.
    static void InstallHooks();

    // --- Window layout, folder tree and tab strip ---

    // Builds the window's element tree, wires the handlers, rebuilds restored tabs and
    // returns the root (its user data is this editor).
    UIElement* PrepareUI();
    void ShowFolderTree(bool show, bool setButton);
    void ToggleFolderTree();
    // Whether a folder can be opened (a folder on a network mount: whether it holds an
    // entry): 0, P_ACCESS_DENIED, or another failure.
    static status_t TestFolder(const PString& folder);
    // Registers the tab's watch (its folder, or "#trash"), kept in the tab.
    void AddTabWatcher(TabSet::TabInfo* tab);
    // A strip tab for a tab record whose content element is made: pointer is the record or
    // its special marker; folder tabs get the "Open parent folder" button (shown unless
    // the folder is top level) and full or short titles by the set's bit 0.
    void AddStripTab(TabSet::TabInfo* tab, void* pointer, const char* title, bool select);

    // --- File-system changes, list refreshes and drops ---

    // The events a folder tab's watch reports.
    static constexpr FSChangeEvent kTabWatchMask = 0x7F81F;

    // The handler of a folder tab's watch (runs on the watcher's thread).
    void FileSystemChanged(TabSet::TabInfo* tab, FSChangeEvent event, const char* path, const char* path2);
    // The drive watch's handler: tabs inside a removed mount point close, "#drives" tabs
    // are listed again.
    void DrivesChanged(FSChangeEvent event, const char* path);
    // Acts on item updates (UPDATEITEM) from now for the delay.
    void ScheduleRefresh(uint64 delayMicroseconds);
    // Drops the watcher's next report of event on path (empty: any) for the tab (null: any)
    // for delay microseconds.
    void ExpectChange(TabSet::TabInfo* tab, uint64 delayMicroseconds, int32 event, const char* path);
    // Lists a tab again (with reread or force) and rebuilds its rows, under the window lock.
    void RefreshTabList(TabSet::TabInfo* tab, bool reread, bool force);
    void RenameEntryInPlace(TabSet::TabInfo* tab, const char* oldPath, const char* newPath);
    void UpdateEntryAttributes(TabSet::TabInfo* tab, const char* path);
    void MarkFolderSizeStale(TabSet::TabInfo* tab, const char* name);
    // The folder-size reader's callbacks (element: the entry's list row).
    static void FolderSizeUpdated(PlimoEditor* editor, UIElement* list, FileInfo* entry);
    static void FolderSizesFinished(PlimoEditor* editor, UIElement* list, FileInfo* entry);
    void RefreshTabAfterSizesUnlocked(TabSet::TabInfo* tab);
    // Fills a row's content cell when it has none yet and redraws the row.
    void UpdateSizeCell(TabSet::TabInfo* tab, FileInfo* entry);
    // Copies, moves or links the message's "file" paths into the target (a file's folder
    // for a file) by its "drop_effect".
    void HandleDrop(PMessage* message, const char* targetPath);
    // Runs the work on the window's looper while the editor lives; false without a window.
    // Threads other than the window's hand element work over this way.
    bool PostToWindow(std::function<void(PlimoEditor&)> work);
    // The same from a job that may outlive the editor: false once the editor is gone.
    static bool PostToWindow(const std::weak_ptr<EditorLiveness>& liveness, std::function<void(PlimoEditor&)> work);
    // How many coalesced re-listings change reports caused for the tab.
    int32 CountRelistings(const TabSet::TabInfo* tab);

    // --- Tab navigation and the tab's file list ---

    // Opens a folder or special list in a new tab; with select it becomes current. A
    // folder that cannot be opened makes no tab (a notification says so).
    void OpenNewTab(const char* path, bool select);
    // Points a folder tab at another folder, the old one pushed on its history with
    // addToHistory; nothing for a special tab, the same folder or one that cannot be opened.
    void ChangeTabFolder(TabSet::TabInfo* tab, const char* path, bool addToHistory);
    // Closes the tab at a strip index (tab: its record or its marker); with removeButton
    // the strip's tab goes too, else the strip removes it afterwards.
    void CloseTabAt(int32 index, TabSet::TabInfo* tab, bool removeButton);
    // Takes a tab out of the window with its folder caches and history, for another
    // window to take it; its elements, listing, watch and pending re-listing go. The
    // window that takes it gives those folder caches back once it holds its own.
    void DetachTab(TabSet::TabInfo* tab);
    // Replaces every tab by the set's folders (the first becomes current).
    void OpenTabSet(const TabSet& set);
    // Type-ahead: the first row with the longest common prefix (ASCII case ignored)
    // alone; or every row matching a mask ('*', '?') or containing the text.
    void SelectBestMatch(TabSet::TabInfo* tab, const PString& text);
    void SelectMatching(TabSet::TabInfo* tab, const PString& text);
    // "New Folder" (or "New Folder 2" ... "99") in the tab's folder, renamed in place.
    void CreateNewFolder(TabSet::TabInfo* tab);
    // The row cursor (modifiers: 1 Shift extends, 2 Ctrl). Ctrl with one row: up opens
    // the parent folder, down moves the tab into a new window.
    void SelectAllRows(TabSet::TabInfo* tab, bool all);
    void MoveCursorByRow(TabSet::TabInfo* tab, bool up, int32 modifiers);
    void MoveCursorByPage(TabSet::TabInfo* tab, bool up, int32 modifiers);
    // Builds (or refills the given) tab element of a tab: path bar, header, list.
    UIElement* PrepareFileListUI(TabSet::TabInfo* tab, UIElement* tabElement);
    // After a folder-size pass of the list (measured: the entry measured, when one is):
    // maxima, a re-sort by a size column, and the measured row drawn again.
    void RefreshTabAfterSizes(UIElement* list, FileInfo* measured = nullptr);
    // The owner of the folder caches (the application's).
    ContentCache* Cache() const;

private:
    bool stripInWindow() const;
    int32 maxTabWidth();
    void showInfo(const char* text);
    void openSettingsTab(bool select);
    void openSpecialListTab(const PString& folder, bool select);
    TabSet::TabInfo* appendListTab(const PString& folder, const char* title, void* marker, bool select,
        bool parentButton, bool fullTitle);
    void moveTabToNewWindow(TabSet::TabInfo* tab);
    void stopTabWork(TabSet::TabInfo* tab);
    void storeFolderSettings(TabSet::TabInfo* tab);
    void releaseCaches(const TList<FolderCache*>& caches);
    void moveCursor(TabSet::TabInfo* tab, bool up, bool page, int32 modifiers);
    void installHeaderHooks(TabSet::TabInfo* tab, UIFileListHeader* header, bool special);
    void installListHooks(TabSet::TabInfo* tab, UIList* list, UIFileListHeader* header);
    void fitListToHeader(TabSet::TabInfo* tab);
    void markFolderCacheChanged(TabSet::TabInfo* tab);
    void listEventArrived(TabSet::TabInfo* tab, uint32 events, int32 index);
    void openRowInTab(TabSet::TabInfo* tab, const PString& path, const PString& target, FileFlags flags);
    void queueShareJob(TabSet::TabInfo* tab);
    static bool addNetworkDrives(const std::weak_ptr<EditorLiveness>& liveness, TabSet::TabInfo* tab);
    void requestTagsOfRows(TabSet::TabInfo* tab, const std::vector<UIFileListItem*>& rows);

public:
    // --- Rows, cells and the path bar ---

    // Builds or rebuilds the rows of a tab from its sorted entries (SetupFileListRows).
    void SetupFileList(TabSet::TabInfo* tab, FolderCache* cache, TList<FileInfo*>& entries);
    // Every row's cells in the header's order (SyncFileListCells).
    void SyncRowCells(TabSet::TabInfo* tab);
    // The extraction the tab's columns need of the entries its rows show (the rows whose
    // cells are made), and, when the tab is sorted or filtered by extracted tags, of every
    // entry in the background (EditorTagRequests.cpp).
    void RequestShownTags(TabSet::TabInfo* tab);
    void RequestOrderingTags(TabSet::TabInfo* tab);
    // The metadata of the entries the rows show, whatever the columns show: the add-column
    // panel offers the tags found on the folder's files.
    void RequestMetadataOfShownRows(TabSet::TabInfo* tab);
    // Rewrites the summary of the tab's path bar: counts and total size of the selected
    // rows, or of all entries when none is selected.
    void UpdateSelectionSummary(TabSet::TabInfo* tab);
    // Rebuilds the tab's path bar for its folder (Back and Parent are kept).
    void UpdatePathBar(TabSet::TabInfo* tab);

public:
    // --- Information panel, folder measurement and drive panel ---

    // A selection as the panels and the commands take it: one item per selected row,
    // in row order (path and the row's entry).
    using InfoSelection = TObjectList<FilenameAndInfo*>;
    // The tab's selected rows: the path of an entry of a special list or of a drive is its
    // target (a drive's root), of any other its full path. Never null.
    std::unique_ptr<InfoSelection> GetSelectedItems(TabSet::TabInfo* tab);
    // The information panel ("Properties") of a selection of the tab: the page "General",
    // then whatever the installed pages builder adds. The panel takes the selection and
    // frees it when it goes. folderItself: the one item is the tab's own folder, shown
    // because nothing is selected. Fills title; never null. The root becomes the tab's
    // infoPanel; it starts and stops measuring a folder or drive shown alone when it
    // enters and leaves a window.
    UIElement* PrepareFileInfoElement(TabSet::TabInfo* tab, std::unique_ptr<InfoSelection> selection,
        PString& title, bool folderItself);
    // Rebuilds the tab's open panel in its window for the list's selection (none with
    // clearSelection), keeping the page shown and the page sizes, while the preference
    // "auto_update_get_info" is on and the panel is still in an open window.
    void UpdateGetInfoDialog(TabSet::TabInfo* tab, bool clearSelection);
    // The panel of one selected drive of a "#drives" tab; null (the selection freed) for a
    // selection of other than one item; the file panel for a network share.
    UIElement* PrepareDriveInfoElement(TabSet::TabInfo* tab, std::unique_ptr<InfoSelection> selection,
        PString& title);
    // What the pages after "General" are built from, handed to the pages builder while
    // PrepareFileInfoElement runs. The pointers stay valid while the panel lives.
    struct InfoPanelPages {
        TabSet::TabInfo* tab = nullptr;
        UIElement* panel = nullptr;               // the panel root
        class UITabView* tabView = nullptr;       // add pages after "General" here
        const TList<FilenameAndInfo*>* selection = nullptr;
        FileInfo* entry = nullptr;                // the one item's entry (the panel's copy)
        class FileCache* fileCache = nullptr;     // the one item's, or null
        FolderCache* folderCache = nullptr;       // the tab's own folder's
        bool folderItself = false;
        bool networkShare = false;                // a share: no further pages
        bool specialEntry = false;                // an entry of a special list
    };
    // The builder of the pages after "General" (Metadata, Tags, Icon); installed once
    // before the first window, null for none.
    using InfoPagesBuilder = void (*)(PlimoEditor* editor, const InfoPanelPages& pages);
    static void SetInfoPagesBuilder(InfoPagesBuilder builder);

public:
    // --- Information panel pages, tag editors and the add-tag layer ---

    // Told of a tag the user changed or added; may be empty.
    using TagChanged = std::function<void(FileCache::FileTagInfo* tag)>;
    // The editor of one tag's value (owned by the caller): a date, duration, rating or
    // on/off cell editing the value in place, a text field for texts and numbers, a label
    // for blobs. multipleValues: the selected files hold different values of the tag.
    // changed hears of every edit after it reached tag.
    static UIElement* PrepareTagEditor(FileCache::FileTagInfo* tag, bool editable, uint8 dateFormat,
        uint8 sizeFormat, bool multipleValues, TagChanged changed);
    // The content of the "Add tag" layer (owned by the caller): name, type and value of a
    // new tag that "Add" sets in the cache entry of every selected file of folderCache;
    // changed hears once of the tag set last. Tab, selection and folder cache are not
    // owned and must outlive the layer.
    static UIElement* PrepareAddTagLayer(TabSet::TabInfo* tab, const TList<FilenameAndInfo*>* selection,
        FolderCache* folderCache, TagChanged changed);
    // The type word every add-tag layer starts with: the one chosen last in any window.
    static uint16 LastChosenTagType();

public:
    // --- Keyboard commands, selection commands and information windows ---

    // The "Edit command line" prompt of a verb whose action asks for it: a modal layer over
    // the window showing the command line, with OK and Cancel. Blocks the calling thread
    // until the layer closes; true when OK closed it, the edited text then in commandLine.
    // On a thread that delivers the window's events (which would wait for itself), and
    // without a window, false at once.
    bool AskEditCommandLine(PString& commandLine);
    // The same from a job that may outlive the editor: false once the editor is gone, and
    // false when it goes while the prompt waits. The prompt is posted under the editor's
    // liveness lock, which is not held while the prompt waits.
    static bool AskEditCommandLine(const std::weak_ptr<EditorLiveness>& liveness, PString& commandLine);
    // The "Open path:" prompt (modifiers are ignored): the folder typed or chosen from the
    // recent entries "enterpath" opens in a new tab and the prompt closes; a failure says
    // "Access denied." or "Error opening folder" and keeps it open. Answers the layer's id
    // (0 without a window). On the window's threads.
    int32 HandleEnterPath(int32 modifiers);

    // The selection of a tab's list, in row order (nothing for a special tab's marker or a
    // tab without a list). SelectedPaths appends new full paths (the caller owns them);
    // SelectedFileInfos appends the entries.
    void SelectedPaths(TabSet::TabInfo* tab, TList<PString*>& paths);
    void SelectedFileInfos(TabSet::TabInfo* tab, TList<FileInfo*>& entries);
    // The same full paths as C strings on the heap: the caller frees each with free().
    void GetSelectedPathCopies(TabSet::TabInfo* tab, TList<char*>& paths);
    // The row of the tab's list that shows the entry; null when no row does (the entry is
    // filtered out or belongs to another listing), for a special tab's marker and for a tab
    // without a list. Under the window lock.
    static UIFileListItem* FindRowForFileInfo(const TabSet::TabInfo* tab, const FileInfo* entry);
    // What the path bar's summary and the panel's several-items page add up: the selected
    // rows' counts, sizes, sizes on disk and cache records; the shown entries' counts and
    // size. Under the window lock.
    static EntryTotals SelectionTotals(const TabSet::TabInfo* tab);
    static EntryTotals ListingTotals(const TabSet::TabInfo* tab);

    // The keyboard commands of Ctrl+..., the row cursor and type-ahead, for a '_KYD'
    // message: the framework key code, the modifier bits (1 Shift, 2 Ctrl, 4 Alt, 128 left
    // Shift, 256 right Shift), the window layer's character field and the text the key
    // typed ("" for none; null: not a key of the keyboard, which does nothing). On the
    // window's looper. InstallKeyboardCommands makes it the windows' handler.
    void KeyboardCommandHandler(int32 key, int32 modifiers, int32 character, const char* mapped);
    static void InstallKeyboardCommands();
    // Type-ahead in the tab (typed: the text's first character, 0 for none), and its end
    // (the timer withdrawn, the bubble closed; the filter stays).
    void TypeAhead(TabSet::TabInfo* tab, int32 key, int32 modifiers, int32 typed, const char* mapped);
    void EndTypeAhead();

    // The selection's file operations; none selected: the "No files selected for '...'"
    // notification. Delete moves to the trash; copy and cut fill the file clipboard (cut
    // marks the rows), paste empties a cut clipboard into the tab's folder.
    void DeleteSelection(TabSet::TabInfo* tab);
    void CopySelection(TabSet::TabInfo* tab);
    void CutSelection(TabSet::TabInfo* tab);
    void PasteIntoTab(TabSet::TabInfo* tab);
    // Undo and redo of the file operations; a report is shown as a notification.
    void HandleUndo();
    void HandleRedo();
    // The last folder of the tab's history, not recorded again.
    void GoBack(TabSet::TabInfo* tab);
    // Shows the folder tree at the first selected item, else at the tab's folder.
    void LocateInFolderTree(TabSet::TabInfo* tab);
    // Opens the selection: folders (the first into the tab unless Ctrl is held, the others
    // in new tabs; Ctrl+Shift: every one in a new window), or files by their "Open" verb;
    // both together only say so.
    void HandleEnter(TabSet::TabInfo* tab, int32 modifiers);
    // The selected folders and drives in new tabs, or new windows each 24 pixels further.
    void OpenSelectedInNewTabs(TabSet::TabInfo* tab);
    void OpenSelectedInNewWindows(TabSet::TabInfo* tab);

    // Ctrl+I: an information window for the tab's selection (nothing selected: its folder;
    // on "#drives": the drive panel), at the point of the editor window's first press and
    // then always there. Nothing while the tab's panel follows the selection by itself.
    void HandleShowInfo(TabSet::TabInfo* tab);
    // An information window at the point (screen coordinates) around the element, in the
    // titled background, as large as they want to be: borderless, above other windows
    // with keepOnTop, not activated by clicks with noActivation. Not yet shown; null when
    // no window can be made.
    UIWindowBase* OpenInfoWindow(PPoint point, const char* title, UIElement* element, bool keepOnTop, bool noActivation);
    // The editor window became active or not: the information windows float above other
    // windows only while it is (and the preference "always_on_top_get_info" is on).
    void WindowFocusChanged(bool gained);

    // How long a file operation runs before its progress panel shows (microseconds).
    int64 operationProgressDelay = 500000;
    // The window clock's time of the last type-ahead key.
    int64 typeAheadLastKey = 0;

private:
    // The information windows alive, shared with their quit hooks.
    struct InfoWindowRegistry {
        std::mutex lock;
        std::vector<UIWindowBase*> windows;
        // False when the window was not (or no longer) there.
        bool forget(UIWindowBase* window);
        bool contains(UIWindowBase* window);
    };
    std::shared_ptr<InfoWindowRegistry> fInfoWindows = std::make_shared<InfoWindowRegistry>();
    void addInfoWindow(TabSet::TabInfo* tab, UIWindowBase* window);
    TList<UIWindowBase*> liveInfoWindows(TabSet::TabInfo* tab);
    void closeInfoWindows(TabSet::TabInfo* tab);
    void openEnteredPath(const PString& text, int32 layer);
    void runKeyCommand(TabSet::TabInfo* tab, int32 key, int32 held);
    void runCtrlLetter(TabSet::TabInfo* tab, int32 key);
    void runCtrlShiftLetter(TabSet::TabInfo* tab, int32 key);
    void switchLogging();
    void saveAllFolderCaches();
    void applyTypeAhead(TabSet::TabInfo* tab);
    void startTypeAheadTimer(int64 delay);
    static void typeAheadTimedOut(const std::weak_ptr<EditorLiveness>& weak);
    bool takeSelectedPaths(TabSet::TabInfo* tab, TObjectList<PString*>& paths, const char* command);
    void undoOrRedo(bool undo);
    void openFolders(TabSet::TabInfo* tab, const TObjectList<FilenameAndInfo*>& selection, int32 modifiers);
    void openFiles(const TObjectList<FilenameAndInfo*>& selection);
    void openSelectedFolders(TabSet::TabInfo* tab, bool windows);
    // Runs a file operation on this thread; one that runs longer than
    // operationProgressDelay shows the progress panel over the window (the totals measured
    // from the sources), whose Cancel stops it.
    void runFileOperation(const char* operation, const TList<PString*>& sources, const std::function<void()>& work);

public:
    // --- Drops, drags, and the tab-set, new-tab and favourites menus ---

    // Gives a tab's file list its drop hook (files dropped on a row or on empty space) and
    // its drag hook (the selected rows dragged out as files; refused in special lists).
    void InstallDropAndDragHooks(TabSet::TabInfo* tab, UIList* list);
    // Where files dropped on a tab's list go (nowhere without a "drop_effect"): a folder row
    // takes them, a drive or link row hands them to the folder it stands for, a file row
    // gives them to its types' drop verbs on a job thread or else to its folder, and empty
    // space gives them to the tab's folder; a special list's empty space refuses them.
    // row: the row under the drop point, null on empty space.
    void DropOnFileList(PMessage* message, UIListItem* row, bool special, const PString& tabFolder);
    // The move image of a drag of count rows, and new copy and link images (the caller
    // owns them); false when the file icon cannot be drawn.
    static bool ComposeDragImages(int32 count, PBitmap* moveImage, PBitmap** copyImage, PBitmap** linkImage);
    // The top bar's panels, built anew each time one opens; the caller shows them in a layer.
    UIElement* CreateTabsMenu();
    UIElement* CreateAddTabMenu();
    UIElement* CreateFavouritesMenu();
    // Makes the three panels the top bar's menus.
    static void InstallMenuBuilders();

private:
    void installDragHook(UIList* list, bool special);

public:
    // --- Actions menu: file actions, verbs, recycle bin, network drives, consoles ---

    // The file actions menu of a tab for a selection, or for the tab's own folder
    // (folderItself: the selection is that one folder, without an entry). Given a menu it
    // refills that element under its window's lock, else it builds a new element the
    // caller owns. The selection stays the caller's and must outlive the menu.
    UIElement* PrepareFileInfoActionsMenu(TabSet::TabInfo* tab, TObjectList<FilenameAndInfo*>* selection,
        bool folderItself, UIElement* menu);
    // Opens that menu in a modal layer at a point of the window. The selection is given
    // away: it goes when the layer closes. The layer's id, 0 when none opened.
    int32 OpenFileInfoActionsMenu(TabSet::TabInfo* tab, TObjectList<FilenameAndInfo*>* selection,
        bool folderItself, PPoint point);
    // The file list's right clicks: on a row the menu of the selected rows (with Shift the
    // shell's menu of their paths), with another button on empty space the menu of the
    // tab's folder (of the special lists only the trash, drives and favourites have one).
    void FileListRightClicked(TabSet::TabInfo* tab, bool onRow);
    // On the window's thread, once the window no longer finds the editor (the root's user
    // data cleared): what the editor holds is given back while the window still lives, and
    // the editor goes with the window's root element, after the window ended.
    void LeaveWindow();

private:
    friend class EditorRoot;
    struct Relisting;
    // Object and handlers.
    void releaseAll();
    static void forgetElements(TabSet::TabInfo* tab);
    void destroyFolderTree();
    // Layout, folder tree and tab strip.
    UIButton* makeTopBarButton(const EditorTopBarButton& look);
    void buildTopBar();
    void buildLowerGroup();
    void fixTreeWidth(float width);
    void showTree();
    void storeTreePreferences();
    void relayoutRoot();
    void openMenu(EditorMenu menu, UIButton* button);
    void rebuildRestoredTabs();
    bool rebuildRestoredTab(TabSet::TabInfo* tab, PString& errors);
    void wireTabStrip();
    void tabBecameCurrent(int32 index);
    void newTabClicked(UIButton* button, int32 mouseButtons);
    void closeTabClicked(int32 index);
    void parentFolderClicked(int32 index);
    void tabsReordered();
    // The strip's user pointer of a tab record: its marker for a '#' folder, else itself.
    static void* stripPointerOf(TabSet::TabInfo* tab);
    void treeButtonDragHover();
    // Quit rule and handlers.
    static bool handleAnyMessage(void* data, PMessage* message);
    static bool handleQuitRequest(void* data, PMessage* message);
    // File-system changes.
    bool takeExpectedChange(TabSet::TabInfo* tab, int32 event, const char* path);
    // True while the refresh window is open; closes it once its end passed.
    bool inRefreshWindow();
    static int32 placeOfPath(const TabSet::TabInfo* tab, const PString& path, PString* relative);
    static FileInfo* entryOfPath(TabSet::TabInfo* tab, const PString& path);
    void applyChange(TabSet::TabInfo* tab, FSChangeEvent event, const PString& path, const PString& path2,
        bool patchAttributes);
    void applyRename(TabSet::TabInfo* tab, const PString& path, const PString& path2, int32 place,
        const PString& relative);
    void updateWrittenEntry(TabSet::TabInfo* tab, FileInfo* entry, const PString& path, bool patchAttributes);
    // Queues the measuring of a sub-folder of the tab's folder; with markStale its sizes
    // show as out of date until the result is in.
    void measureSubFolderAgain(TabSet::TabInfo* tab, const char* name, bool markStale);
    void applyDriveChange(FSChangeEvent event, const PString& mountPoint);
    Relisting* findRelisting(const TabSet::TabInfo* tab); // under fRelistLock
    void runRelisting(TabSet::TabInfo* tab);
    // Adds the editor to the list the folder-size callbacks reach, or takes it out.
    void registerEditor(bool add);
    void scheduleRelisting(TabSet::TabInfo* tab);
    // Drops the tab's pending re-listing (the tab is closing or released).
    void forgetRelisting(TabSet::TabInfo* tab);
    // The listing's refresh: merges a fresh read (or, without one, lists the tab again
    // when relist is set, reading it here with rescan) and rebuilds the rows, under the
    // window lock.
    void applyListing(TabSet::TabInfo* tab, TArray<FileInfo>* fresh, bool relist, bool rescan = false);
    struct FolderReadRequest;
    struct FolderRead;
    // Reads the tab's folder on a thread of its own: true with the fresh listing when it
    // answered at once; otherwise it is merged on the window's looper when it returns.
    bool readFolder(TabSet::TabInfo* tab, bool force, TArray<FileInfo>& fresh);
    void startFolderRead(TabSet::TabInfo* tab, const std::shared_ptr<FolderReadRequest>& request);
    void showFolderNotAnswering(TabSet::TabInfo* tab, const std::shared_ptr<FolderReadRequest>& request);
    void mergeFolderRead(TabSet::TabInfo* tab, const std::shared_ptr<FolderReadRequest>& request);
    FolderRead* findFolderRead(const TabSet::TabInfo* tab); // under fFolderReadLock
    // Drops the tab's read under way (the tab is closing or released, or it was merged);
    // its thread ends on its own.
    void forgetFolderRead(const TabSet::TabInfo* tab);
    void settleFolderSizeReader(TabSet::TabInfo* tab);

    EditorAppServices& fServices;
    std::shared_ptr<EditorLiveness> fLiveness;

public:
    // Fields of the window: set by the constructor, RestoreState and PrepareUI; read by
    // the tab, row and path-bar code of the window.
    UIElement* root = nullptr;           // owned by the window once installed
    UIModernTabs* tabStrip = nullptr;
    UIStackView* tabContents = nullptr;
    // The network-share reader, made on the first drives list.
    std::unique_ptr<ProcessorThread<TabSet::TabInfo*>> shareReader;
    UIFileBrowser* folderTree = nullptr;  // owned: destroyed before the window's elements
    ResizeBar* treeSplitter = nullptr;
    UIElement* treeElement = nullptr;
    UIButton* treeButton = nullptr;
    UIButton* menuButton = nullptr;
    UIButton* favouritesButton = nullptr;
    UIButton* settingsButton = nullptr;
    float treeWidth = 200;
    int32 treeOpen = 1;
    PBuffer treeState;                    // from a restored record, handed to the tree
    std::unique_ptr<ChangeWatcherSet> watchers;
    TObjectList<ExpectedChange*> pendingChanges{true}; // under pendingLock
    std::mutex pendingLock;
    ChangeWatcher* driveWatch = nullptr;  // owned by watchers
    std::atomic<bool> refreshWindowOpen{false};
    std::atomic<uint64> refreshWindowStart{0};
    std::atomic<uint64> refreshWindowEnd{0};
    int32 currentTab = 0;                 // as read from a restored record
    TabSet tabs;
    int32 frame[4] = {50, 50, 800, 500};  // left, top, width, height
    bool maximized = false;               // the window opens maximised
    PPoint infoWindowPoint{-1, -1};
    IconRepresentation customIcon;
    uint64 typeAheadTimeout = 3000000;
    bool typeAheadActive = false;
    bool typeAheadFilter = false;
    bool typeAheadSelect = false;
    PString typeAheadText;
    PPoint typeAheadAnchor{0, 0};
    int32 typeAheadLayer = 0;

    // --- Fields of the tab navigation and the tab's file list ---

    // --- Fields of the rows, cells and the path bar ---

private:
    std::unique_ptr<FolderTreeOwner> fTreeOwner;
    // The window work is posted to: set while the root is in a window.
    std::atomic<UIWindowBase*> fPostWindow{nullptr};
    // A tab's coalesced re-listing: the first event asks for one a moment later, later ones
    // join it, events while it runs ask for one more after a pause as long as it took.
    struct Relisting {
        const TabSet::TabInfo* tab = nullptr;
        bool scheduled = false;
        int64 lastEnd = 0;
        int64 lastDuration = 0;
        int32 count = 0;
    };
    std::mutex fRelistLock;
    std::vector<std::unique_ptr<Relisting>> fRelistings; // under fRelistLock
    // A tab's read that did not answer at once.
    struct FolderRead {
        const TabSet::TabInfo* tab = nullptr;
        std::shared_ptr<FolderReadRequest> request;
        bool again = false; // asked for once more while it was under way
        bool againForce = false;
        int32 notAnswering = 0; // the layer saying so, 0 while none shows
    };
    std::mutex fFolderReadLock;
    std::vector<std::unique_ptr<FolderRead>> fFolderReads; // under fFolderReadLock
};
