// UIList: dragging rows out (the drag message, its main, copy and link images) and drops
// onto the list (re-ordering, the owner's drop handlers and drop function). Row pointers
// in a drop are trusted only when they come from this process's own drag and are still
// rows of a list.
#include <memory>

#include "core/PMessage.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/widgets/UIList.h"
#include "ui/window/UIDragSession.h"

namespace {

// Whether the message names the same rows as the drag this process runs: a message from
// elsewhere may carry any number in its pointer fields.
bool fromOwnDrag(const PMessage& message)
{
    UIDragSession* session = UIDragSession::Current();
    if (session == nullptr || session->Message().what != message.what)
        return false;
    const PMessage& own = session->Message();
    for (int32 i = 0;; i++) {
        void* named = nullptr;
        void* dragged = nullptr;
        const bool hasNamed = message.FindPointer("itemptr", &named, i) == P_OK;
        const bool hasDragged = own.FindPointer("itemptr", &dragged, i) == P_OK;
        if (hasNamed != hasDragged || named != dragged)
            return false;
        if (!hasNamed)
            return true;
    }
}

// The rows a drop names that are still rows of a list, in the message's order; none when
// the drop does not come from this process's drag.
TList<UIListItem*> droppedRows(const PMessage& message)
{
    TList<void*> pointers;
    if (fromOwnDrag(message)) {
        void* pointer = nullptr;
        for (int32 i = 0; message.FindPointer("itemptr", &pointer, i) == P_OK; i++)
            pointers.Add(pointer);
    }
    return UIList::LiveRows(pointers);
}

} // namespace

UIListItem* UIList::underParent(PMessage* dragged) const
{
    if (dragged == nullptr || dragged->CountName("under_parent") == 0 || !fromOwnDrag(*dragged))
        return AnyParent();
    auto* parent = static_cast<UIListItem*>(dragged->GetPointer("under_parent"));
    // A parent that is no row here limits nothing: no row of this list could match it.
    if (parent != nullptr && IndexOf(parent) < 0)
        return AnyParent();
    return parent;
}

bool UIList::buildDrag(UIListItem* row, PPoint point, PMessage* message, PBitmap* image,
    PBitmap** copyImage, PBitmap** linkImage, bool* ownsPixels, PPoint* offset)
{
    TList<UIListItem*> dragged;
    if ((fOptions & LIST_DRAG_SELECTION) != 0)
        dragged = GetSelectedItems();
    else
        dragged.Add(row);
    if (fDragBuilder)
        return fDragBuilder(this, &dragged, message, image, ownsPixels, offset, point);
    if (fDragBuilderWithImages)
        return fDragBuilderWithImages(this, &dragged, message, image, copyImage, linkImage,
            ownsPixels, offset, point);
    for (UIListItem* item : dragged) {
        message->AddPointer("itemptr", item);
        if (fDragDataHandler)
            fDragDataHandler(this, item, message);
    }
    if ((row->fDragMode & 3) == 2)
        message->AddPointer("under_parent", row->fParentItem);
    message->AddInt32("old_index", IndexOf(row));
    if (fDragImageHandler)
        fDragImageHandler(this, row, image, ownsPixels, offset, point);
    else
        row->GetDragImage(image, ownsPixels, offset, point);
    return true;
}

void UIList::drawRowInto(UIListItem* row, PBitmap* image)
{
    const PRect rowRect(fFrame.left, rowFrame(row).top, fFrame.right, rowFrame(row).bottom);
    image->Allocate(PRect(0, 0, rowRect.Width(), rowRect.Height()), 4);
    image->clip = image->Bounds();
    PBitmap::FillRect(*image, image->Bounds(), 0, 0xFFFFFFFF);
    // The row draws as if its strip started at the origin.
    UIElement* placed = row->PlacedElement();
    const PRect savedRow = placed->Frame();
    const PRect savedList = fFrame;
    placed->SetFrame(PRect(savedRow.left - rowRect.left, savedRow.top - rowRect.top,
        savedRow.right - rowRect.left, savedRow.bottom - rowRect.top));
    fFrame = PRect(savedList.left - rowRect.left, savedList.top - rowRect.top,
        savedList.right - rowRect.left, savedList.bottom - rowRect.top);
    placed->Draw(*image, image->Bounds());
    placed->SetFrame(savedRow);
    fFrame = savedList;
}

