// UIList: presses on rows and on the empty area (band selection), the drag hover, insert
// mark and drop target while a drag moves over the list, and auto-scroll near its edges.
#include <algorithm>

#include "core/PMessage.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Compares the pointer without reading the row, so it may be asked after a handler has destroyed
// it.
bool rowStillPressed(UIListItem* row)
{
    return UIListItem::RowInMouseDown() == row;
}

} // namespace

void UIList::AttachedToWindow()
{
    UIElement::AttachedToWindow();
    if ((fOptions & LIST_AUTO_SCROLL) != 0 && Window() != nullptr) {
        Window()->RegisterElement(this, false, true, false);
        fGlobalWindow = Window();
    }
}

void UIList::DetachedFromWindow()
{
    fDragHover.Stop();
    UIElement::DetachedFromWindow();
}

// Either starts a band selection, which runs until the mouse tracking ends, or treats the press as
// a click on the empty area and tells the item hook and the subscribers.
void UIList::MouseDown(PPoint point, uint32 buttons, int32, uint32 modifiers)
{
    needRows();
    fLastButton = buttons;
    fLastPoint = point;
    UIWindowBase* window = Window();
    if ((fOptions & LIST_BAND_SELECTION) != 0 && buttons == 1 && window != nullptr) {
        {
            OptionalWindowLock lock(window);
            // With either of the two lowest modifier bits held, the selection stays and the band
            // works on top of it.
            if ((modifiers & 3) == 0)
                DeselectAll();
            fBandStart = fBandEnd = point;
            fBandActive = true;
            const int32 at = IndexAtY(point.y);
            // A press below the last row anchors the band one past the end, so dragging upwards
            // can still reach the last row.
            fBandFirst = at >= 0 ? at : CountItems();
            fBandLast = fBandFirst;
            fBandEmpty = true;
        }
        // The lock taken above is released before the tracking starts, and each step takes it
        // anew, so it is not held by this function between two moves.
        window->TrackMouse([this, window](PPoint p) {
            OptionalWindowLock lock(window);
            bandUpdate(p);
            return 20000;
        });
        OptionalWindowLock lock(window);
        fBandActive = false;
        Invalidate();
        SendPendingChange();
        return;
    }
    OptionalWindowLock lock(window);
    if ((fOptions & LIST_DESELECT_ON_EMPTY_CLICK) != 0)
        DeselectAllExcept(-1);
    cancelClick();
    if (fItemHook != nullptr)
        fItemHook(this, 7, 0);
    Publisher::Notify(buttons == 1 ? LIST_EVENT_EMPTY_CLICK : LIST_EVENT_EMPTY_OTHER_CLICK, 0);
}

// Keeps the anchor in fBandFirst and the last reached row in fBandLast, and changes only what
// moved between them. With anchor 5 and last row 8, a move to row 6 deselects 6 to 8 and then
// selects 5 to 6, which brings row 6 back.
void UIList::bandUpdate(PPoint p)
{
    fBandEnd = p;
    const PRect bounds = ShownItemsBounds();
    const PRect band = PRect::FromPoints(fBandStart, fBandEnd);
    if (bounds.IsValid() && band.Intersection(bounds).IsValid()) {
        if (fBandEmpty) {
            // The rows were deselected when the band left them, so it grows from the anchor again.
            fBandLast = fBandFirst;
            fBandEmpty = false;
        }
        int32 b = IndexAtY(p.y);
        if (b >= 0) {
            const int32 at = IndexAtY(fBandStart.y);
            fBandFirst = at >= 0 ? at : CountItems();
        } else if (p.y >= bounds.bottom) {
            b = CountItems() - 1;
        }
        int32 from, to;
        // The band runs upwards from the anchor, or did at the last step. With anchor 5, last row
        // 2 and the pointer now on 4, rows 2 to 4 are deselected and 4 to 5 selected.
        if (b < fBandFirst || fBandLast < fBandFirst) {
            if (fBandLast < b)
                DeselectRange(fBandLast, b, false);
            from = b;
            to = fBandFirst;
        } else {
            if (b < fBandLast)
                DeselectRange(b, fBandLast, false);
            from = fBandFirst;
            to = b;
        }
        SelectRange(from, to, false);
        fBandLast = b;
    } else if (!fBandEmpty) {
        // The band no longer touches the rows, so what it had covered is given back once;
        // fBandEmpty prevents a repeat on further moves.
        DeselectRange(fBandLast, fBandFirst, false);
        fBandEmpty = true;
    }
    Invalidate();
}

