// UIWindowBase's layers: adding by band with placement hints, the closing paths with
// their callbacks and parent rules, hiding, moving, resizing and the queries.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "ui/widgets/UIColorBox.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Keeps the window's layers in a list from bottom to top, in an ordinary, an upper and a top band.
// AddLayer creates a record, puts it at the end of its band and fits the element into the root
// frame. The closing paths take a record out of the list before anything else, so two threads
// cannot close it twice, then run the callbacks and free it last. Layers are named outside by ids
// from a counter shared by all windows, with 0 for none; calls taking an id look up the record and
// work on that.
std::atomic<layer_id> sLastLayerId{0};

// Answers the index just below the first layer of a higher band, which relies on the list being in
// band order. For an ordinary, an ordinary, an upper and a top layer, a new ordinary one goes to
// index 2, an upper one to 3 and a top one to 4.
int32 bandInsertIndex(const TList<UILayerRecord*>& layers, int32 flags)
{
    if ((flags & LAYER_TOP_BAND) != 0)
        return layers.Count();
    const int32 above = (flags & LAYER_UPPER_BAND) != 0
        ? LAYER_TOP_BAND : (LAYER_UPPER_BAND | LAYER_TOP_BAND);
    for (int32 i = 0; i < layers.Count(); i++) {
        if ((layers.ItemAt(i)->flags & above) != 0)
            return i;
    }
    return layers.Count();
}

void notifyHidden(UIElement* element)
{
    if (element != nullptr)
        element->NotifyTree('Hide');
}

} // namespace

// The point is added to the element's present position, so callers first move the element to the
// origin.
void UIWindowBase::placeElement(UIElement* element, PPoint point)
{
    element->MoveTo(element->Frame().LeftTop() + point, false);
    element->AttachToWindow(this);
}

layer_id UIWindowBase::AddLayer(UIElement* element, PPoint point, float opacity, int32 flags,
    int32 hint, bool sizeToPreferred, uint32 mask, layer_id parent)
{
    // On 0 the element has not been taken over and still belongs to the caller.
    if (!LockWindow())
        return 0;
    auto* record = new UILayerRecord();
    record->element = element;
    record->id = sLastLayerId.fetch_add(1) + 1;
    record->opacity = opacity;
    record->flags = flags;
    record->mask = mask;
    record->parent = parent;
    fLayers.AddItem(record, bandInsertIndex(fLayers, flags));
    if (element != nullptr) {
        element->MoveTo(PPoint(0, 0), false);
        if (sizeToPreferred) {
            element->CalculateLimits();
            float width, height;
            element->GetPreferredSize(&width, &height);
            element->ResizeTo(width, height, false);
        }
        const float width = element->Frame().Width();
        const float height = element->Frame().Height();
        element->Layout(width, height);
        const PRect root = fRootElement != nullptr ? fRootElement->Frame() : Bounds();
        // The hints first flip the layer to the other side of the point. Then it is pushed back
        // from the bottom and right edges, and last from the top and left, so that a layer too
        // large for the root keeps its top left corner in view. With a root bottom of 600, a
        // height of 150 at y 500 moves to 450; a height of 700 gives -100 and then 0.
        if ((hint & POSITION_ABOVE_POINT) != 0)
            point.y -= height;
        if ((hint & POSITION_LEFT_OF_POINT) != 0)
            point.x -= width;
        if ((hint & POSITION_ALLOW_BELOW_BOTTOM) == 0 && point.y + height > root.bottom)
            point.y = root.bottom - height;
        if ((hint & POSITION_ALLOW_PAST_RIGHT) == 0 && point.x + width > root.right)
            point.x = root.right - width;
        if ((hint & POSITION_ALLOW_NEGATIVE_X) == 0)
            point.x = std::max(point.x, 0.0f);
        if ((hint & POSITION_ALLOW_NEGATIVE_Y) == 0)
            point.y = std::max(point.y, 0.0f);
        placeElement(element, point);
        Invalidate(PRect(point.x, point.y, point.x + width, point.y + height));
    }
    // Read under the lock, since another thread may close and free the record right after the
    // unlock.
    const layer_id id = record->id;
    UnlockWindow();
    return id;
}

void UIWindowBase::removeLayerFromList(UILayerRecord* record)
{
    fLayers.RemoveItem(record);
    removeLayerAnimations(record->id);
}

// The record must be out of the list by now. The window's own references to the element are
// cleared before it is deleted; without deleteElement it is merely detached and lives on for the
// caller.
void UIWindowBase::freeLayer(UILayerRecord* record, bool deleteElement)
{
    UIElement* element = record->element;
    if (element != nullptr) {
        ClearMouseElementsIn(element);
        UnregisterElement(element);
        if (deleteElement)
            UIElement::DeleteRemoved(element);
        else
            element->DetachFromWindowTree();
    }
    delete record;
}

