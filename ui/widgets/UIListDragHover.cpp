// The drag hover of a list: the timer that toggles a row a drag rests on, and the dotted
// frame that marks that row.
#include "ui/widgets/UIListDragHover.h"

#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"

ListDragHover::~ListDragHover()
{
    fLink->list.store(nullptr);
}

void ListDragHover::Stop()
{
    if (fTimer != nullptr && fHandle.IsValid())
        fTimer->RemoveTimer(fHandle);
    fTimer = nullptr;
    fHandle = PTimerHandle();
    fRow = nullptr;
    fGeneration++;
}

void ListDragHover::Follow(UIList* list, UIWindowBase* window, UIListItem* row)
{
    Stop();
    PTimer* timer = row != nullptr && window != nullptr ? window->Timer() : nullptr;
    if (timer == nullptr)
        return;
    fRow = row;
    fLink->list.store(list);
    fTimer = timer;
    const uint64 generation = fGeneration;
    std::shared_ptr<Link> link = fLink;
    // The window's timer service ends before the window goes, so the window outlives
    // every call; a closed window gives no lock and the call does nothing.
    fHandle = fTimer->AddTimer(
        [window, link, generation](int32) {
            if (!window->LockWindow())
                return false;
            if (UIList* hovered = link->list.load())
                hovered->dragHoverFired(generation);
            window->UnlockWindow();
            return false;
        },
        'ove2', fDelay, 0, 0, false);
}

void UIList::SetDragHoverDelay(int64 microseconds)
{
    fDragHover.Enable(microseconds);
    SetFlags(Flags() | UI_REQUIRES_MOUSE_MOVED_EVENTS);
}

UIListItem* UIList::HoveredItem() const
{
    return fDragHover.Row();
}

void UIList::followDragHover(UIListItem* row)
{
    UIListItem* old = fDragHover.Row();
    if (row == old)
        return;
    fDragHover.Follow(this, Window(), row);
    for (UIListItem* changed : {old, row}) {
        if (changed != nullptr && IndexOf(changed) >= 0)
            InvalidateRect(rowFrame(changed).InsetByCopy(-1, -1));
    }
}

void UIList::dragHoverFired(uint64 generation)
{
    if (!fDragHover.IsCurrent(generation) || Window() == nullptr)
        return;
    UIListItem* row = fDragHover.Row();
    // The row may have gone while the timer waited.
    if (IndexOf(row) < 0 || (row->fChildCount == 0 && !row->fExpandable))
        return;
    SetItemExpanded(row, !row->fExpanded);
}

void UIListItem::DrawHover(PBitmap& bitmap)
{
    if (fList == nullptr || fList->HoveredItem() != this)
        return;
    const PRect frame = fList->rowFrame(this);
    const int32 left = int32(frame.left), top = int32(frame.top);
    const int32 right = int32(frame.right) - 1, bottom = int32(frame.bottom) - 1;
    auto dot = [&](int32 x, int32 y) {
        if (((x + y) & 1) == 0)
            PBitmap::FillRect(bitmap, PRect(float(x), float(y), float(x + 1), float(y + 1)), 1,
                0xC000AA00);
    };
    for (int32 x = left; x <= right; x++) {
        dot(x, top);
        if (bottom != top)
            dot(x, bottom);
    }
    for (int32 y = top + 1; y < bottom; y++) {
        dot(left, y);
        if (right != left)
            dot(right, y);
    }
}
