// UIList: construction, adding, removing, moving and sorting rows, the tree structure and
// the small accessors.
#include "ui/widgets/UIList.h"

#include <cmath>
#include <mutex>
#include <unordered_set>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PFont.h"
#include "draw/UIColorManager.h"
#include "ui/widgets/UITextListItem.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Lists hold thousands of rows: their rows and their children grow in large steps.
constexpr int32 kRowsGrowthStep = 4096;

// Every list alive, so a drop can check that the rows it names still exist.
std::mutex sListsMutex;
std::unordered_set<UIList*>& liveLists()
{
    static std::unordered_set<UIList*> lists;
    return lists;
}

} // namespace

void LoadExpanderIcons(PBitmap** expanded, PBitmap** collapsed, int32 size)
{
    const uint32 color = UIColorManager::Get()->GetColor(0xFC014E);
    *expanded = GetIcon('lstv', color, size, size);
    *collapsed = GetIcon('lst>', color, size, size);
}

UIList::UIList(uint32 options, ItemHook hook)
    : UIElement(PRect(0, 0, 1, 1), nullptr,
          UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW | UI_RESTRICT_CHILDREN_CLIPPING_RECT
              | UI_DRAW_AFTER_CHILDREN | ((options & 0x808) != 0 ? uint32(UI_REQUIRES_MOUSE_MOVED_EVENTS) : 0u),
          1, 64000, 1, 64000, 0, 0),
      fItemHook(hook)
{
    init(options, true);
}

UIList::UIList(uint32 options)
    : UIElement(PRect(0, 0, 1, 1), nullptr,
          UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW | UI_RESTRICT_CHILDREN_CLIPPING_RECT
              | UI_DRAW_AFTER_CHILDREN | ((options & LIST_DROPS) != 0 ? uint32(UI_REQUIRES_MOUSE_MOVED_EVENTS) : 0u),
          1, 64000, 1, 64000, 0, 0)
{
    init(options, false);
}

void UIList::init(uint32 options, bool withHook)
{
    fOptions = options;
    fGroupKind = 5;
    fRows.SetGrowthStep(kRowsGrowthStep);
    const ListFontMetrics metrics = DefaultListFontMetrics();
    const float h = metrics.height;
    fElementIndent = h;
    fLevelIndent = h;
    fRowSpacing = withHook ? std::max(2.0f, std::floor(UIScale(1.0f) * 0.2f + 0.5f)) : 2;
    if ((options & LIST_NO_SPACING) != 0)
        fElementIndent = fLevelIndent = fRowSpacing = 0;
    UIElement::SetSpacing(fRowSpacing);
    SetDataRect(PRect(0, 0, 64000, 0), 1, 1, false);
    SetAcceptedDropKind(0, 'UIli');
    if ((options & (LIST_DROPS | LIST_FILE_DROPS)) != 0)
        SetAcceptedDropKind(1, '_DRP');
    const int32 size = int32(metrics.textHeight);
    LoadExpanderIcons(&fExpandedImage, &fCollapsedImage, size);
    fDefaultWidth = fFrame.Width();
    fDefaultHeight = fFrame.Height();
    std::lock_guard<std::mutex> lock(sListsMutex);
    liveLists().insert(this);
}

UIList::~UIList()
{
    {
        std::lock_guard<std::mutex> lock(sListsMutex);
        liveLists().erase(this);
    }
    cancelClick();
    fAnimator.Stop();
    if (fGlobalWindow != nullptr)
        fGlobalWindow->UnregisterElement(this);
    for (UIListItem* row : fRows) {
        if (row->fElement != nullptr && !row->fKeptByOwner)
            delete row;
    }
    fRows.MakeEmpty();
}

TList<UIListItem*> UIList::LiveRows(const TList<void*>& pointers)
{
    TList<UIListItem*> rows;
    std::lock_guard<std::mutex> lock(sListsMutex);
    std::unordered_set<const void*> known;
    for (UIList* list : liveLists()) {
        for (UIListItem* row : list->fRows)
            known.insert(row);
    }
    for (void* pointer : pointers) {
        if (known.count(pointer) != 0)
            rows.Add(static_cast<UIListItem*>(pointer));
    }
    return rows;
}