// Handles the expander first, then double clicks, then other buttons, and last selection and
// dragging. The window is locked in short stretches, and the row is checked between them because
// hooks and subscribers may destroy it.
void UIList::rowPressed(UIListItem* row, PPoint point, uint32 buttons, int32 clicks,
    uint32 modifiers)
{
    UIWindowBase* window = Window();
    fLastPoint = point;
    fLastButton = buttons;
    {
        OptionalWindowLock lock(window);
        if (row->fChildCount > 0 || row->fExpandable) {
            // The stored rectangle is relative to the row and its depth: with the list's left edge
            // at 0, a level indent of 16 and depth 2, an expander from 2 to 14 is tested at 34 to
            // 46.
            PRect expander = row->fExpanderRect;
            const float dx = fFrame.left + float(row->fDepth) * fLevelIndent;
            const float dy = rowFrame(row).top;
            expander = PRect(expander.left + dx, expander.top + dy, expander.right + dx,
                expander.bottom + dy);
            if (expander.Contains(point)) {
                if ((modifiers & 2) != 0)
                    ToggleChildren(row);
                else
                    SetItemExpanded(row, !row->fExpanded);
                return;
            }
        }
    }
    if (clicks != 1 && clicks != 2)
        return;
    // With this option the second press of a right double click goes through the context branch
    // again instead of counting as a double click.
    const bool contextDouble = clicks == 2 && buttons == 2
        && (fOptions & LIST_RIGHT_DOUBLE_IS_CONTEXT) != 0;
    if (clicks == 2 && !contextDouble) {
        NotifyItemChanged(row);
        return;
    }
    if (buttons != 1 || contextDouble) {
        {
            OptionalWindowLock lock(window);
            // A row that is already selected keeps the whole selection, so the context event can
            // apply to all of it.
            if ((fOptions & LIST_CONTEXT_SELECTS) != 0 && !row->fSelected) {
                HandleItemClick(row, (modifiers & 2) != 0, false, false, false);
                Invalidate();
            }
            if (fItemHook != nullptr)
                fItemHook(this, 4, IndexOf(row));
        }
        // The hook above runs the owner's code, so the row is checked again before its index is
        // looked up.
        if (rowStillPressed(row)) {
            OptionalWindowLock lock(window);
            Publisher::Notify(LIST_EVENT_CONTEXT, IndexOf(row));
        }
        return;
    }
    const bool toggle = (modifiers & 2) != 0;
    const bool keepOthers = (modifiers & 4) != 0;
    bool wasSelected = false;
    {
        OptionalWindowLock lock(window);
        // A single-selection list ignores the extend bit. When the selection is extended,
        // wasSelected stays false and finishClick has nothing left to do.
        if ((fOptions & LIST_SINGLE_SELECTION) != 0 || (modifiers & 1) == 0) {
            wasSelected = row->fSelected;
            if (!wasSelected) {
                HandleItemClick(row, toggle, false, true, keepOthers);
                Invalidate();
            }
        } else {
            ExtendSelectionTo(row, false);
            Invalidate();
        }
    }
    // A press on a selected row is decided when the pointer is released or moves away: a
    // drag keeps the whole selection, a click selects the row alone.
    auto finishClick = [&] {
        if (!wasSelected || !rowStillPressed(row))
            return;
        OptionalWindowLock lock(window);
        HandleItemClick(row, toggle, false, true, keepOthers);
        Invalidate();
    };
    auto sendPending = [&] {
        if (!rowStillPressed(row))
            return;
        OptionalWindowLock lock(window);
        SendPendingChange();
    };
    // No drag can start from this row, so the postponed click is decided at once.
    if ((fOptions & LIST_DRAGGABLE) == 0 || (row->fDragMode & 3) == 1 || window == nullptr) {
        finishClick();
        sendPending();
        return;
    }
    if (window->WaitForDragStart()) {
        PPoint position;
        int32 held = 0;
        window->GetMouse(&position, &held);
        // The button may have been released by now, and then no drag is begun. On this path
        // finishClick is skipped, so the selection stays whole.
        if (held == 1)
            dragRows(row, point);
        // The drag may have removed the row or the list from the window; the pending change is
        // sent only when both are still there.
        if (rowStillPressed(row) && window->HasElement(row) && window->HasElement(this))
            sendPending();
        return;
    }
    finishClick();
    sendPending();
}

PRect UIList::insertMarkRect(int32 index, bool after) const
{
    UIListItem* row = ItemAt(index);
    if (row == nullptr)
        return PRect(fFrame.left, fFrame.top, fFrame.right, fFrame.top + fRowSpacing);
    const PRect r = rowFrame(row);
    if (after)
        return PRect(fFrame.left, r.bottom, fFrame.right, r.bottom + fRowSpacing);
    if (index == 0)
        return PRect(fFrame.left, r.top, fFrame.right, r.top + fRowSpacing);
    return PRect(fFrame.left, r.top - fRowSpacing, fFrame.right, r.top);
}

// A point in the gap between rows is tried again 4 units lower and then 4 units higher, this time
// for rows of any parent.
int32 UIList::rowNear(PPoint point, UIListItem* parent) const
{
    int32 index = IndexAtPoint(point, parent);
    if (index < 0)
        index = IndexAtPoint(PPoint(point.x, point.y + 4), AnyParent());
    if (index < 0)
        index = IndexAtPoint(PPoint(point.x, point.y - 4), AnyParent());
    return index;
}