void UIList::dragRows(UIListItem* row, PPoint point)
{
    UIWindowBase* window = Window();
    auto message = std::make_unique<PMessage>('UIli');
    std::unique_ptr<PBitmap> image;
    std::unique_ptr<PBitmap> cursorImages[2];
    PPoint offset;
    bool ownsPixels = false;
    {
        OptionalWindowLock lock(window);
        Invalidate();
        const PRect frame = rowFrame(row);
        image = std::make_unique<PBitmap>(PRect(0, 0, fFrame.Width(), frame.Height()), 4,
            nullptr);
        offset = PPoint(point.x - frame.left, point.y - frame.top);
        PBitmap* copyImage = nullptr;
        PBitmap* linkImage = nullptr;
        const bool go = buildDrag(row, point, message.get(), image.get(), &copyImage,
            &linkImage, &ownsPixels, &offset);
        cursorImages[0].reset(copyImage);
        cursorImages[1].reset(linkImage);
        if (!go)
            return;
        if (image->pixels == nullptr) {
            drawRowInto(row, image.get());
            ownsPixels = true;
        }
    }
    image->ownsPixels = ownsPixels;
    // The copy and link images keep their pixels unless the builder handed them over.
    for (std::unique_ptr<PBitmap>& cursorImage : cursorImages) {
        if (cursorImage != nullptr)
            cursorImage->ownsPixels = ownsPixels;
    }
    window->StartFileDrag(message.get(), image->pixels != nullptr ? image.get() : nullptr,
        offset, cursorImages[0].get(), cursorImages[1].get());
}

int32 UIList::insertionIndex() const
{
    const int32 k = fLastInsertMark + (fInsertAfter ? 1 : 0);
    return IndexOfNthShown(k);
}

void UIList::MessageDropped(PPoint point, PMessage* message)
{
    needRows();
    // The drag is over: a hover wait must not toggle a row after it.
    followDragHover(nullptr);
    if (IsHiddenOrDetached())
        return;
    if (fDropHandler && AcceptsDropKind(message->what)) {
        fDropHandler(this, message, ItemAt(IndexAtPoint(point, AnyParent())));
        fDropTarget = -1;
        Invalidate();
        return;
    }
    if (AcceptsDropKind(message->what) && HasDropHandler()) {
        UIElement::MessageDropped(point, message);
        fDropTarget = -1;
        Invalidate();
        return;
    }
    const bool files = message->what == '_DRP'
        && (fOptions & (LIST_DROPS | LIST_FILE_DROPS)) == (LIST_DROPS | LIST_FILE_DROPS);
    PPoint dropPoint;
    if ((message->what != 'UIli' && !files) || message->FindPoint("drop_point", &dropPoint) != P_OK
        || !fFrame.Contains(dropPoint))
        return;
    TList<UIListItem*> rows = droppedRows(*message);
    if (rows.Count() == 0 && message->what != '_DRP')
        return;
    if (message->what == 'UIli' && rows.ItemAt(0)->fList == this) {
        // Rows moved to another list meanwhile stay where they are.
        for (int32 i = rows.Count() - 1; i >= 0; i--) {
            if (rows.ItemAt(i)->fList != this)
                rows.RemoveItemAt(i);
        }
        if (fLastInsertMark >= 0) {
            const int32 target = insertionIndex();
            MoveItems(&rows, target, true);
            fInsertMark = -1;
            if (fReorderHandler)
                fReorderHandler(&rows, target);
        }
        return;
    }
    if (fInsertMark < 0)
        fInsertMark = fLastInsertMark;
    if (fDropFunction)
        fDropFunction(this, dropPoint, &rows, message);
    fInsertMark = -1;
    Invalidate();
}
