// UIList: the list and tree of rows: rows in display order (parents before children),
// selection by kinds and groups, expansion, text and function filters, layout by the data
// position with smooth scrolling, band selection, drag re-ordering, insert marks and drops.
// Changes are told through the item hook and, as event bits, through the Publisher base.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/PMutex.h"
#include "core/Publisher.h"
#include "core/TArray.h"
#include "ui/ScrollAnimator.h"
#include "ui/widgets/UIListDragHover.h"
#include "ui/widgets/UIListItem.h"

class PFont;
class PMessage;

// The triangles of expandable rows ('lstv' expanded, 'lst>' collapsed) at the size, in
// "List collapse triangle" brightened; the icon cache keeps them (never delete them).
void LoadExpanderIcons(PBitmap** expanded, PBitmap** collapsed, int32 size);

// Option bits.
enum : uint32 {
    LIST_SINGLE_SELECTION = 0x1,
    LIST_DESELECT_ON_EMPTY_CLICK = 0x2,
    LIST_DRAGGABLE = 0x4,
    LIST_DROPS = 0x8,
    LIST_REORDER = 0x10,
    LIST_DRAG_SELECTION = 0x20,
    LIST_FILE_DROPS = 0x40,
    LIST_HOOK_DESELECTIONS = 0x80,
    LIST_CONTEXT_SELECTS = 0x200,
    LIST_RIGHT_DOUBLE_IS_CONTEXT = 0x400,
    LIST_DROP_INTO_PARENTS = 0x800,
    LIST_REPORT_SHOWN_ROWS = 0x1000,
    LIST_NO_SPACING = 0x2000,
    LIST_WIDTH_FROM_FIRST = 0x4000,
    LIST_HEIGHT_FROM_FIRST = 0x8000,
    LIST_ODD_ROWS = 0x10000,
    LIST_DROP_INTO_GROUPS = 0x20000,
    LIST_AUTO_SCROLL = 0x40000,
    LIST_SMOOTH_WHEEL = 0x80000,
    LIST_BAND_SELECTION = 0x100000,
};

// Event bits published to subscribers.
enum : uint32 {
    LIST_EVENT_CHANGED = 1,
    LIST_EVENT_SELECTED = 2,
    LIST_EVENT_DESELECTED = 4,
    LIST_EVENT_CONTEXT = 8,
    LIST_EVENT_RECLICKED = 16,
    LIST_EVENT_EXPANDED = 32,
    LIST_EVENT_COLLAPSED = 64,
    LIST_EVENT_EMPTY_CLICK = 128,
    LIST_EVENT_EMPTY_OTHER_CLICK = 256,
};

// Runs on its window's threads with the window lock held; fItemLock (recursive) is held
// only while NotifyItemChanged tells the hook and the subscribers.
class UIList : public UIElement, public Publisher {
public:
    using ItemHook = void (*)(UIList* list, int32 event, int32 index);
    using FilterFunction = std::function<bool(UIListItem*)>;
    using DragImageHandler = std::function<void(UIList*, UIListItem*, PBitmap*, bool*, PPoint*,
        PPoint)>;
    using DragDataHandler = std::function<void(UIList*, UIListItem*, PMessage*)>;
    using DropFunction = std::function<void(UIList*, PPoint, TList<UIListItem*>*, PMessage*)>;
    using DropHandler = std::function<void(UIList*, PMessage*, UIListItem*)>;
    using MoveFilter = std::function<bool(UIList*, UIListItem*, int32)>;
    using ReorderHandler = std::function<void(TList<UIListItem*>*, int32)>;
    using DragBuilder = std::function<bool(UIList*, TList<UIListItem*>*, PMessage*, PBitmap*,
        bool*, PPoint*, PPoint)>;
    // Also sets the copy and link images of the drag (each starts null; the list deletes
    // them after the drag, their pixels too when owns pixels is set); false cancels it.
    using DragBuilderWithImages = std::function<bool(UIList*, TList<UIListItem*>*, PMessage*,
        PBitmap*, PBitmap** copyImage, PBitmap** linkImage, bool* ownsPixels, PPoint* offset,
        PPoint)>;
    using ClickStartFunction = std::function<int64(UIList*, UIListItem*)>;
    using ClickCancelFunction = std::function<void(int64 token, int32 expanded)>;
    using RowShownFunction = std::function<void(UIList*, int32)>;
    using HorizontalScrollFunction = std::function<void(float)>;