void UIWindowBase::CloseLayerRecord(UILayerRecord* record, bool deleteElement,
    bool callCallback)
{
    if (record == nullptr)
        return;
    {
        PMutexLocker locker(fWindowLock);
        // Compares pointers without reading the record, so one that was closed in the meantime is
        // ignored.
        if (!fLayers.HasItem(record))
            return;
        removeLayerFromList(record);
    }
    finishClosingLayer(record, deleteElement, callCallback);
}

// The record is out of the list already, so no other thread reaches it any more.
void UIWindowBase::finishClosingLayer(UILayerRecord* record, bool deleteElement,
    bool callCallback)
{
    // Ends whichever text field the window has open, while the layer's element still exists, so a
    // finish callback that writes to the element still finds it.
    FinishFlyingTextControl(1);
    {
        PMutexLocker locker(fWindowLock);
        if (record->element != nullptr) {
            Invalidate(record->element->Frame());
            notifyHidden(record->element);
        }
    }
    // During the callback the id can no longer be looked up, but the element is still there.
    if (callCallback && record->closeCallback)
        record->closeCallback(record->id);
    PMutexLocker locker(fWindowLock);
    if (record->parent != 0) {
        // Looked up by id because the parent may have closed earlier. If both flags are set,
        // notifying wins: the parent's callback gets the child's id and the parent stays open.
        if (UILayerRecord* parent = FindLayer(record->parent)) {
            if ((record->flags & LAYER_NOTIFY_PARENT) != 0) {
                if (parent->closeCallback)
                    parent->closeCallback(record->id);
            } else if ((record->flags & LAYER_CLOSE_PARENT) != 0) {
                // This does not look at the parent's own parent, so closing goes up one level.
                RemoveLayerRecord(parent, true);
            }
        }
        record->parent = 0;
    }
    freeLayer(record, deleteElement);
}

// The short way out: it neither ends the text field nor applies the parent rules, and it takes no
// lock itself, so the caller must hold it.
void UIWindowBase::RemoveLayerRecord(UILayerRecord* record, bool deleteElement)
{
    if (!fLayers.RemoveItem(record))
        return;
    Invalidate(record->element != nullptr ? record->element->Frame() : Bounds());
    notifyHidden(record->element);
    if (record->closeCallback)
        record->closeCallback(record->id);
    freeLayer(record, deleteElement);
}

// Found and taken out under one hold of the lock: an animation on its own thread may end
// the same layer, and a record looked up before the lock could be freed by then.
void UIWindowBase::CloseLayer(layer_id id, bool deleteElement, bool callCallback)
{
    UILayerRecord* record = nullptr;
    {
        PMutexLocker locker(fWindowLock);
        record = FindLayer(id);
        if (record == nullptr)
            return;
        removeLayerFromList(record);
    }
    finishClosingLayer(record, deleteElement, callCallback);
}

void UIWindowBase::CloseAllLayers()
{
    // CloseLayerRecord takes the same lock again, so fWindowLock has to be recursive.
    PMutexLocker locker(fWindowLock);
    // The last layer is read anew each round, because a close callback may add or remove layers.
    while (fLayers.Count() > 0)
        CloseLayerRecord(fLayers.Last(), true, true);
}

void UIWindowBase::CloseTopLayer(bool deleteElement)
{
    PMutexLocker locker(fWindowLock);
    if (fLayers.Count() > 0)
        CloseLayerRecord(fLayers.Last(), deleteElement, true);
}

void UIWindowBase::CloseTopTransientLayer()
{
    // The lock is released between the steps. If the layer goes away in between, its flags read as
    // 0 and nothing is closed.
    const layer_id id = TopLayerId();
    int32 flags = 0;
    {
        PMutexLocker locker(fWindowLock);
        flags = LayerFlags(id);
    }
    if ((flags & LAYER_MODAL) != 0
        && (flags & (LAYER_CLOSE_ON_OUTSIDE_CLICK | LAYER_CLOSE_ON_CLICK_INSIDE)) != 0)
        CloseLayer(id, true, true);
}

layer_id UIWindowBase::TopLayerId()
{
    PMutexLocker locker(fWindowLock);
    return fLayers.Count() > 0 ? fLayers.Last()->id : 0;
}

// The record stays in the list, and opacity 0 makes IsLayerActive refuse it. The animations go
// too, so that a running fade cannot bring the opacity back.
void UIWindowBase::HideLayer(layer_id id)
{
    UILayerRecord* record = FindLayer(id);
    if (record == nullptr)
        return;
    record->opacity = 0;
    removeLayerAnimations(id);
    notifyHidden(record->element);
    if (record->element != nullptr)
        Invalidate(record->element->Frame());
}

