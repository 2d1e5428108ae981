// UIFileListItem: construction, the cell records and the places of their elements, the
// row's height and vertical zoom, and renaming through the name cell.
#include "browser/UIFileListItem.h"

#include <algorithm>
#include <cmath>

#include "browser/LiveContentViews.h"
#include "browser/UIFileListCell.h"
#include "browser/UIFileListHeader.h"
#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "files/DisplayPreferences.h"
#include "files/FileInfo.h"
#include "ui/widgets/ListRowGeometry.h"
#include "ui/widgets/UIList.h"

namespace {

constexpr float kZoomCeilingAllEqually = 1000;
// Elements this tall or taller ask for no height of their own.
constexpr float kUnboundedHeight = 5000;

} // namespace

// Stores itself as the entry's element, a link the destructor takes back. The font is held either
// through Retain or as DefaultFont() returns it, and one Release in the destructor answers for
// both.
UIFileListItem::UIFileListItem(void* owner, FileInfo* entry, UIFileListHeader* header, PFont* font)
    : UIListItem(nullptr, nullptr), fEntry(entry), fHeader(header)
{
    SetUserData(owner);
    if (entry != nullptr)
        StoreFileElement(*entry, this);
    SetFlags(Flags() | UI_WILL_DRAW | UI_ADJUST_MINIMUM_WIDTH | UI_ADJUST_MINIMUM_HEIGHT
        | UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_SHOW_HELP_TEXT);
    fFont = font != nullptr ? font->Retain() : FontManager::Get()->DefaultFont();
}

UIFileListItem::~UIFileListItem()
{
    LiveContentViews::Shared().Forget(this);
    removeDragOverTimer();
    // The entry may point to another row by now, and that link has to stay. After ForgetEntry
    // fEntry is null, so an entry that is already gone is not read here.
    if (fEntry != nullptr && LoadFileElement(*fEntry) == this)
        StoreFileElement(*fEntry, nullptr);
    if (fFont != nullptr)
        fFont->Release();
}

void UIFileListItem::MakeCells()
{
    const CellFiller filler = fPendingFiller;
    if (filler == nullptr)
        return;
    // Cleared before the filler runs: the filler adds cells through methods that call MakeCells
    // themselves, and with the filler still pending each of them would start it again without end.
    // Clearing the estimate too makes zoomCeiling measure the real cells from here on.
    fPendingFiller = nullptr;
    fPendingCeiling = nullptr;
    filler(this);
    // The cells' heights bound a zoom: a zoomed row takes its height again.
    if (fVerticalZoom > 0)
        SetVerticalZoom(fVerticalZoom);
    else
        fMaxHeight = std::max(zoomCeiling(), fMinHeight);
}

void UIFileListItem::insertCell(int32 position, Cell&& cell)
{
    // Pending cells come first, so that the position counts among them. When the filler itself is
    // adding, nothing is pending any more and this returns at once.
    MakeCells();
    // One record per head is what the row will hold; room for more comes when asked.
    if (fCells.capacity() == 0 && fHeader != nullptr)
        fCells.reserve(size_t(fHeader->CountHeads()));
    const int32 count = CountCells();
    // With 3 cells, positions -1 and 7 both become 3 and append, while 1 stays 1 and moves the old
    // cells 1 and 2 to places 2 and 3.
    const int32 place = position < 0 || position > count ? count : position;
    fCells.insert(fCells.begin() + place, std::move(cell));
    renumberFrom(place);
}

// Rewrites the tags from the given place to the end, needed after each change of order. Text cells
// have no element to tag but still count as places.
void UIFileListItem::renumberFrom(int32 first)
{
    for (int32 i = std::max(first, 0); i < CountCells(); i++) {
        if (fCells[size_t(i)].element != nullptr)
            fCells[size_t(i)].element->SetTag(i);
    }
}

void UIFileListItem::adoptElement(UIElement* element, FileHeaders::FileHeader* column, int32 place)
{
    element->SetUserData(column);
    element->SetTag(place);
    AddChild(element);
}

void UIFileListItem::AddTextCell(int32 position, const char* text, FileHeaders::FileHeader* column, int32 color,
    void* data)
{
    Cell cell;
    cell.text.SetTo(text);
    cell.color = color;
    cell.data = data;
    cell.column = column;
    cell.kind = column != nullptr ? column->kind : uint8(FileHeaders::kName);
    insertCell(position, std::move(cell));
}

void UIFileListItem::AddTextCell(const char* text, FileHeaders::FileHeader* column, int32 color, void* data)
{
    AddTextCell(-1, text, column, color, data);
}

void UIFileListItem::AddElementCell(int32 position, UIElement* element, FileHeaders::FileHeader* column)
{
    MakeCells();
    Cell cell;
    cell.element = element;
    cell.column = column;
    cell.kind = column != nullptr ? column->kind : uint8(FileHeaders::kName);
    // The place is settled here and not left to insertCell, because the element needs its tag
    // before it is attached. During AddChild the cell is not yet in fCells, so IndexOfCellElement
    // would give -1 for the element.
    const int32 count = CountCells();
    const int32 place = position < 0 || position > count ? count : position;
    // The element attaches to the row knowing its column and its place.
    adoptElement(element, column, place);
    insertCell(place, std::move(cell));
}

