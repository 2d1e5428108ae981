// UIList: selection by kinds and groups, clicks and Shift-clicks with their reports,
// expanding and collapsing, and the text and function filters.
#include <algorithm>
#include <cstdlib>

#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"

// The item hook hears of the event before the subscribers do. An event for which EventBit returns
// 0 reaches the hook alone.
void UIList::tell(int32 event, int32 index)
{
    if (fItemHook != nullptr)
        fItemHook(this, event, index);
    const uint32 bit = EventBit(event);
    if (bit != 0)
        Publisher::Notify(bit, index);
}

// With now false the event is only stored, for SendPendingChange to deliver later. There is a
// single slot, so a later report replaces an earlier one.
void UIList::report(int32 event, int32 index, bool now)
{
    if (now) {
        tell(event, index);
    } else {
        fPendingEvent = event;
        fPendingRow = index;
    }
}

void UIList::cancelClick(int32 expanded)
{
    if (fClickToken != 0 && fClickCancel)
        fClickCancel(fClickToken, expanded);
    // 0 means that no click is under way. It is set even without a cancel function, so a stale
    // token can't be cancelled later.
    fClickToken = 0;
}

// Overwrites fClickToken, so callers run cancelClick first; otherwise the token of an earlier
// click would be lost without being cancelled.
void UIList::startClick(UIListItem* row, bool allowStart)
{
    if (!fClickStart || !allowStart)
        return;
    fClickToken = fClickStart(this, row);
    fClickedRow = row;
    fClickedCorner = rowFrame(row).LeftTop();
    fClickedPosition = DataPosition();
}

// Stays at 1 unless the list's root is something other than the window's root element and has a
// nonzero layer id; only then is the layer asked for its opacity.
float UIList::layerOpacity()
{
    float opacity = 1;
    UIElement* root = RootAncestor();
    if (Window() == nullptr || root == Window()->RootElement())
        return opacity;
    const layer_id id = Window()->LayerIdOf(root);
    if (id != 0)
        Window()->GetLayerInfo(id, nullptr, &opacity, nullptr, nullptr);
    return opacity;
}

void UIList::Notify(uint32 code)
{
    if (code == 'Drag' || code == 'Hide' || code == 'Remo')
        cancelClick();
}

void UIList::SetItemExpanded(UIListItem* row, bool expanded)
{
    needRows();
    if (row == nullptr || row->fExpanded == expanded)
        return;
    cancelClick(expanded ? 1 : 0);
    row->SetExpanded(expanded);
    // Whether a row is shown depends on its ancestors being expanded, so the filter has to run
    // again before the layout.
    FilterAllItems();
    layoutIfEnabled();
    tell(6, IndexOf(row));
}

void UIList::ExpandItemAt(int32 index)
{
    SetItemExpanded(ItemAt(index), true);
}

void UIList::CollapseItemAt(int32 index)
{
    SetItemExpanded(ItemAt(index), false);
}

void UIList::expandEveryRow()
{
    for (UIListItem* row : fRows)
        row->SetExpanded(true);
}

void UIList::ExpandAll()
{
    needRows();
    expandEveryRow();
    FilterAllItems();
    layoutIfEnabled();
    // The hook gets index 0 and the subscribers get -1, so tell(), which passes the same index to
    // both, doesn't fit here.
    if (fItemHook != nullptr)
        fItemHook(this, 6, 0);
    Publisher::Notify(LIST_EVENT_EXPANDED, -1);
}

void UIList::CollapseAll()
{
    needRows();
    for (UIListItem* row : fRows)
        row->SetExpanded(false);
    FilterAllItems();
    layoutIfEnabled();
    Publisher::Notify(LIST_EVENT_COLLAPSED, 0);
}

// Calls itself for deeper levels, and only the outermost call, level 0, filters and lays out. For
// a row A with child B and grandchild C, the calls run at levels 0, 1 and 2, and the filter runs
// once after all three are expanded. The expansion events go out before that, while fShown still
// has its old values.
void UIList::ExpandChildren(UIListItem* row, bool allLevels, int32 level)
{
    needRows();
    if (!row->fExpanded) {
        row->SetExpanded(true);
        Publisher::Notify(LIST_EVENT_EXPANDED, IndexOf(row));
    }
    for (int32 i = 0; i < fRows.Count(); i++) {
        UIListItem* child = fRows.ItemAt(i);
        if (child->fParentItem != row)
            continue;
        if (allLevels) {
            ExpandChildren(child, true, level + 1);
        } else if (!child->fExpanded) {
            child->SetExpanded(true);
            Publisher::Notify(LIST_EVENT_EXPANDED, i);
        }
    }
    if (level == 0) {
        FilterAllItems();
        layoutIfEnabled();
    }
}