    UIList(uint32 options, ItemHook hook);
    explicit UIList(uint32 options);
    ~UIList() override;

    // Element overrides.
    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void FontSizeChanged() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void DrawAfterChildren(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers) override;
    void GlobalMouseMoved(PPoint point, PMessage* dragged) override;
    void MessageDropped(PPoint point, PMessage* message) override;
    bool Layout(float width, float height) override;
    void CalculateLimits() override;
    void Notify(uint32 code) override;
    void SetDataPosition(PPoint point, bool clamp) override;
    bool ForChildrenIn(PRect area, const std::function<bool(UIElement*)>& visit) override;

    // Adding, removing, moving.
    UIListItem* AddItem(UIListItem* row, int32 index = -1, UIListItem* parent = nullptr,
        bool notAsChild = false);
    UIListItem* AddElementItem(UIElement* element, int32 index = -1,
        UIListItem* parent = nullptr);
    UIListItem* AddTextItem(const char* text, int32 index = -1, UIListItem* parent = nullptr,
        PFont* font = nullptr);
    void RemoveItem(UIListItem* row, bool withChildren);
    void RemoveItemWithData(void* data);
    void DeleteAllItems();
    void DetachAllItems(TList<UIListItem*>* into, bool release);
    void TakeItemsFrom(UIList* other);
    void PrepareForItems(int32 count, bool deleteAll);
    void MoveItems(TList<UIListItem*>* rows, int32 target, bool withSubtrees);
    int32 MoveItem(UIListItem* row, int32 target, bool withSubtree);
    void SortItems(int (*compare)(const void*, const void*));

    // Tree.
    int32 ChildIndex(UIListItem* row, UIListItem* parent) const;
    UIListItem* FirstChildOrLeaf(UIListItem* row, bool leaf) const;
    int32 NextAtLevel(int32 index, int32 direction) const;

    // Accessors.
    uint32 Options() const { return fOptions; }
    void SetOptions(uint32 options)
    {
        fOptions = options;
        invalidateCache();
    }
    void EnableLayout(bool enable);
    bool IsLayoutEnabled() const { return fLayoutEnabled; }
    void SetSpacing(float elementIndent, float levelIndent, float spacing);
    void GetSpacing(float* elementIndent, float* levelIndent, float* spacing) const;
    void SetItemHook(ItemHook hook) { fItemHook = hook; }
    void ItemHookOut(ItemHook* out) const
    {
        if (out != nullptr)
            *out = fItemHook;
    }
    void SetDragImageHandler(DragImageHandler h) { fDragImageHandler = std::move(h); }
    void SetDragDataHandler(DragDataHandler h) { fDragDataHandler = std::move(h); }
    void SetDropFunction(DropFunction f) { fDropFunction = std::move(f); }
    void SetListDropHandler(DropHandler h) { fDropHandler = std::move(h); }
    void SetMoveFilter(MoveFilter f) { fMoveFilter = std::move(f); }
    void SetReorderHandler(ReorderHandler h) { fReorderHandler = std::move(h); }
    void SetDragBuilder(DragBuilder b) { fDragBuilder = std::move(b); }
    void SetDragBuilderWithImages(DragBuilderWithImages b) { fDragBuilderWithImages = std::move(b); }
    // A drag resting this long on a row toggles its expansion once.
    void SetDragHoverDelay(int64 microseconds);
    // The row a drag hovers over in a list with a drag hover delay; null when none.
    UIListItem* HoveredItem() const;
    void SetClickFunctions(ClickStartFunction start, ClickCancelFunction cancel)
    {
        fClickStart = std::move(start);
        fClickCancel = std::move(cancel);
    }
    void SetRowShownFunction(RowShownFunction f) { fRowShown = std::move(f); }
    void SetHorizontalScrollFunction(HorizontalScrollFunction f) { fHorizontalScroll = std::move(f); }
    void SetRowXOffset(float x)
    {
        fRowX = x;
        invalidateCache();
    }
    void SetRowWidth(float width)
    {
        fRowWidth = width;
        invalidateCache();
    }
    int32 InsertMarkIndex() const { return fInsertMark; }
    bool InsertMarkAfter() const { return fInsertAfter; }
    int32 LastInsertMarkIndex() const { return fLastInsertMark; }
    int32 DropTargetIndex() const { return fDropTarget; }
    bool BandActive() const { return fBandActive; }
    // Counting the rows makes the pending ones; asking for a row past the made ones too.
    int32 CountItems() const
    {
        needRows();
        return fRows.Count();
    }
    UIListItem* ItemAt(int32 index) const
    {
        if (index >= fRows.Count())
            needRows();
        return fRows.ItemAt(index);
    }
    int32 IndexOf(UIListItem* row) const { return fRows.IndexOf(row); }

