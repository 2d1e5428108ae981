// UIList: rows still to come after the made ones, the room the layout keeps for them and
// their making, on demand or on the window's looper after the list was first drawn.
#include <memory>

#include "ui/widgets/UIList.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

void UIList::SetPendingRows(int32 count, float rowHeight, std::function<void(UIList*)> maker)
{
    if (count <= 0 || !maker) {
        DropPendingRows();
        return;
    }
    fPendingRows = std::make_unique<PendingRows>(PendingRows{count, rowHeight, std::move(maker)});
    invalidateCache();
    layoutIfEnabled();
}

void UIList::MakePendingRows()
{
    if (fPendingRows == nullptr)
        return;
    // Taken out first: the maker adds rows, which asks for the rows again.
    const std::unique_ptr<PendingRows> pending = std::move(fPendingRows);
    invalidateCache();
    pending->maker(this);
    layoutIfEnabled();
}

void UIList::DropPendingRows()
{
    if (fPendingRows == nullptr)
        return;
    fPendingRows.reset();
    invalidateCache();
}

int32 UIList::CountPendingRows() const
{
    return fPendingRows != nullptr ? fPendingRows->count : 0;
}

float UIList::pendingRowsHeight() const
{
    return fPendingRows != nullptr ? float(fPendingRows->count) * (fPendingRows->rowHeight + fRowSpacing) : 0;
}

bool UIList::belowMadeRows(float y) const
{
    return fPendingRows != nullptr && y >= fFrame.top - fScrollOffset.y + fPlacedHeight;
}

void UIList::postPendingRows()
{
    UIWindowBase* window = Window();
    if (fPendingRows == nullptr || fPendingRows->posted || window == nullptr)
        return;
    fPendingRows->posted = true;
    // The looper takes the window's lock before the list: a list deleted meanwhile (under
    // that lock) has let its token go.
    window->PostLambda([window, alive = std::weak_ptr<UIList*>(fLiveToken)] {
        UIWindowLocker locker(window);
        const std::shared_ptr<UIList*> list = alive.lock();
        if (locker.IsLocked() && list != nullptr && (*list)->Window() == window)
            (*list)->MakePendingRows();
    });
}
