// UIListItem: one row of a UIList ("li"): either an element that draws itself or a record
// wrapping another element, with its place in the tree, its selection and expanded state
// and the text the list's filter reads.
#pragma once

#include <atomic>

#include "core/DataItem.h"
#include "core/PString.h"
#include "core/TArray.h"
#include "ui/UIElement.h"

class UIList;

// The default font's measures that lists and rows are built from; the built-in faces are
// loaded on first need.
struct ListFontMetrics {
    float height = 0; // ascent + descent + leading
    float ascent = 0, descent = 0, leading = 0;
    float textHeight = 0;
    float lineHeight = 0;
};
ListFontMetrics DefaultListFontMetrics();

// Extra data an owner may hang on a row; the list never reads it.
struct UIListItemExtra {
    DataItem value;
    TArray<std::pair<PString, DataItem>> named;
};

// Lives on its window's thread, like every element (the list's operations hold the window
// lock).
class UIListItem : public UIElement {
public:
    UIListItem(UIList* list, UIElement* element);
    ~UIListItem() override;

    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers) override;

    // Draws the expander triangle and the insert mark into the row strip r.
    virtual void DrawExpander(PBitmap& bitmap, PRect r);
    // The image a drag of this row shows; false leaves it to the list.
    virtual bool GetDragImage(PBitmap* bitmap, bool* ownsPixels, PPoint* offset, PPoint point);
    // Hatches the row while a drag would drop into it.
    virtual void DrawDropTarget(PBitmap& bitmap);
    // Frames the row with dots while a drag hovers over it (lists with a drag hover delay).
    virtual void DrawHover(PBitmap& bitmap);

    // The row whose MouseDown runs, process-wide; cleared when that row is destroyed, so a
    // handler that ran the owner's code can tell whether its row still exists.
    static UIListItem* RowInMouseDown() { return sRowInMouseDown.load(); }

    UIElement* Element() const { return fElement; }
    // The element the list places: the wrapped one, or the row itself.
    UIElement* PlacedElement() { return fElement != nullptr ? fElement : this; }
    UIListItem* ParentItem() const { return fParentItem; }
    UIList* List() const { return fList; }
    int32 Depth() const { return fDepth; }
    int32 ChildCount() const { return fChildCount; }
    int32 GroupId() const { return fGroupId; }
    void SetGroupId(int32 id) { fGroupId = id; }
    bool IsSelected() const { return fSelected; }
    bool IsExpanded() const { return fExpanded; }
    void SetExpanded(bool expanded);
    bool IsShown() const { return fShown; }
    void SetShown(bool shown) { fShown = shown; }
    // A list with LIST_REPORT_SHOWN_ROWS reports the row the first time it comes into view;
    // after this, the next time again (its owner let go of what it made for the row).
    void ReportWhenShownAgain() { fReported = false; }
    bool IsSelectable() const { return fSelectable; }
    void SetSelectable(bool selectable) { fSelectable = selectable; }
    bool IsExpandable() const { return fExpandable; }
    void SetExpandable(bool expandable) { fExpandable = expandable; }
    bool IsKeptByOwner() const { return fKeptByOwner; }
    void SetKeptByOwner(bool kept) { fKeptByOwner = kept; }
    uint8 DragMode() const { return fDragMode; }
    void SetDragMode(uint8 mode) { fDragMode = mode; }
    uint8 SelectionKind() const { return fSelectionKind; }
    void SetSelectionKind(uint8 kind) { fSelectionKind = kind; }
    bool IsActive() const { return fActive; }
    void SetActive(bool active);
    bool IsOdd() const { return fOdd; }
    void* Data() const { return fData; }
    UIListItem* SetData(void* data)
    {
        fData = data;
        return this;
    }
    const char* GroupPath() const { return fSparse != nullptr ? fSparse->groupPath : nullptr; }
    void SetGroupPath(char* path, bool owns);
    void SetAccessory(UIElement* accessory, PPoint position);
    UIElement* Accessory() const { return fSparse != nullptr ? fSparse->accessory : nullptr; }
    PPoint AccessoryPosition() const { return fSparse != nullptr ? fSparse->accessoryPosition : PPoint(); }
    UIListItemExtra* Extra();
    PRect* ExpanderRect(PRect* out) const;
    float SetExpanderX(float x);
    bool VisibleFrame(PRect* out) const;
    // The text the list's text filter reads.
    const PString& FilterText() const;
    void SetFilterText(const char* text);
    // True when the filter text does not contain the text, ASCII letters without case.
    bool LacksText(const char* text) const;
    void Select();
    void Deselect();

    // Bindings the owner writes directly. The two masks are changed bit by bit with atomic
    // operations: other threads may read the word they belong to (a file list's entry flags,
    // which its folder-size reader reads).
    int32* boundExpandedFlag = nullptr;
    uint32* boundExpandedMask = nullptr;
    uint32* boundSelectedMask = nullptr;
    uint32 expandedBit = 0;
    uint32 selectedBit = 0;

private:
    friend class UIList;


    void invalidateInList();

    static std::atomic<UIListItem*> sRowInMouseDown;

    // What only some rows have (text rows their filter text, tree rows their group paths),
    // kept apart so that the rows of a list of a hundred thousand files stay small.
    struct Sparse {
        PString filterText;
        UIElement* accessory = nullptr; // a child of the row
        PPoint accessoryPosition;
        UIListItemExtra* extra = nullptr; // owned
        char* groupPath = nullptr;        // owned when ownsGroupPath
        bool ownsGroupPath = false;
        ~Sparse();
    };
    // Made on first need.
    Sparse& sparse();

    Sparse* fSparse = nullptr;         // owned
    UIElement* fElement = nullptr;     // owned by the list's tree when wrapped
    UIListItem* fParentItem = nullptr; // not owned
    UIList* fList = nullptr;           // not owned
    int16 fDepth = 0;
    int16 fChildCount = 0;
    bool fSelected = false;
    bool fActive = true;
    bool fExpanded = true;
    bool fShown = true;
    bool fReported = false;
    bool fKeptByOwner = false;
    bool fSelectable = true;
    uint8 fDragMode = 0;
    uint8 fSelectionKind = 0;
    bool fExpandable = false;
    bool fOdd = false;
    void* fData = nullptr;             // not owned
    PRect fExpanderRect;
    int32 fGroupId = 0;
    // The placement that last moved the row and the data position it was placed for.
    uint64 fPlacedGeneration = 0;
    PPoint fPlacedOffset;
};