void UIFileListItem::AddElementCell(UIElement* element, FileHeaders::FileHeader* column)
{
    AddElementCell(-1, element, column);
}

// The row takes over the element whatever the index. A null element empties the cell but keeps its
// record, column and held height.
void UIFileListItem::SetCellElement(int32 index, UIElement* element)
{
    MakeCells();
    const int32 place = std::max(index, 0);
    if (place >= CountCells()) {
        delete element;
        return;
    }
    Cell& cell = fCells[size_t(place)];
    if (cell.element != nullptr)
        RemoveChild(cell.element, false);
    cell.element = element;
    if (element != nullptr)
        adoptElement(element, cell.column, place);
}

void UIFileListItem::RemoveCell(int32 index)
{
    MakeCells();
    if (index < 0 || index >= CountCells())
        return;
    // The element goes while its record still points to it. Removing cell 1 of 4 then gives the
    // old cells 2 and 3 the tags 1 and 2.
    if (UIElement* element = fCells[size_t(index)].element)
        RemoveChild(element, false);
    fCells.erase(fCells.begin() + index);
    renumberFrom(index);
}

// Only records the height: fMaxHeight keeps its value until SetVerticalZoom next works out the
// ceiling.
void UIFileListItem::HoldCellHeight(int32 index, float height)
{
    MakeCells();
    if (index >= 0 && index < CountCells())
        fCells[size_t(index)].heldHeight = height;
}

void UIFileListItem::GiveBackCellElement(int32 index)
{
    MakeCells();
    if (index < 0 || index >= CountCells() || fCells[size_t(index)].element == nullptr)
        return;
    Cell& cell = fCells[size_t(index)];
    float maxHeight = 0;
    // The limit has to be read before RemoveChild, since the element cannot be asked afterwards.
    cell.element->GetSizeLimits(nullptr, nullptr, nullptr, &maxHeight, nullptr, nullptr);
    RemoveChild(cell.element, false);
    cell.element = nullptr;
    cell.heldHeight = maxHeight;
}

void UIFileListItem::SwapCells(int32 first, int32 second)
{
    MakeCells();
    if (first < 0 || second < 0 || first >= CountCells() || second >= CountCells() || first == second)
        return;
    // Whole records change places, so an element's user data still matches its cell's column. Only
    // the tags go stale, and renumbering from the lower index reaches both cells.
    std::swap(fCells[size_t(first)], fCells[size_t(second)]);
    renumberFrom(std::min(first, second));
}

int32 UIFileListItem::IndexOfCellElement(const UIElement* element) const
{
    for (int32 i = 0; i < CountCells(); i++) {
        // Text cells hold a null element, so without the null test a search for null would find
        // the first of them instead of giving -1.
        if (element != nullptr && fCells[size_t(i)].element == element)
            return i;
    }
    return -1;
}

// With a padding of 8 and an indentation of 20, cell 0 gives 28 and every other cell 8.
float UIFileListItem::GetTextLeft(int32 cellIndex) const
{
    return cellIndex == 0 ? fTextPadding + ListRowIndent(this) : fTextPadding;
}

UIFileListItem::Extras& UIFileListItem::extras()
{
    if (fExtras == nullptr)
        fExtras = std::make_unique<Extras>();
    return *fExtras;
}

// Reads the defaults when there are no extras instead of making them, so drawing a plain row
// allocates nothing for its colours.
uint32 UIFileListItem::textColorValue() const
{
    if (fExtras == nullptr)
        return IsSelected() ? kDefaultSelectedTextColor : kDefaultTextColor;
    return IsSelected() ? fExtras->selectedTextColor : fExtras->textColor;
}

uint32 UIFileListItem::backgroundColorValue() const
{
    if (fExtras == nullptr)
        return IsSelected() ? kDefaultSelectedBackgroundColor : kDefaultBackgroundColor;
    return IsSelected() ? fExtras->selectedBackgroundColor : fExtras->backgroundColor;
}

uint32 UIFileListItem::TextColor() const
{
    return UIColorManager::Get()->GetColor(textColorValue());
}

// extras() makes the record if needed, which lets the next line use fExtras directly. A new record
// starts with the default colours, so the background stays as it was.
void UIFileListItem::SetTextColors(uint32 normal, uint32 selected)
{
    extras().textColor = normal;
    fExtras->selectedTextColor = selected;
}

void UIFileListItem::SetBackgroundColors(uint32 normal, uint32 selected)
{
    extras().backgroundColor = normal;
    fExtras->selectedBackgroundColor = selected;
}

RichText& UIFileListItem::textObject()
{
    if (!fText) {
        // Takes the unselected colour even for a selected row, resolved once when the object is
        // made.
        const uint32 color = fExtras != nullptr ? fExtras->textColor : kDefaultTextColor;
        fText = std::make_unique<RichText>("", fFont, UIColorManager::Get()->GetColor(color));
    }
    return *fText;
}