void UIWindowBase::ShowLayer(layer_id id)
{
    UILayerRecord* record = FindLayer(id);
    if (record == nullptr)
        return;
    removeLayerAnimations(id);
    // Full opacity, even if the layer was added with a lower one.
    record->opacity = 1;
    if (record->element != nullptr)
        Invalidate(record->element->Frame());
}

void UIWindowBase::MoveLayer(layer_id id, PPoint point)
{
    MoveLayerRecord(FindLayer(id), point);
}

void UIWindowBase::ResizeLayer(layer_id id, float width, float height)
{
    ResizeLayerRecord(FindLayer(id), width, height);
}

void UIWindowBase::MoveLayerRecord(UILayerRecord* record, PPoint point)
{
    // This also catches the null that FindLayer gives for an unknown id.
    if (!IsLayerRecord(record) || record->element == nullptr)
        return;
    const PRect oldFrame = record->element->Frame();
    PRect newFrame = oldFrame;
    newFrame.MoveTo(point);
    if (newFrame == oldFrame)
        return;
    // Covers the old and the new place, widened by 10 on every side: a move from 100..200 to
    // 130..230 redraws 90..240.
    PRect dirty = oldFrame.Union(newFrame);
    dirty.InsetBy(-10, -10);
    record->element->MoveTo(point, false);
    Invalidate(dirty, 1);
}

void UIWindowBase::ResizeLayerRecord(UILayerRecord* record, float width, float height)
{
    if (!IsLayerRecord(record) || record->element == nullptr)
        return;
    UIElement* element = record->element;
    const PRect oldFrame = element->Frame();
    if (!LockWindow())
        return;
    // A negative width or height keeps the present one, so -1 and 300 change the height alone.
    element->LayoutAtSize(width >= 0 ? width : oldFrame.Width(),
        height >= 0 ? height : oldFrame.Height());
    Invalidate(oldFrame.Union(element->Frame()), 1);
    UnlockWindow();
}

void UIWindowBase::InvalidateLayerArea(UILayerRecord* record, PRect rect)
{
    if (record == nullptr || record->element == nullptr || !LockWindow())
        return;
    Invalidate(record->element->Frame().Union(rect), 1);
    UnlockWindow();
}

UIElement* UIWindowBase::GetLayerInfo(layer_id id, PPoint* position, float* opacity,
    PBitmap** bitmap, bool* modal)
{
    return LayerInfoOf(FindLayer(id), position, opacity, bitmap, modal);
}

// For a null record the outputs are left as they were.
UIElement* UIWindowBase::LayerInfoOf(UILayerRecord* record, PPoint* position, float* opacity,
    PBitmap** bitmap, bool* modal)
{
    if (record == nullptr)
        return nullptr;
    if (position != nullptr)
        *position = record->element != nullptr ? record->element->Frame().LeftTop() : PPoint();
    if (opacity != nullptr)
        *opacity = record->opacity;
    // Points into the record, so it is valid until the layer is closed.
    if (bitmap != nullptr)
        *bitmap = &record->bitmap;
    if (modal != nullptr)
        *modal = (record->flags & LAYER_MODAL) != 0;
    return record->element;
}

bool UIWindowBase::IsLayerRecord(const UILayerRecord* record) const
{
    return record != nullptr && fLayers.HasItem(const_cast<UILayerRecord*>(record));
}

layer_id UIWindowBase::LayerIdOf(const UIElement* element) const
{
    for (UILayerRecord* layer : fLayers) {
        if (layer->element == element && element != nullptr)
            return layer->id;
    }
    return 0;
}

// Searches whole element trees from the top layer down, where LayerIdOf matches just a layer's own
// element.
layer_id UIWindowBase::LayerIdContaining(const UIElement* element) const
{
    for (int32 i = fLayers.Count() - 1; i >= 0; i--) {
        if (IsInSubtree(element, fLayers.ItemAt(i)->element))
            return fLayers.ItemAt(i)->id;
    }
    return 0;
}

UILayerRecord* UIWindowBase::FindLayer(layer_id id) const
{
    const int32 index = IndexOfLayer(id);
    return index >= 0 ? fLayers.ItemAt(index) : nullptr;
}

int32 UIWindowBase::IndexOfLayer(layer_id id) const
{
    if (id == 0)
        return -1;
    for (int32 i = 0; i < fLayers.Count(); i++) {
        if (fLayers.ItemAt(i)->id == id)
            return i;
    }
    return -1;
}

int32 UIWindowBase::LayerFlags(layer_id id) const
{
    UILayerRecord* record = FindLayer(id);
    return record != nullptr ? record->flags : 0;
}

// The layer keeps its place in the list, even if the new flags name another band.
void UIWindowBase::SetLayerFlags(layer_id id, int32 flags)
{
    SetLayerRecordFlags(FindLayer(id), flags);
}

