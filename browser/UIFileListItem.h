// UIFileListItem: one row of a file list. It stands for one FileInfo and shows one cell per
// head of its UIFileListHeader: a plain text that the row draws itself, or a child element
// (a size, date, name or tag cell, a content view) that the row places under its head. It
// draws its background, grows with the list's vertical zoom and opens a folder when a drag
// rests on it.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/PString.h"
#include "core/PTimer.h"
#include "core/Types.h"
#include "files/FileHeaders.h"
#include "ui/widgets/UIListItem.h"

class PFont;
class RichText;
class UIFileListHeader;
struct FileInfo;

// Belongs to its window's threads: cells, drawing, layout and MouseMoved run under the
// window lock. The drag-over timer runs on the window timer's thread and reaches the row
// only through a record that the row clears under the window lock.
class UIFileListItem : public UIListItem {
public:
    // One cell. Cell i lies under the header's head i (the last head past the end) and
    // takes that head's width.
    struct Cell {
        UIElement* element = nullptr; // a child of the row; null for a text cell
        PString text;                 // a text cell's markup (outside text escaped)
        // 0 draws in the row's text colour, 1 in colour value 0, else this colour value.
        int32 color = 0;
        void* data = nullptr; // the caller's; never used by the row
        FileHeaders::FileHeader* column = nullptr; // not owned
        uint8 kind = FileHeaders::kName;           // the column's kind (Name without one)
        // While the cell has no element: the largest height of the element it shows when
        // it has one (a preview made only near view), which bounds the zoom as the element
        // would; 0 for none.
        float heldHeight = 0;
    };

    // owner: the list's owner, kept as user data and opaque to the row. The entry and the
    // header are not owned; the entry's element becomes this row. A null font takes the
    // default one.
    UIFileListItem(void* owner, FileInfo* entry, UIFileListHeader* header, PFont* font);
    ~UIFileListItem() override;

    // Cells made on first need: the filler adds them once, before the cells are first
    // asked for or changed, the row is first drawn or zoomed. The editor's rows, made by the
    // hundred thousand, thus make their cells when the list first shows them.
    using CellFiller = void (*)(UIFileListItem* row);
    // The largest height below 5000 that the cells the filler will add take (their
    // elements' maxima), told without making them: a zoomed row knows its height before
    // its cells are made. Without one, zooming makes the cells.
    using CeilingEstimate = float (*)(const UIFileListItem* row);
    void FillCellsWhenNeeded(CellFiller filler, CeilingEstimate estimate = nullptr)
    {
        fPendingFiller = filler;
        fPendingCeiling = estimate;
    }
    // Runs the pending filler; nothing when the cells are made.
    void MakeCells();
    bool CellsMade() const { return fPendingFiller == nullptr; }
    // Whether the owner has asked for what the row's cells show of the file's extracted
    // tags: false the first time, true from then on.
    bool MarkTagsAsked() { return std::exchange(fTagsAsked, true); }
    bool TagsAsked() const { return fTagsAsked; }

    // Cells. A negative position, or one past the end, appends. An element cell's element
    // becomes the row's child with the column as user data and its place in the row as
    // its index (UIElement::Tag); the places of the cells after it are kept right.
    void AddTextCell(int32 position, const char* text, FileHeaders::FileHeader* column, int32 color, void* data);
    void AddTextCell(const char* text, FileHeaders::FileHeader* column, int32 color, void* data);
    void AddElementCell(int32 position, UIElement* element, FileHeaders::FileHeader* column);
    void AddElementCell(UIElement* element, FileHeaders::FileHeader* column);
    // Puts an element into the cell (a negative index means 0; past the last cell nothing
    // happens, and the element is deleted); an element the cell held is removed and deleted.
    void SetCellElement(int32 index, UIElement* element);
    // Removes the cell and deletes its element; an index outside the cells does nothing.
    void RemoveCell(int32 index);
    // The height the cell's element will take while the cell has none (see Cell).
    void HoldCellHeight(int32 index, float height);
    // Deletes the cell's element and holds its largest height, so that the row keeps its
    // height until an element comes again; nothing for a cell without one.
    void GiveBackCellElement(int32 index);
    // Exchanges two cells (nothing when either index is outside the cells).
    void SwapCells(int32 first, int32 second);
    int32 CountCells() const { return int32(cells().size()); }
    const Cell& CellAt(int32 index) const { return cells()[size_t(index)]; }
    // The place of the cell holding the element, -1 when none does.
    int32 IndexOfCellElement(const UIElement* element) const;

