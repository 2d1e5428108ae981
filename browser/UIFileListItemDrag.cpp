// UIFileListItem: a drag resting on the row. Entering with a dragged message starts the
// one-shot 'over' timer, which calls the owner's handler after the delay; leaving the row,
// releasing a button anywhere in the window, leaving the window and deleting the row each
// cancel it.
#include "browser/UIFileListItem.h"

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
    removeDragOverTimer();
    if (UIWindowBase* window = Window())
        window->UnregisterElement(this);
    UIListItem::DetachedFromWindow();
}

void UIFileListItem::MouseMoved(PPoint, UITransitMode transit, PMessage* dragged)
{
    if (transit == UI_ENTERED) {
        if (dragged != nullptr) {
            if (dragOverDelay > 0 && dragOverHandler)
                startDragOverTimer();
            fDragOver = true;
        }
        Invalidate();
    } else if (transit == UI_EXITED) {
        if (dragOverDelay > 0)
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
    fDragOverTarget = std::make_shared<DragOverTarget>();
    fDragOverTarget->row = this;
    fDragOverTimer = window->Timer()->AddTimer(
        [target = fDragOverTarget, window](int32) {
            if (!window->LockWindow())
                return false;
            UIFileListItem* row = target->row;
            if (row != nullptr) {
                // Once only: the row forgets the timer before the handler runs.
                row->fDragOverTimer = PTimerHandle();
                row->fDragOverTarget.reset();
                target->row = nullptr;
                if (row->dragOverHandler)
                    row->dragOverHandler(row);
            }
            window->UnlockWindow();
            return false;
        },
        kDragOverTimerId, dragOverDelay, 0, 0, false);
}

void UIFileListItem::removeDragOverTimer()
{
    UIWindowBase* window = Window();
    if (fDragOverTarget != nullptr) {
        // Removing a timer is only queued: a call already due must find no row.
        const bool locked = window != nullptr && window->LockWindow();
        fDragOverTarget->row = nullptr;
        if (locked)
            window->UnlockWindow();
        fDragOverTarget.reset();
    }
    if (fDragOverTimer.IsValid() && window != nullptr)
        window->Timer()->RemoveTimer(fDragOverTimer);
    fDragOverTimer = PTimerHandle();
}