uint32 UIList::EventBit(int32 event)
{
    switch (event) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    case 5: return 16;
    case 6: return 32;
    case 7: return 128;
    case 8: return 256;
    default: return 0;
    }
}

void UIList::sizeElement(UIListItem* row)
{
    UIElement* element = row->PlacedElement();
    if (element->GroupType() != 0) {
        element->CalculateLimits();
        if (element == row) {
            float w = 0, h = 0;
            element->GetPreferredSize(&w, &h);
            element->LayoutAtSize(w, h);
        }
    } else {
        element->ResetPreferredSize();
    }
    float w = 0, h = 0;
    element->GetPreferredSize(&w, &h);
    element->ResizeTo(w, h, true);
}

UIListItem* UIList::AddItem(UIListItem* row, int32 index, UIListItem* parent, bool notAsChild)
{
    needRows();
    int32 position = fRows.Count();
    if (parent == nullptr) {
        if (index >= 0 && index < fRows.Count())
            position = index;
    } else {
        row->fParentItem = parent;
        row->fDepth = int16(parent->fDepth + 1);
        parent->fChildCount++;
        const int32 parentIndex = fRows.IndexOf(parent);
        if (parentIndex >= 0) {
            // After the subtree of the parent's last child, or before its index-th child.
            position = parentIndex + 1;
            int32 seen = 0;
            int32 i = parentIndex + 1;
            for (; i < fRows.Count() && fRows.ItemAt(i)->fDepth > parent->fDepth; i++) {
                if (fRows.ItemAt(i)->fParentItem == parent) {
                    if (index >= 0 && seen == index)
                        break;
                    seen++;
                }
            }
            position = i;
        }
    }
    fRows.AddItem(row, position);
    row->fList = this;
    sizeElement(row);
    if (!notAsChild) {
        UIElement* element = row->PlacedElement();
        RaiseChildGrowthStep(kRowsGrowthStep);
        if (fLayoutEnabled)
            AddChild(element);
        else
            AddChildQuietly(element);
    }
    invalidateCache();
    FilterItem(row);
    if (fLayoutEnabled && Window() != nullptr)
        Relayout(false);
    return row;
}

UIListItem* UIList::AddElementItem(UIElement* element, int32 index, UIListItem* parent)
{
    return AddItem(new UIListItem(this, element), index, parent, false);
}

UIListItem* UIList::AddTextItem(const char* text, int32 index, UIListItem* parent, PFont* font)
{
    return AddItem(new UITextListItem(text, font), index, parent, false);
}

void UIList::RemoveItem(UIListItem* row, bool withChildren)
{
    needRows();
    const int32 index = fRows.IndexOf(row);
    if (index < 0)
        return;
    if (fClickedRow == row)
        fClickedRow = nullptr;
    fRows.RemoveItemAt(index);
    if (row->fParentItem != nullptr && fRows.IndexOf(row->fParentItem) >= 0)
        row->fParentItem->fChildCount--;
    if (row->fElement != nullptr) {
        RemoveChild(row->fElement, false);
        delete row;
    } else {
        RemoveChild(row, false);
    }
    invalidateCache();
    for (int32 i = 0; i < fRows.Count();) {
        UIListItem* other = fRows.ItemAt(i);
        if (other->fParentItem != row) {
            i++;
            continue;
        }
        if (withChildren) {
            other->fParentItem = nullptr;
            RemoveItem(other, true);
            i = 0;
        } else {
            other->fParentItem = nullptr;
            i++;
        }
    }
    if (fLayoutEnabled)
        Relayout(false);
}

void UIList::RemoveItemWithData(void* data)
{
    const int32 index = IndexOfData(data);
    if (index >= 0)
        RemoveItem(fRows.ItemAt(index), false);
}