void UIWindowBase::SetLayerRecordFlags(UILayerRecord* record, int32 flags)
{
    if (record != nullptr)
        record->flags = flags;
}

// A layer that is fading out already counts as hidden. An unknown id answers false.
bool UIWindowBase::IsLayerHidden(layer_id id) const
{
    UILayerRecord* record = FindLayer(id);
    return record != nullptr && (record->opacity < 0.2f || record->fadeDirection < 0);
}

// Decides whether a layer takes part in the searches for elements and drop targets. A mask of 0
// fits every option; otherwise one common bit is enough, so mask 6 fits option 4 but not option 1.
// The record must not be null.
bool UIWindowBase::IsLayerActive(const UILayerRecord* record) const
{
    return record->element != nullptr && record->opacity >= 0.2f
        && record->fadeDirection >= 0 && (record->flags & LAYER_CLICK_THROUGH) == 0
        && (record->mask == 0 || (record->mask & fLayerOption) != 0);
}

void UIWindowBase::SetLayerOption(uint32 option)
{
    if (option == fLayerOption)
        return;
    fLayerOption = option;
    Update();
}

// The callbacks are set under the window lock: a handler on the mouse thread sets them just
// after it opened the layer, while a key on the window's looper may close it.
void UIWindowBase::SetLayerCallback(layer_id id, std::function<void(layer_id)> callback)
{
    PMutexLocker locker(fWindowLock);
    if (UILayerRecord* record = FindLayer(id))
        record->closeCallback = std::move(callback);
}

void UIWindowBase::SetLayerResizeCallback(layer_id id, std::function<void(layer_id)> callback)
{
    PMutexLocker locker(fWindowLock);
    if (UILayerRecord* record = FindLayer(id))
        record->resizedCallback = std::move(callback);
}

void UIWindowBase::SetLayerRenderedCallback(layer_id id,
    std::function<void(layer_id)> callback)
{
    PMutexLocker locker(fWindowLock);
    if (UILayerRecord* record = FindLayer(id))
        record->renderedCallback = std::move(callback);
}

void UIWindowBase::ReplaceLayerElement(layer_id id, UIElement* element)
{
    UILayerRecord* record = FindLayer(id);
    if (record == nullptr || element == nullptr)
        return;
    UIElement* old = record->element;
    const PRect oldFrame = old != nullptr ? old->Frame() : PRect(0, 0, 0, 0);
    // The window lets go of the old element before it is deleted, or it would keep pointers to
    // freed memory.
    if (old != nullptr) {
        ClearMouseElementsIn(old);
        UnregisterElement(old);
        delete old;
    }
    record->element = element;
    element->MoveTo(PPoint(0, 0), false);
    element->CalculateLimits();
    float width, height;
    element->GetPreferredSize(&width, &height);
    element->ResizeTo(width, height, false);
    element->Layout(element->Frame().Width(), element->Frame().Height());
    // The new element has its preferred size but keeps the old top left corner.
    placeElement(element, oldFrame.LeftTop());
    // Takes the larger of both sizes: replacing 100 by 50 with 80 by 70 redraws 100 by 70, so no
    // rest of the old element stays visible.
    Invalidate(PRect(oldFrame.left, oldFrame.top,
        oldFrame.left + std::max(oldFrame.Width(), element->Frame().Width()),
        oldFrame.top + std::max(oldFrame.Height(), element->Frame().Height())));
}

int64 UIWindowBase::BubbleDuration(const char* text)
{
    if (text == nullptr)
        return 3000000;
    // Each byte adds 50000, with a floor of 3000000: 59 bytes would give 2950000 and are lifted to
    // the floor, 60 reach it exactly and 100 give 5000000.
    const int64 duration = int64(strlen(text)) * 50000;
    return duration >= 2999985 ? duration : 3000000;
}

layer_id UIWindowBase::FlashRect(PRect rect, uint32 color)
{
    // Color 0 stands for the default, so it cannot be asked for as such.
    auto* box = new UIColorBox(color != 0 ? color : 0xff00ff00, 0);
    box->SetFrame(PRect(0, 0, rect.Width(), rect.Height()));
    // The click-through flag keeps the flash out of the element search, so presses reach what lies
    // under it. The hints let it run past the right and bottom edges, while a negative position is
    // still moved to 0.
    const layer_id id = AddLayer(box, rect.LeftTop(), 0.5f,
        LAYER_TOP_BAND | LAYER_PASS_OUTSIDE_CLICK | LAYER_CLICK_THROUGH,
        POSITION_ALLOW_BELOW_BOTTOM | POSITION_ALLOW_PAST_RIGHT, false);
    // No layer was made, so the box is still owned here.
    if (id == 0) {
        delete box;
        return 0;
    }
    AnimateLayer(id, 2000000, true, 0.5f, 0, false, false, PRect(), PRect(), true, true, false);
    return id;
}