void UIList::MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged)
{
    if (dragged != nullptr)
        needRows();
    OptionalWindowLock lock(Window());
    const bool inside = transit == UI_INSIDE || transit == UI_ENTERED;
    // Without a drag message (the drag left the window or ended) nothing is hovered.
    if (fDragHover.Enabled())
        followDragHover(dragged != nullptr && inside ? ItemAt(rowNear(point, AnyParent())) : nullptr);
    // Lists that drop into rows highlight a target row and return before the insert mark is dealt
    // with.
    if ((fOptions & (LIST_DROP_INTO_PARENTS | LIST_DROP_INTO_GROUPS)) != 0) {
        int32 target = -1;
        if (dragged != nullptr && inside) {
            const int32 at = rowNear(point, AnyParent());
            UIListItem* row = ItemAt(at);
            if (row != nullptr) {
                const bool into = ((fOptions & LIST_DROP_INTO_PARENTS) != 0 && row->fChildCount > 0)
                    || ((fOptions & LIST_DROP_INTO_GROUPS) != 0 && (row->fGroupId & 1) != 0);
                // A row that cannot take the drop passes it to its parent: over a plain row below
                // row 4 the target is 4.
                target = into ? at : IndexOf(row->fParentItem);
            }
        }
        if (target != fDropTarget) {
            fDropTarget = target;
            Invalidate();
        }
        return;
    }
    if (fInsertMark >= 0 && (dragged == nullptr || !inside)) {
        // The old strip is worked out before fInsertMark is reset, as its rectangle depends on it.
        InvalidateRect(insertMarkRect(fInsertMark, fInsertAfter));
        fInsertMark = -1;
    }
    const bool rows = dragged != nullptr
        && (dragged->what == 'UIli'
            || (dragged->what == '_DRP' && (fOptions & (LIST_DROPS | LIST_FILE_DROPS))
                    == (LIST_DROPS | LIST_FILE_DROPS)));
    if (rows && inside) {
        const uint32 reorder = LIST_DRAGGABLE | LIST_DROPS | LIST_REORDER;
        if ((fOptions & reorder) != reorder
            && ((fOptions & LIST_DROP_INTO_GROUPS) != 0 || (fOptions & LIST_DROPS) == 0))
            return;
        int32 d = IndexAtPoint(point, underParent(dragged));
        if (d < 0)
            d = rowNear(point, AnyParent());
        if (d < 0)
            d = CountItems() - 1;
        // The row's middle decides: for a row from 40 to 60, y = 49 inserts before it and y = 50
        // after it. In an empty list d is -1, which gives index 0, before.
        const bool before = d < 0
            || point.y < rowFrame(ItemAt(d)).top + rowFrame(ItemAt(d)).Height() * 0.5f;
        const int32 index = d < 0 ? 0 : d;
        // The field stores the opposite of before, so equal values mean that the side has changed.
        // The old and new strips are then repainted together.
        if (fInsertMark != index || fInsertAfter == before) {
            PRect dirty;
            const bool hadMark = fInsertMark >= 0;
            if (hadMark)
                dirty = insertMarkRect(fInsertMark, fInsertAfter);
            fInsertMark = index;
            fInsertAfter = !before;
            const PRect fresh = insertMarkRect(fInsertMark, fInsertAfter);
            dirty = hadMark ? dirty.Union(fresh) : fresh;
            if (dirty.IsValid())
                InvalidateRect(dirty);
        }
    }
    // Keeps the last position after the mark itself has been reset to -1.
    if (fInsertMark >= 0)
        fLastInsertMark = fInsertMark;
}

// Scrolls while a drag rests near an edge, within one line height of it. With a line height of 16
// and a list from 100 to 400, y from 100 to just under 116 starts mode 1, and y between 384 and
// 400 mode 2. Elsewhere a running animation gets mode 0. In a list too low for both strips the
// upper one wins.
void UIList::GlobalMouseMoved(PPoint point, PMessage* dragged)
{
    if (dragged != nullptr)
        needRows();
    UIWindowBase* window = Window();
    if (point.x < fFrame.left || point.x > fFrame.right || (fOptions & LIST_AUTO_SCROLL) == 0
        || dragged == nullptr || IsHiddenOrDetached() || window == nullptr) {
        if (fAnimator.IsRunning())
            fAnimator.Start(0, window, animationFunction());
        return;
    }
    OptionalWindowLock lock(window);
    const float h = DefaultListFontMetrics().lineHeight;
    if (fFrame.top <= point.y && point.y < fFrame.top + h)
        fAnimator.Start(1, window, animationFunction());
    else if (fFrame.bottom - h < point.y && point.y < fFrame.bottom)
        fAnimator.Start(2, window, animationFunction());
    else if (fAnimator.IsRunning())
        fAnimator.Start(0, window, animationFunction());
}