    // Rows still to come after the made ones, so that a long list shows its first rows
    // before it has made the rest: maker adds them (AddItem) when anything asks for rows
    // the list has not made or changes the rows, when the list scrolls past its made rows,
    // or on the window's looper once the list has been drawn, whichever comes first. Until
    // then the list lays out what it has made with room below for count rows of the height
    // (each with the row spacing). The pending rows are never selected.
    void SetPendingRows(int32 count, float rowHeight, std::function<void(UIList*)> maker);
    void MakePendingRows();
    // Forgets the pending rows without making them.
    void DropPendingRows();
    int32 CountPendingRows() const;
    // The rows made so far, leaving the pending ones pending.
    int32 CountMadeItems() const { return fRows.Count(); }
    int32 IndexOfData(void* data) const;
    UIListItem* NthShownItem(int32 n) const;
    int32 IndexOfNthShown(int32 n) const;
    uint32 InsertMarkColor() const;
    std::pair<int32, int32> PendingChange() const { return {fPendingEvent, fPendingRow}; }

    // Layout, geometry and scrolling.
    int32 Relayout(bool force);
    // A row's height changed outside a placement (its content came while it was out of
    // view, say): the window's looper places the rows again, so the rows below it and the
    // scroll range follow. One placement serves every row that changes before it runs, and
    // placements come at most every kRowHeightPlacementInterval: placing a hundred
    // thousand rows takes milliseconds, and their contents come one by one.
    void RowHeightChanged();
    static constexpr int64 kRowHeightPlacementInterval = 100000;
    int32 IndexAtPoint(PPoint point, UIListItem* parent) const;
    int32 IndexAtY(float y) const;
    PRect ShownItemsBounds() const;
    bool IsItemVisible(int32 index) const;
    int32 FirstVisibleIndex() const;
    int32 LastVisibleIndex() const;
    int32 CenterRow(float* fraction) const;
    // Where the row is for the current data position: also while a scroll has left it
    // where it was placed last (rows out of view follow only when they come into view), and
    // while the rows coming into view are reported, before the others follow.
    PRect ItemFrame(const UIListItem* row) const;
    void ScrollToItem(UIListItem* row, int32 mode);
    void ScrollItemToTop(UIListItem* row) { ScrollToItem(row, 1); }
    bool ScrollAnimationStep();
    ScrollAnimator& Animator() { return fAnimator; }
    // The parent value that makes IndexAtPoint take any row.
    static UIListItem* AnyParent() { return reinterpret_cast<UIListItem*>(~uintptr_t(0)); }

    // Expansion.
    void SetItemExpanded(UIListItem* row, bool expanded);
    void ExpandItemAt(int32 index);
    void CollapseItemAt(int32 index);
    void ExpandAll();
    void CollapseAll();
    void ExpandChildren(UIListItem* row, bool allLevels, int32 level);
    void CollapseChildren(UIListItem* row, bool allLevels, int32 level);
    void ToggleChildren(UIListItem* row);