void UIFileListItem::SetFont(PFont* font)
{
    // The new font is retained before the old one is released: if both are the same font,
    // releasing first could drop its last reference.
    PFont* next = font != nullptr ? font->Retain() : FontManager::Get()->DefaultFont();
    if (fFont != nullptr)
        fFont->Release();
    fFont = next;
    if (fText)
        fText->SetFont(fFont);
    int32 width = 0, height = 0;
    textObject().Size(&width, &height);
    ResizeListRowToText(this, float(width), float(height));
}

void UIFileListItem::ResetPreferredSize()
{
    const float width = fHeader != nullptr ? fHeader->GetWidthPixels(-1) : 0;
    // The height of the font's lines, as measuring an empty text gives it, without
    // laying anything out: rows are made by the hundred thousand.
    int32 ascent = 0, negativeDescent = 0, leading = 0;
    const float lineHeight = fFont != nullptr ? float(fFont->GetHeight(&ascent, &negativeDescent, &leading)) : 0;
    // The descent is negative, so subtracting adds it: ascent 12 and descent -3 give 15. With a
    // line height of 18 the base height is 7 + 15 + 1 = 23 and the text top 3 + 1 = 4.
    const float textHeight = float(ascent - negativeDescent);
    const float baseHeight = std::floor(0.4f * lineHeight) + textHeight + 1;
    fTextTop = std::floor(0.2f * lineHeight) + 1;
    SetMeasuredSize(width, baseHeight);
    SetPreferredSize(width, std::min(baseHeight + fVerticalZoom, fMaxHeight));
    ApplyLimits();
}

// Reads fCells directly, not through cells(), so asking for the ceiling never makes pending cells.
// Maxima of 64, 128 and 10000 give 128; if no cell gives a usable height, the result is fMinHeight
// and the row does not grow.
float UIFileListItem::zoomCeiling() const
{
    if (GetDisplayPreferences().verticalZoomAllEqually.load() != 0)
        return kZoomCeilingAllEqually;
    float ceiling = 0;
    if (fPendingFiller != nullptr && fPendingCeiling != nullptr) {
        ceiling = fPendingCeiling(this);
    } else {
        for (const Cell& cell : fCells) {
            float maxHeight = cell.heldHeight;
            if (cell.element != nullptr)
                cell.element->GetSizeLimits(nullptr, nullptr, nullptr, &maxHeight, nullptr, nullptr);
            if (maxHeight < kUnboundedHeight)
                ceiling = std::max(ceiling, maxHeight);
        }
    }
    return ceiling > 0 ? ceiling : fMinHeight;
}

void UIFileListItem::SetVerticalZoom(float zoom)
{
    // Unzoomed, a row is as tall as its text whatever its cells, and a row whose filler
    // tells their ceiling knows it without them: pending cells may wait.
    if (zoom > 0 && fPendingCeiling == nullptr)
        MakeCells();
    // Unzoomed, the ceiling bounds nothing: a row of pending cells is not asked for it.
    const bool bounds = zoom > 0 || CellsMade();
    // With a minimum of 20, a ceiling of 64 and a zoom of 100, the height below becomes min(120,
    // 64) = 64.
    fMaxHeight = bounds ? std::max(zoomCeiling(), fMinHeight) : fMinHeight;
    fVerticalZoom = zoom;
    // Without a parent the zoom is only remembered; ResetPreferredSize adds it to the preferred
    // height.
    if (Parent() == nullptr)
        return;
    const float height = Frame().Height();
    ResizeTo(Frame().Width(), std::min(fMinHeight + zoom, fMaxHeight), true);
    // The list hears only of a real change, so zooming a row already at its ceiling does not
    // disturb it.
    if (Frame().Height() != height && List() != nullptr)
        List()->RowHeightChanged();
}

// Looks at the column, not at the cell's own kind, which also says Name for a cell without a
// column. Counting the cells makes pending ones, so a row never drawn can be renamed.
int32 UIFileListItem::nameCellIndex() const
{
    for (int32 i = 0; i < CountCells(); i++) {
        if (fCells[size_t(i)].column != nullptr && fCells[size_t(i)].column->kind == FileHeaders::kName)
            return i;
    }
    return -1;
}

void UIFileListItem::StartRenaming()
{
    const int32 index = nameCellIndex();
    if (index < 0)
        return;
    if (auto* cell = dynamic_cast<UIFileListCell*>(fCells[size_t(index)].element))
        cell->StartEditing();
}

void UIFileListItem::StartRenamingMultiple()
{
    const int32 index = nameCellIndex();
    if (index < 0)
        return;
    // The cast gives null for a text cell, an element given back or one of another class, and then
    // nothing starts.
    if (auto* cell = dynamic_cast<UIFileListCell*>(fCells[size_t(index)].element))
        cell->RenameMultiple();
}
