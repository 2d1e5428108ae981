// UIFileListHeader: the one-line strip of column heads above a file list. A gear button at
// its left end, then one head per column of the tab's FolderSettings with its title, sort
// arrow, filter mark and, for the Content and Info columns, a zoom button. The mouse sorts,
// filters, resizes and reorders columns; the header edits the column records in place and
// tells its owner through the handler fields, and the rows ask it for column widths.
#pragma once

#include <functional>
#include <vector>

#include "app/TabSet.h"
#include "core/PString.h"
#include "core/Types.h"
#include "draw/RichText.h"
#include "files/FileHeaders.h"
#include "ui/UIElement.h"

class FolderSettings;
class PBitmap;
class UIButton;

// Belongs to its window's threads: painting and MouseMoved run on the main thread under
// the window lock; MouseDown and its tracking loops run on the mouse-button job thread and
// change heads, sort bytes and widths only under the window lock. Handlers are called on
// the thread that made the change, without the window lock held.
// The data type (1 String, 2 Integer, 3 Floating Point) and subtype last chosen in
// "Display Custom Tag"; kept for the life of the process.
extern uint16 customTagDataType;
extern uint16 customTagSubtype;

class UIFileListHeader : public UIElement {
public:
    struct HeadInfo {
        PString name;                             // the identifier and the title drawn
        FileHeaders::FileHeader* header = nullptr; // owned by the FolderSettings' list
    };

    explicit UIFileListHeader(FolderSettings* settings);
    ~UIFileListHeader() override;

    // Inserts a head before index (negative or past the end appends). Neither adds the
    // column to the settings, nor calls a handler, nor repaints.
    void AddHead(const char* name, FileHeaders::FileHeader* header, int32 index);
    // Removes every head of the column (and its zoom button); the number of heads left.
    int32 RemoveHead(FileHeaders::FileHeader* header);
    bool HasHead(const char* name) const;
    int32 RemoveHeadByName(const char* name);
    FileHeaders::FileHeader* FindHeader(const char* name) const;
    int32 FindHeadByKind(uint8 kind) const;
    int32 FindHeadByTagType(uint16 tagType) const;
    int32 CountHeads() const { return int32(fHeads.size()); }
    const HeadInfo& HeadAt(int32 index) const { return fHeads[size_t(index)]; }

    // A head's width (past the end: the last head's; 0 without heads), or for a negative
    // index the sum of all widths.
    float GetWidthPixels(int32 index) const;
    // A head's frame (past the end or negative: the last head's; no heads: empty).
    PRect HeadFrame(int32 index) const;
    // The first head whose frame holds the point (right and bottom edges excluded), with
    // its frame and index; null and -1 when none.
    HeadInfo* FindHeadAt(PPoint point, PRect* frame, int32* index);

    // The date and size formats the list shows: the first date (size) column's own format
    // byte when it has one, else the preference.
    uint8 DateFormat() const;
    uint8 SizeFormat() const;

    // The reorder drag of the pressed head, run from MouseDown.
    void DragHead(int32 index, float x);

    // The column panels, built anew at each opening and owned by the caller: the columns
    // presets panel, the add-column panel, the "Display Custom Tag" panel, a head's column
    // options and its filter section (null for columns without a filter).
    UIElement* PrepareColumnsMenu();
    UIElement* PrepareAddHeadMenu();
    UIElement* PrepareAddTag();
    UIElement* PrepareHeadOptions(HeadInfo* head);
    UIElement* PrepareHeadFilterOptions(HeadInfo* head);
    // Opens the add-column panel below the anchor (window points).
    void OpenAddHeadMenu(PRect anchor);
    // Makes the heads and the tab's columns those of the preset, in its order (a column
    // of the same kind, and for custom tags the same tag name, is kept and takes the
    // preset's record), and takes its row zoom. Calls no handler.
    void ApplyPreset(FolderSettings* preset);