// The row itself keeps its state. A child that is already collapsed is skipped along with its
// whole branch, so expanded rows beneath it stay expanded and reappear as they were. However many
// rows collapse, one event goes out, with the index of the outermost row.
void UIList::CollapseChildren(UIListItem* row, bool allLevels, int32 level)
{
    needRows();
    for (UIListItem* child : fRows) {
        if (child->fParentItem != row || !child->fExpanded)
            continue;
        if (allLevels)
            CollapseChildren(child, true, level + 1);
        child->SetExpanded(false);
    }
    if (level == 0) {
        FilterAllItems();
        layoutIfEnabled();
        Publisher::Notify(LIST_EVENT_COLLAPSED, IndexOf(row));
    }
}

void UIList::ToggleChildren(UIListItem* row)
{
    needRows();
    bool anyExpanded = false;
    for (UIListItem* child : fRows) {
        // Only children that have children of their own count here, so an expanded leaf can't turn
        // the toggle into a collapse. If one of two such children is expanded, both collapse; the
        // next call expands both.
        if (child->fParentItem == row && child->fChildCount > 0 && child->fExpanded)
            anyExpanded = true;
    }
    for (UIListItem* child : fRows) {
        if (child->fParentItem == row)
            child->SetExpanded(!anyExpanded);
    }
    FilterAllItems();
    layoutIfEnabled();
    const int32 index = IndexOf(row);
    if (anyExpanded) {
        Publisher::Notify(LIST_EVENT_COLLAPSED, index);
    } else {
        if (fItemHook != nullptr)
            fItemHook(this, 6, index);
        Publisher::Notify(LIST_EVENT_EXPANDED, index);
    }
}

void UIList::SelectItemAt(int32 index, bool notify)
{
    // Pending rows are made only when the index lies beyond the rows that exist, which spares
    // their making for a selection near the top.
    if (index >= fRows.Count())
        needRows();
    UIListItem* row = ItemAt(index);
    if (row == nullptr)
        return;
    row->Select();
    if (notify)
        Publisher::Notify(LIST_EVENT_SELECTED, index);
    else
        report(2, index, false);
}

void UIList::DeselectItemAt(int32 index)
{
    if (index >= fRows.Count())
        needRows();
    UIListItem* row = ItemAt(index);
    if (row == nullptr)
        return;
    row->Deselect();
    Publisher::Notify(LIST_EVENT_DESELECTED, index);
}

// The ends may come in either order and are clamped. With 10 rows in the list after needRows,
// SelectRange(12, 7) becomes 9 and 7 and selects rows 7 to 9.
void UIList::SelectRange(int32 a, int32 b, bool notify)
{
    if (std::max(a, b) >= fRows.Count())
        needRows();
    // std::clamp needs a lower bound no greater than the upper one; an empty list would give it 0
    // and -1.
    if (fRows.Count() == 0)
        return;
    a = std::clamp(a, 0, fRows.Count() - 1);
    b = std::clamp(b, 0, fRows.Count() - 1);
    for (int32 i = std::min(a, b); i <= std::max(a, b); i++)
        fRows.ItemAt(i)->Select();
    if (notify)
        Publisher::Notify(LIST_EVENT_SELECTED, -1);
}

// Unlike SelectRange, this doesn't make pending rows: rows that don't exist yet have no selection
// to clear.
void UIList::DeselectRange(int32 a, int32 b, bool notify)
{
    if (fRows.Count() == 0)
        return;
    a = std::clamp(a, 0, fRows.Count() - 1);
    b = std::clamp(b, 0, fRows.Count() - 1);
    for (int32 i = std::min(a, b); i <= std::max(a, b); i++)
        fRows.ItemAt(i)->Deselect();
    if (notify)
        Publisher::Notify(LIST_EVENT_DESELECTED, -1);
}

