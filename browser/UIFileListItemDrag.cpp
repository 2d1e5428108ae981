// UIFileListItem: a drag resting on the row. Entering with a dragged message starts the
// one-shot 'over' timer, which calls the owner's handler after the delay; leaving the row,
// releasing a button anywhere in the window, leaving the window and deleting the row each
// cancel it.
#include "browser/UIFileListItem.h"

#include "browser/LiveContentViews.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kDragOverTimerId = 'over';

} // namespace

void UIFileListItem::AttachedToWindow()
{
    UIListItem::AttachedToWindow();
    if (UIWindowBase* window = Window())
        window->RegisterElement(this, false, false, true);
}

void UIFileListItem::DetachedFromWindow()
{
    // Its previews are counted in its window's lists only.
    LiveContentViews::Shared().Forget(this);
    removeDragOverTimer();
    if (UIWindowBase* window = Window())
        window->UnregisterElement(this);
    UIListItem::DetachedFromWindow();
}

void UIFileListItem::SetDragOverHandler(std::function<void(UIFileListItem*)> handler, int64 delay)
{
    extras().dragOverHandler = std::move(handler);
    fExtras->dragOverDelay = delay;
}

void UIFileListItem::SetDragOverDelay(int64 delay)
{
    if (fExtras != nullptr || delay != 0)
        extras().dragOverDelay = delay;
}

void UIFileListItem::MouseMoved(PPoint, UITransitMode transit, PMessage* dragged)
{
    if (transit == UI_ENTERED) {
        if (dragged != nullptr) {
            if (DragOverDelay() > 0 && fExtras->dragOverHandler)
                startDragOverTimer();
            fDragOver = true;
        }
        Invalidate();
    } else if (transit == UI_EXITED) {
        if (DragOverDelay() > 0)
            removeDragOverTimer();
        fDragOver = false;
        Invalidate();
    }
}

void UIFileListItem::GlobalMouseUp()
{
    removeDragOverTimer();
}

void UIFileListItem::startDragOverTimer()
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    removeDragOverTimer();
    Extras& drag = extras();
    drag.dragOverTarget = std::make_shared<DragOverTarget>();
    drag.dragOverTarget->row = this;
    drag.dragOverTimer = window->Timer()->AddTimer(
        [target = drag.dragOverTarget, window](int32) {
            if (!window->LockWindow())
                return false;
            UIFileListItem* row = target->row;
            if (row != nullptr) {
                // Once only: the row forgets the timer before the handler runs.
                row->fExtras->dragOverTimer = PTimerHandle();
                row->fExtras->dragOverTarget.reset();
                target->row = nullptr;
                if (row->fExtras->dragOverHandler)
                    row->fExtras->dragOverHandler(row);
            }
            window->UnlockWindow();
            return false;
        },
        kDragOverTimerId, drag.dragOverDelay, 0, 0, false);
}

void UIFileListItem::removeDragOverTimer()
{
    if (fExtras == nullptr)
        return;
    UIWindowBase* window = Window();
    if (fExtras->dragOverTarget != nullptr) {
        // Removing a timer is only queued: a call already due must find no row.
        const bool locked = window != nullptr && window->LockWindow();
        fExtras->dragOverTarget->row = nullptr;
        if (locked)
            window->UnlockWindow();
        fExtras->dragOverTarget.reset();
    }
    if (fExtras->dragOverTimer.IsValid() && window != nullptr)
        window->Timer()->RemoveTimer(fExtras->dragOverTimer);
    fExtras->dragOverTimer = PTimerHandle();
}