    // Set by the owner whenever the list scrolls sideways (it then repaints the header).
    void SetScrollX(float scrollX);
    float ScrollX() const { return fScrollX; }
    int32 HoveredHead() const { return fHoveredHead; }
    UIButton* MenuButton() const { return fMenuButton; }
    UIButton* ContentZoomButton() const { return fContentZoomButton; }
    UIButton* InfoZoomButton() const { return fInfoZoomButton; }
    FolderSettings* Settings() const { return fFolderSettings; }

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    // A wheel over the header neither scrolls it nor reaches the parent.
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void ResetPreferredSize() override;
    bool Layout(float width, float height) override;
    // The constructor's help text is the only one.
    void HelpTextAt(PPoint point) override;

    // Handlers of the owner; each may be empty.
    std::function<void(UIFileListHeader*, int32)> onColumnResized;
    std::function<void(UIFileListHeader*, int32)> onSortChanged;
    std::function<void(UIFileListHeader*)> onColumnsChanged;
    std::function<void(UIFileListHeader*)> onFilterChanged;
    std::function<void(UIFileListHeader*, const PString& oldPath, const PString& newName)> onFileRenamed;
    std::function<void(UIFileListHeader*, const PString& pattern)> onFilesRenamed;
    std::function<void(UIFileListHeader*, float)> onVerticalZoom;
    std::function<FolderSettings*(UIFileListHeader*)> getFolderSettings;
    // A tag found on the folder's files, as "Select other..." offers it.
    struct FolderTag {
        PString name;
        uint16 type = 0;
    };
    // Fills the list with one tag per distinct tag name of the folder's files.
    std::function<void(UIFileListHeader*, std::vector<FolderTag>&)> collectFolderTags;
    // Heard as the add-column panel is made: the folder's tags it offers are those of
    // the files read so far, so the files on show are read for them.
    std::function<void(UIFileListHeader*)> onAddColumnsPanel;
    // The current tab, with special set for the program's own tabs (settings, drives,
    // favourites, trash, last closed, special folders, file search).
    std::function<TabSet::TabInfo*(UIFileListHeader*, bool* special)> getTabInfo;

    // The zoom buttons' press and wheel (run on the thread that delivers them).
    void ZoomPressed(UIButton* button, PPoint press, uint32 buttons, int32 clicks);
    void ZoomWheel(float delta);

    static constexpr int16 kMinHeadWidth = 32;
    static constexpr float kEdgeZone = 8;

private:
    void setupMenuButton();
    UIButton* makeZoomButton();
    // The field of the column kind's zoom button, or null for a kind without one.
    UIButton** zoomButtonOf(uint8 kind);
    void menuClicked(UIButton* button);
    void placeButtons();
    float headsLeft() const;
    float titleWidth(const HeadInfo& head);
    void drawHead(PBitmap& bitmap, const HeadInfo& head, PRect frame, bool hovered);
    void drawSortArrow(PBitmap& bitmap, PRect frame, uint8 sortOrder, bool hovered);
    PBitmap* sortIcon(bool ascending, bool hovered);
    void openPanel(UIElement* panel, PRect anchor);
    void showConfirmation(float x, const char* text);
    void resizeHead(int32 index, PPoint press);
    int16 minimumWidth(const HeadInfo& head);
    void pressedPrimary(PPoint point, int32 index, PRect frame, uint32 modifiers);
    void cycleSort(int32 index);

    FolderSettings* fFolderSettings; // not owned
    std::vector<HeadInfo> fHeads;
    RichText fLabel;
    int32 fHoveredHead = -1; // index into fHeads: the array grows and moves
    float fTextInsetX = 0;
    float fTextOffsetY = 0;
    float fLineHeight = 0;
    float fScrollX = 0;
    float fMenuButtonWidth = 0;
    float fMenuButtonTop = 0;
    // Icons of the process-wide icon cache, looked up on first use (not owned).
    PBitmap* fSortUpIcon = nullptr;
    PBitmap* fSortUpHoverIcon = nullptr;
    PBitmap* fSortDownIcon = nullptr;
    PBitmap* fSortDownHoverIcon = nullptr;
    PBitmap* fFilterIcon = nullptr;
    UIButton* fContentZoomButton = nullptr; // children: they go with the element tree
    UIButton* fInfoZoomButton = nullptr;
    UIButton* fMenuButton = nullptr;
};