    // Selection.
    void SelectItemAt(int32 index, bool notify);
    void DeselectItemAt(int32 index);
    void SelectRange(int32 a, int32 b, bool notify);
    void DeselectRange(int32 a, int32 b, bool notify);
    void SelectAll();
    void DeselectAllExcept(int32 index);
    void DeselectAll();
    void HandleItemClick(UIListItem* row, bool toggle, bool notifyNow, bool allowStart,
        bool keepOthers);
    void ExtendSelectionTo(UIListItem* row, bool notifyNow);
    void SendPendingChange();
    void NotifyItemChanged(UIListItem* row);
    int32 CountSelectedItems() const;
    UIListItem* NthSelectedItem(int32 n) const;
    int32 IndexOfNthSelected(int32 n) const;
    TList<UIListItem*> GetSelectedItems() const;

    // Filtering.
    bool FilterItem(UIListItem* row);
    void FilterAllItems();
    void SetFilterText(const char* text);
    const PString& FilterText() const { return fFilterText; }
    void SetFilterFunction(FilterFunction function);

    // Rows of the lists alive in the process, as a drop from an in-process drag names them:
    // the pointers that are still rows of some list, in the given order.
    static TList<UIListItem*> LiveRows(const TList<void*>& pointers);

    // The publisher bit of an event number, 0 for none.
    static uint32 EventBit(int32 event);

private:
    friend class UIListItem;
    friend class ListDragHover;

    void init(uint32 options, bool withHook);
    void needRows() const
    {
        if (fPendingRows != nullptr)
            const_cast<UIList*>(this)->MakePendingRows();
    }
    // Whether a point at y (window coordinates) lies below the made rows.
    bool belowMadeRows(float y) const;
    float pendingRowsHeight() const;
    // The first drawing asks the window's looper to make the pending rows.
    void postPendingRows();
    void sizeElement(UIListItem* row);
    void report(int32 event, int32 index, bool now);
    void tell(int32 event, int32 index);
    void cancelClick(int32 expanded = -1);
    void startClick(UIListItem* row, bool allowStart);
    float layerOpacity();
    void expandEveryRow();
    void layoutIfEnabled();
    // Returns the height of the shown rows with a spacing after each.
    float placeRows(float sx, float sy, bool full);
    int32 blockSize(int32 index, bool withSubtree) const;
    // Where the row is for the current data position, also when a scroll left it where it
    // was last placed.
    PRect rowFrame(const UIListItem* row) const;
    void invalidateCache()
    {
        settleRows();
        fCacheValid = false;
        fPlacementDirty = true;
    }
    bool ensureShownRows();
    void placeRow(UIListItem* row);
    void settleRows();
    // Places only the rows in view for a new data position; false when the rows must all
    // be placed again.
    bool scrollRows();
    void reportRowsInView(float sx, float sy);
    void rebuildChildIndex();
    // The element's place among the children, trying the guess first; -1 when it is none.
    int32 childIndexOf(UIElement* element, int32 guess);
    void bandUpdate(PPoint p);
    void rowPressed(UIListItem* row, PPoint point, uint32 buttons, int32 clicks,
        uint32 modifiers);
    void dragRows(UIListItem* row, PPoint point);
    bool buildDrag(UIListItem* row, PPoint point, PMessage* message, PBitmap* image,
        PBitmap** copyImage, PBitmap** linkImage, bool* ownsPixels, PPoint* offset);
    void drawRowInto(UIListItem* row, PBitmap* image);
    UIListItem* underParent(PMessage* dragged) const;
    void followDragHover(UIListItem* row);
    void dragHoverFired(uint64 generation);
    PRect insertMarkRect(int32 index, bool after) const;
    int32 rowNear(PPoint point, UIListItem* parent) const;
    int32 insertionIndex() const;
    bool takeLock(bool* locked);
    void releaseLock(bool locked);
    std::function<bool(uint64)> animationFunction();