void UIList::SelectAll()
{
    needRows();
    for (int32 i = 0; i < fRows.Count(); i++) {
        UIListItem* row = fRows.ItemAt(i);
        if (row->fSelected)
            continue;
        // The hook is told before the row changes, so it still finds the row unselected.
        if (fItemHook != nullptr)
            fItemHook(this, 2, i);
        row->Select();
    }
    Publisher::Notify(LIST_EVENT_SELECTED, -1);
}

// A negative index spares no row. Subscribers hear one event, and only if a row was really
// deselected.
void UIList::DeselectAllExcept(int32 index)
{
    bool any = false;
    for (int32 i = 0; i < fRows.Count(); i++) {
        UIListItem* row = fRows.ItemAt(i);
        if (i == index || !row->fSelected)
            continue;
        if (fItemHook != nullptr)
            fItemHook(this, 3, i);
        row->Deselect();
        any = true;
    }
    if (any)
        Publisher::Notify(LIST_EVENT_DESELECTED, -1);
}

void UIList::DeselectAll()
{
    for (UIListItem* row : fRows)
        row->Deselect();
}

// The row's fSelectionKind decides which other rows lose their selection. Kind 0 clears all unless
// toggling, and kind 1 clears all. Kinds 2 and 3 go by group across the whole list, while 4 to 7
// look only at rows with the same parent. Kind 254 is reported but never selected here.
void UIList::HandleItemClick(UIListItem* row, bool toggle, bool notifyNow, bool allowStart,
    bool keepOthers)
{
    if (!notifyNow) {
        // Drops the event stored by an earlier click, so that SendPendingChange can't deliver it
        // for this one.
        fPendingEvent = -1;
        fPendingRow = 0;
    }
    const int32 index = IndexOf(row);
    if (row->fSelected) {
        if (!toggle) {
            // A plain click on one of several selected rows reduces the selection to that row,
            // unless keepOthers is set.
            if (row->fSelectionKind != 254 && !keepOthers)
                DeselectAllExcept(index);
            cancelClick();
            startClick(row, allowStart);
            report(5, index, notifyNow);
        } else {
            row->Deselect();
            cancelClick();
            report(3, index, notifyNow);
        }
        return;
    }
    // Deselects the selected rows that match, telling the hook of each first.
    auto deselectWhere = [&](auto matches, bool hookAlways) {
        for (int32 i = 0; i < fRows.Count(); i++) {
            UIListItem* other = fRows.ItemAt(i);
            if (!other->fSelected || !matches(other))
                continue;
            if (fItemHook != nullptr && hookAlways)
                fItemHook(this, 3, i);
            other->Deselect();
        }
    };
    const uint8 kind = row->fSelectionKind;
    auto all = [](UIListItem*) { return true; };
    switch (kind) {
    case 0:
        // LIST_SINGLE_SELECTION overrides toggling. The option for the hook decides only whether
        // it is told; the rows are deselected either way.
        if (!toggle || (fOptions & LIST_SINGLE_SELECTION) != 0)
            deselectWhere(all, (fOptions & LIST_HOOK_DESELECTIONS) != 0);
        row->Select();
        cancelClick();
        if (Window() != nullptr) {
            // In a layer with opacity below 0.1 the row is still selected, but no click is
            // started.
            if (layerOpacity() < 0.1f)
                fClickToken = 0;
            else
                startClick(row, allowStart);
        }
        break;
    case 1:
        deselectWhere(all, true);
        row->Select();
        cancelClick();
        startClick(row, allowStart);
        break;
    case 2: case 3: case 4: case 5: case 6: case 7: {
        const int32 group = row->fGroupId;
        UIListItem* parent = row->fParentItem;
        // Suppose A and B are in group 1, C is in group 2, and A and C are selected. Clicking B
        // deselects A if B is of kind 2, keeping one row per group, but deselects C if B is of
        // kind 3, keeping the selection within one group.
        auto matches = [&](UIListItem* other) {
            switch (kind) {
            case 2: return other->fGroupId == group;
            case 3: return other->fGroupId != group;
            case 4: return !toggle && other->fParentItem == parent;
            case 5: return other->fParentItem == parent;
            case 6: return other->fParentItem == parent && other->fGroupId == group;
            default: return other->fParentItem == parent && other->fGroupId != group;
            }
        };
        deselectWhere(matches, true);
        row->Select();
        cancelClick();
        startClick(row, allowStart);
        break;
    }
    case 254:
        break;
    default:
        return;
    }
    report(2, index, notifyNow);
}