void UIList::DeleteAllItems()
{
    DropPendingRows();
    fClickedRow = nullptr;
    // Rows that are elements go with the children; only wrapping rows are deleted here.
    TList<UIListItem*> wrappers;
    for (UIListItem* row : fRows) {
        if (row->fKeptByOwner) {
            ReleaseChild(row->PlacedElement());
            // Added again later, the row takes its place in the tree afresh.
            row->fParentItem = nullptr;
            row->fDepth = 0;
            row->fChildCount = 0;
        } else if (row->fElement != nullptr) {
            wrappers.Add(row);
        }
    }
    RemoveAllChildren(false, true);
    for (UIListItem* row : wrappers)
        delete row;
    fRows.MakeEmpty();
    invalidateCache();
}

void UIList::DetachAllItems(TList<UIListItem*>* into, bool release)
{
    needRows();
    fClickedRow = nullptr;
    into->AddList(fRows);
    if (release) {
        for (UIListItem* row : fRows)
            ReleaseChild(row->PlacedElement());
        RemoveAllChildren(false, true);
    }
    fRows.MakeEmpty();
    invalidateCache();
}

void UIList::TakeItemsFrom(UIList* other)
{
    other->needRows();
    DeleteAllItems();
    fRows = std::move(other->fRows);
    other->ReleaseAllChildren();
    other->invalidateCache();
    RaiseChildGrowthStep(kRowsGrowthStep);
    for (UIListItem* row : fRows) {
        row->fList = this;
        if (fLayoutEnabled)
            AddChild(row->PlacedElement());
        else
            AddChildQuietly(row->PlacedElement());
        FilterItem(row);
    }
    invalidateCache();
    if (fLayoutEnabled && Window() != nullptr)
        Relayout(false);
}

void UIList::PrepareForItems(int32 count, bool deleteAll)
{
    // The rows are cleared: those to come go with them.
    DropPendingRows();
    if (deleteAll)
        DeleteAllItems();
    fRows.ClearAndReserve(count);
    invalidateCache();
}

int32 UIList::blockSize(int32 index, bool withSubtree) const
{
    if (!withSubtree)
        return 1;
    const int32 depth = fRows.ItemAt(index)->fDepth;
    int32 end = index + 1;
    while (end < fRows.Count() && fRows.ItemAt(end)->fDepth > depth)
        end++;
    return end - index;
}

void UIList::MoveItems(TList<UIListItem*>* rows, int32 target, bool withSubtrees)
{
    needRows();
    for (UIListItem* row : *rows) {
        const int32 index = fRows.IndexOf(row);
        if (index < 0)
            continue;
        const int32 b = blockSize(index, withSubtrees);
        if ((row->fDragMode & 4) != 0 && target >= 0) {
            int32 found = -1;
            for (int32 i = target; i < fRows.Count(); i++) {
                if (fRows.ItemAt(i)->fGroupId == row->fGroupId) {
                    found = i;
                    break;
                }
            }
            target = found;
        }
        if (index <= target && target < index + b) {
            target += b;
            continue;
        }
        const bool before = target >= 0 && target < index;
        for (int32 j = index; j < index + b; j++) {
            if (j == index && fMoveFilter) {
                const int32 destination = target < 0 ? -1 : (before ? target + (j - index) : target);
                if (!fMoveFilter(this, row, destination))
                    break;
            }
            if (target < 0) {
                fRows.Add(fRows.RemoveItemAt(index));
            } else if (before) {
                fRows.AddItem(fRows.RemoveItemAt(j), target + (j - index));
            } else {
                fRows.AddItem(fRows.RemoveItemAt(index), target - 1);
            }
        }
        if (before)
            target += b;
    }
    invalidateCache();
    Relayout(false);
}

int32 UIList::MoveItem(UIListItem* row, int32 target, bool withSubtree)
{
    needRows();
    const int32 index = fRows.IndexOf(row);
    if (index < 0 || target == index)
        return index < 0 ? -1 : 0;
    const int32 b = blockSize(index, withSubtree);
    if (target > index && target < fRows.Count()) {
        UIListItem* at = fRows.ItemAt(target);
        if (at->fDepth > row->fDepth) {
            while (target + 1 < fRows.Count() && fRows.ItemAt(target + 1)->fDepth > row->fDepth)
                target++;
        } else if (at->fDepth == row->fDepth && target + 1 < fRows.Count()
            && fRows.ItemAt(target + 1)->fDepth > at->fDepth) {
            while (target + 1 < fRows.Count() && fRows.ItemAt(target + 1)->fDepth > at->fDepth)
                target++;
        }
    }
    if (target >= index && target < index + b)
        return -1;
    if (target < 0) {
        for (int32 k = 0; k < b; k++)
            fRows.Add(fRows.RemoveItemAt(index));
    } else if (target > index) {
        for (int32 k = 0; k < b; k++)
            fRows.AddItem(fRows.RemoveItemAt(index), target);
    } else {
        for (int32 j = index; j < index + b; j++)
            fRows.AddItem(fRows.RemoveItemAt(j), target + (j - index));
    }
    invalidateCache();
    Relayout(false);
    return 0;
}