    FileInfo* Entry() const { return fEntry; }
    // Lets go of the entry without touching it: its listing was read again and the entry
    // may be gone. The row is about to be deleted.
    void ForgetEntry() { fEntry = nullptr; }
    UIFileListHeader* Header() const { return fHeader; }
    void* Owner() const { return UserData(); }
    // The font of the row's text object (one reference kept by the row).
    PFont* Font() const { return fFont; }

    // Where a cell's text starts, from the row's left edge: the padding, plus the row's
    // indentation for cell 0.
    float GetTextLeft(int32 cellIndex) const;
    float GetTextTop() const { return fTextTop; }
    float TextPadding() const { return fTextPadding; }
    // The text colour of the row's state (selected or not), resolved.
    uint32 TextColor() const;
    void SetTextColors(uint32 normal, uint32 selected);
    void SetBackgroundColors(uint32 normal, uint32 selected);
    void SetFont(PFont* font);
    void SetAlternate(bool alternate) { fAlternate = alternate; }
    bool IsAlternate() const { return fAlternate; }
    bool IsDragOver() const { return fDragOver; }
    // The text of the last text cell drawn, as drawn (shortened where it did not fit).
    const char* LastCellText() const;

    // Pixels added to the height; the ceiling is 1000 with "vertical_zoom_all_equally",
    // else the largest maximum height below 5000 of the cells' elements (and of those the
    // cells hold a height for).
    void SetVerticalZoom(float zoom);
    float VerticalZoom() const { return fVerticalZoom; }

    // Inline renaming and the batch rename tool, started in the element of the first
    // Name cell (UIFileListCell::StartEditing, RenameMultiple); nothing without one.
    void StartRenaming();
    void StartRenamingMultiple();

    // Set by the owner right after construction: a drag resting this long (microseconds,
    // 0: never) on the row calls the handler on the window timer's thread, with the
    // window lock held.
    void SetDragOverHandler(std::function<void(UIFileListItem*)> handler, int64 delay);
    void SetDragOverDelay(int64 delay);
    int64 DragOverDelay() const { return fExtras != nullptr ? fExtras->dragOverDelay : 0; }

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void GlobalMouseUp() override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

    static constexpr uint32 kDragOverTint = 0x40089EFD;

private:
    // Shared with a pending drag-over timer, which may still run after the timer was
    // removed: its row is read and cleared only under the window lock.
    struct DragOverTarget {
        UIFileListItem* row = nullptr; // not owned
    };
    // What only some rows need: a folder's drag-over handler and its timer, colours other
    // than the list's. Made on first need, so that the rows of a big folder stay small.
    struct Extras {
        std::function<void(UIFileListItem*)> dragOverHandler;
        int64 dragOverDelay = 0;
        PTimerHandle dragOverTimer;
        std::shared_ptr<DragOverTarget> dragOverTarget;
        uint32 textColor = kDefaultTextColor;
        uint32 selectedTextColor = kDefaultSelectedTextColor;
        uint32 backgroundColor = kDefaultBackgroundColor;
        uint32 selectedBackgroundColor = kDefaultSelectedBackgroundColor;
    };
    // Colour values of the list's own colours.
    static constexpr uint32 kDefaultTextColor = 0xf90000;
    static constexpr uint32 kDefaultSelectedTextColor = 0xfa0000;
    static constexpr uint32 kDefaultBackgroundColor = 0xf60000;
    static constexpr uint32 kDefaultSelectedBackgroundColor = 0xf70000;
    Extras& extras();
    uint32 textColorValue() const;
    uint32 backgroundColorValue() const;

    // The cells, made first when they are pending (a row is never a constant object).
    const std::vector<Cell>& cells() const
    {
        if (fPendingFiller != nullptr)
            const_cast<UIFileListItem*>(this)->MakeCells();
        return fCells;
    }
    float zoomCeiling() const;
    void insertCell(int32 position, Cell&& cell);
    void adoptElement(UIElement* element, FileHeaders::FileHeader* column, int32 place);
    void renumberFrom(int32 first);
    RichText& textObject();
    void drawTextCell(PBitmap& bitmap, const Cell& cell, int32 index, PRect rect);
    void placeElement(UIElement* element, PRect rect);
    void startDragOverTimer();
    void removeDragOverTimer();
    int32 nameCellIndex() const;

    std::vector<Cell> fCells;
    CellFiller fPendingFiller = nullptr;
    CeilingEstimate fPendingCeiling = nullptr;
    std::unique_ptr<Extras> fExtras;
    FileInfo* fEntry;             // not owned
    UIFileListHeader* fHeader;    // not owned
    PFont* fFont = nullptr;       // one reference
    std::unique_ptr<RichText> fText; // made when a text cell is first drawn
    float fTextTop = 0;
    float fTextPadding = 8;
    float fVerticalZoom = 0;
    bool fAlternate = false;
    bool fDragOver = false;
    bool fTagsAsked = false;
};