// Extends from the selected row nearest to the clicked one. On a tie the lower index wins, because
// the comparison is strict: with rows 2 and 8 selected and a click on row 5, the range is 2 to 5.
void UIList::ExtendSelectionTo(UIListItem* row, bool notifyNow)
{
    const int32 k = IndexOf(row);
    int32 nearest = -1;
    for (int32 i = 0; i < fRows.Count(); i++) {
        if (!fRows.ItemAt(i)->fSelected)
            continue;
        if (nearest < 0 || std::abs(i - k) < std::abs(nearest - k))
            nearest = i;
    }
    if (nearest < 0) {
        if (!row->fSelected)
            HandleItemClick(row, true, notifyNow, true, false);
        return;
    }
    for (int32 i = std::min(k, nearest); i <= std::max(k, nearest); i++) {
        UIListItem* other = fRows.ItemAt(i);
        // Hidden rows are skipped, so nothing is selected out of sight. Toggle is passed as true
        // because a plain click on a kind 0 row would clear the rows selected just before.
        if (other->fShown && !other->fSelected)
            HandleItemClick(other, true, notifyNow, true, false);
    }
}

void UIList::SendPendingChange()
{
    if (fPendingEvent < 0)
        return;
    tell(fPendingEvent, fPendingRow);
}

void UIList::NotifyItemChanged(UIListItem* row)
{
    PMutexLocker lock(fItemLock);
    tell(1, IndexOf(row));
}

int32 UIList::CountSelectedItems() const
{
    int32 count = 0;
    for (UIListItem* row : fRows)
        count += row->fSelected ? 1 : 0;
    return count;
}

int32 UIList::IndexOfNthSelected(int32 n) const
{
    for (int32 i = 0; i < fRows.Count(); i++) {
        // n counts from 0 and drops only on selected rows, since && skips the decrement for the
        // others. With rows 1, 4 and 6 selected, n = 1 gives index 4.
        if (fRows.ItemAt(i)->fSelected && n-- == 0)
            return i;
    }
    return -1;
}

UIListItem* UIList::NthSelectedItem(int32 n) const
{
    const int32 index = IndexOfNthSelected(n);
    return index < 0 ? nullptr : fRows.ItemAt(index);
}

TList<UIListItem*> UIList::GetSelectedItems() const
{
    TList<UIListItem*> selected;
    const std::function<bool(UIListItem*)> isSelected = [](UIListItem* row) {
        return row->IsSelected();
    };
    for (UIListItem* row : fRows) {
        if (isSelected(row))
            selected.Add(row);
    }
    return selected;
}

bool UIList::FilterItem(UIListItem* row)
{
    // A row hidden now keeps the frame it has: it must be where the placement put it.
    settleRows();
    for (UIListItem* ancestor = row->fParentItem; ancestor != nullptr;
         ancestor = ancestor->fParentItem) {
        if (!ancestor->fExpanded) {
            row->fShown = false;
            return false;
        }
    }
    // The filter function returns true for a row to be hidden, not for one to be kept.
    if ((!fFilterText.IsEmpty() && row->LacksText(fFilterText.String()))
        || (fFilterFunction && fFilterFunction(row))) {
        row->fShown = false;
        return false;
    }
    row->fShown = true;
    // A match brings its ancestors back even if they failed the filter themselves. In
    // FilterAllItems a parent must therefore come before its children in fRows, or its own later
    // test would hide it again.
    for (UIListItem* ancestor = row->fParentItem; ancestor != nullptr;
         ancestor = ancestor->fParentItem)
        ancestor->fShown = true;
    return true;
}

void UIList::FilterAllItems()
{
    for (UIListItem* row : fRows)
        FilterItem(row);
    invalidateCache();
}

void UIList::SetFilterText(const char* text)
{
    needRows();
    fFilterText.SetTo(text != nullptr ? text : "");
    // FilterItem hides everything under a collapsed ancestor before it looks at the text, so
    // matches there would be missed without this. Clearing the filter doesn't collapse the rows
    // again.
    if (!fFilterText.IsEmpty())
        expandEveryRow();
    FilterAllItems();
    layoutIfEnabled();
}

void UIList::SetFilterFunction(FilterFunction function)
{
    needRows();
    fFilterFunction = std::move(function);
    if (fFilterFunction)
        expandEveryRow();
    FilterAllItems();
    layoutIfEnabled();
}