void UIList::SortItems(int (*compare)(const void*, const void*))
{
    needRows();
    fRows.SortItems(compare);
    invalidateCache();
    Relayout(false);
}

int32 UIList::ChildIndex(UIListItem* row, UIListItem* parent) const
{
    needRows();
    const int32 parentIndex = fRows.IndexOf(parent);
    if (parentIndex < 0)
        return -1;
    int32 n = 0;
    for (int32 i = parentIndex + 1; i < fRows.Count(); i++) {
        UIListItem* other = fRows.ItemAt(i);
        if (other->fParentItem != parent)
            continue;
        if (other == row)
            return n;
        n++;
    }
    return -1;
}

UIListItem* UIList::FirstChildOrLeaf(UIListItem* row, bool leaf) const
{
    needRows();
    const int32 index = fRows.IndexOf(row);
    if (index < 0)
        return nullptr;
    for (int32 i = index; i < fRows.Count(); i++) {
        UIListItem* other = fRows.ItemAt(i);
        if (leaf ? (other->fChildCount == 0 && !other->fExpandable) : other->fParentItem == row)
            return other;
    }
    return nullptr;
}

int32 UIList::NextAtLevel(int32 index, int32 direction) const
{
    needRows();
    if (direction == 0 || index < 0 || index >= fRows.Count())
        return index;
    const int32 depth = fRows.ItemAt(index)->fDepth;
    const int32 step = direction > 0 ? 1 : -1;
    for (int32 i = index + step; i >= 0 && i < fRows.Count(); i += step) {
        if (fRows.ItemAt(i)->fDepth <= depth)
            return i;
    }
    return index;
}

void UIList::EnableLayout(bool enable)
{
    fLayoutEnabled = enable;
    if (!enable)
        return;
    FilterAllItems();
    if (Window() != nullptr)
        Relayout(false);
}

void UIList::SetSpacing(float elementIndent, float levelIndent, float spacing)
{
    if (elementIndent >= 0)
        fElementIndent = elementIndent;
    if (levelIndent >= 0)
        fLevelIndent = levelIndent;
    if (spacing >= 0) {
        fRowSpacing = spacing;
        UIElement::SetSpacing(spacing);
    }
    if ((fOptions & LIST_NO_SPACING) != 0) {
        fElementIndent = fLevelIndent = fRowSpacing = 0;
        UIElement::SetSpacing(0);
    }
    invalidateCache();
    Relayout(false);
}

void UIList::GetSpacing(float* elementIndent, float* levelIndent, float* spacing) const
{
    if (elementIndent != nullptr)
        *elementIndent = fElementIndent;
    if (levelIndent != nullptr)
        *levelIndent = fLevelIndent;
    if (spacing != nullptr)
        *spacing = fRowSpacing;
}

int32 UIList::IndexOfData(void* data) const
{
    needRows();
    for (int32 i = 0; i < fRows.Count(); i++) {
        if (fRows.ItemAt(i)->fData == data)
            return i;
    }
    return -1;
}

int32 UIList::IndexOfNthShown(int32 n) const
{
    needRows();
    for (int32 i = 0; i < fRows.Count(); i++) {
        if (fRows.ItemAt(i)->fShown && n-- == 0)
            return i;
    }
    return -1;
}

UIListItem* UIList::NthShownItem(int32 n) const
{
    const int32 index = IndexOfNthShown(n);
    return index < 0 ? nullptr : fRows.ItemAt(index);
}