    uint32 fOptions = 0;
    bool fLayoutEnabled = true;
    ItemHook fItemHook = nullptr;
    TList<UIListItem*> fRows;
    uint32 fBackground = 0;
    PString fFilterText;
    FilterFunction fFilterFunction;
    float fDefaultWidth = 1, fDefaultHeight = 1;
    float fElementIndent = 0;
    float fLevelIndent = 0;
    float fRowX = 0;
    float fRowSpacing = 2;
    float fRowWidth = -1;
    float fLastHorizontalOffset = 0;
    HorizontalScrollFunction fHorizontalScroll;
    RowShownFunction fRowShown;
    ScrollAnimator fAnimator;
    PBitmap* fExpandedImage = nullptr;  // the icon provider's
    PBitmap* fCollapsedImage = nullptr; // the icon provider's
    int32 fInsertMark = -1;
    int32 fLastInsertMark = -1;
    bool fInsertAfter = false;
    int32 fDropTarget = -1;
    // Band selection.
    bool fBandActive = false;
    PPoint fBandStart, fBandEnd;
    int32 fBandFirst = 0, fBandLast = 0;
    bool fBandEmpty = true;
    // Pending change and click start.
    int32 fPendingEvent = 0, fPendingRow = 0;
    ClickStartFunction fClickStart;
    ClickCancelFunction fClickCancel;
    int64 fClickToken = 0;
    UIListItem* fClickedRow = nullptr; // not owned
    PPoint fClickedCorner, fClickedPosition;
    PMutex fItemLock;
    uint32 fLastButton = 0;
    PPoint fLastPoint;
    DragImageHandler fDragImageHandler;
    DragDataHandler fDragDataHandler;
    DropFunction fDropFunction;
    DropHandler fDropHandler;
    MoveFilter fMoveFilter;
    ReorderHandler fReorderHandler;
    DragBuilder fDragBuilder;
    DragBuilderWithImages fDragBuilderWithImages;
    ListDragHover fDragHover;
    UIWindowBase* fGlobalWindow = nullptr; // not owned
    // Visible-rows cache: the shown rows as the last placement left them, with their
    // child indices, so that hit tests and drawing visit only the rows in an area.
    // Tops and bottoms are in data coordinates (window y - list top + data position y), so
    // scrolling leaves the index valid.
    struct ShownRow {
        UIListItem* row; // its placed element is the child
        float top, bottom, maxBottom;
        int32 childIndex;
        int32 index; // in the rows
    };
    TArray<ShownRow> fShownRows;
    // The children by address, for rows whose element is not the child at the place the
    // previous row's element suggests (rows are mostly children in their own order).
    std::vector<std::pair<UIElement*, int32>> fChildIndex;
    bool fCacheValid = false;
    bool fChildIndexValid = false;
    // What the last full placement saw; while rows, sizes and filtering stay as they were,
    // a new data position only moves the rows (sizes, hide counts and odd flags hold).
    bool fPlacementDirty = true;
    PRect fPlacedFrame;
    int32 fPlacedHideCount = -1;
    float fPlacedHeight = 0;
    // A scroll moves only the rows in view: the others keep the frame of the placement in
    // fPlacementGeneration (process-wide numbers) for the data position in their
    // fPlacedOffset, until they come into view or settleRows places them.
    PPoint fScrollOffset;
    uint64 fPlacementGeneration = 0;
    bool fRowsUnsettled = false;
    struct PendingRows {
        int32 count;
        float rowHeight;
        std::function<void(UIList*)> maker;
        bool posted = false;
    };
    std::unique_ptr<PendingRows> fPendingRows;
    // The window whose looper is to place the rows for a row's new height, while one is.
    UIWindowBase* fHeightPlacementWindow = nullptr;
    int64 fHeightPlacedAt = INT64_MIN; // the window's time of the last such placement
    // Lives as long as the list: a posted making of the pending rows or placing of the
    // rows finds it gone.
    std::shared_ptr<UIList*> fLiveToken = std::make_shared<UIList*>(this);
};
