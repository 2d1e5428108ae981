// UIWindowBase's element search: the hit test of one tree, the layer rules of a click
// (closing, raising, dragging and resizing layers) and the drop-target search.
#include <algorithm>

#include "core/PMessage.h"
#include "core/SystemTime.h"
#include "ui/window/UIWindowBase.h"

// The tab view fills this in; without it a layered element is hit like any other.
UIWindowBase::LayeredHitTestFunction UIWindowBase::sLayeredElementHitTest = nullptr;

// Finds the element under a point in the layers, from the top down, or in the root tree, and
// applies what a press does to the layers. FindElement takes the window lock, has
// findElementInLayers pick the hit layer and the topmost modal one, and passes both to
// applyLayerRules before it considers the root tree. A press can therefore close, raise or drag a
// layer during the search, and a null answer may mean that it was used up. FindDropTarget walks
// the same layers without these effects. Both rely on hitTestElement for the search within one
// tree.
void UIWindowBase::SetLayeredElementHitTest(LayeredHitTestFunction function)
{
    sLayeredElementHitTest = function;
}

// Answers the deepest match and puts its depth in outDepth, or null and -1. A nonzero dropCode
// replaces the mouse flags as the test, so the two mouse arguments then make no difference to what
// matches.
UIElement* UIWindowBase::hitTestElement(PPoint point, UIElement* element, int32 depth,
    int32* outDepth, bool forMouseMoved, bool forMouseDown, uint32 dropCode)
{
    PRect area = element->Frame();
    if (element->HitLimit().IsValid())
        area = area.Intersection(element->HitLimit());
    UIElement* result = nullptr;
    int32 bestDepth = -1;
    if (area.Contains(point) && !IsHidden()) {
        const uint32 flags = element->Flags();
        bool accept = true;
        // The element is asked about the point just for a press, and just when it sets both flags;
        // otherwise it counts as accepting.
        if (forMouseDown && (flags & UI_REQUIRES_MOUSE_DOWN_EVENTS) != 0
            && (flags & UI_ASK_ACCEPTS_MOUSE_DOWN) != 0)
            accept = element->AcceptsMouseDownAt(point);
        bool match;
        if (dropCode != 0) {
            match = element->AcceptsDropKind(dropCode);
        } else if (forMouseMoved && (flags & UI_REQUIRES_MOUSE_MOVED_EVENTS) == 0) {
            match = false;
        } else {
            // A press needs an accepting, visible and enabled element that wants mouse-down
            // events. A plain search, with neither a press nor a motion, takes any element under
            // the point.
            match = (!forMouseDown
                        || (accept && (flags & UI_REQUIRES_MOUSE_DOWN_EVENTS) != 0
                            && !element->IsHidden() && element->IsEnabled()))
                && (element->GroupType() != 6 || sLayeredElementHitTest == nullptr
                    || sLayeredElementHitTest(element, point));
            // Depth 10000 makes this element win the depth comparison in its ancestors over
            // ordinary matches, and its own children are not searched. This holds for plain and
            // motion searches too, not just for presses.
            if (match && (flags & UI_REQUIRES_MOUSE_DOWN_EVENTS) != 0
                && ((flags & UI_STOP_MOUSE_DOWN_SEARCH) != 0
                    || element->HasAncestorWithFlags(UI_STOP_MOUSE_DOWN_SEARCH))) {
                *outDepth = 10000;
                return element;
            }
        }
        if (match) {
            result = element;
            bestDepth = depth;
        }
    }
    auto consider = [&](UIElement* child, bool floating, bool& stop) {
        PRect frame = child->Frame();
        // For a floating child a point outside its hit limit counts as a miss. Without this the
        // child could find nothing and stop the search for its siblings.
        if (floating && child->HitLimit().IsValid())
            frame = frame.Intersection(child->HitLimit());
        if (!frame.Contains(point) || child->IsHidden())
            return;
        int32 childDepth = -1;
        UIElement* found = hitTestElement(point, child, depth + 1, &childDepth, forMouseMoved,
            forMouseDown, dropCode);
        if (found != nullptr) {
            // Equal depth goes to the later child. If this element matched at depth 2 and its
            // children bring matches at depths 3, 5 and 4 in turn, the one at 5 stays.
            if (bestDepth < 0 || childDepth >= bestDepth) {
                result = found;
                bestDepth = childDepth;
            }
            if ((child->Flags() & UI_STOP_MOUSE_DOWN_SEARCH_HORIZONTALLY) != 0)
                stop = true;
        } else if ((child->Flags() & UI_SCROLLGROUP_BORDER_SPECIAL_HANDLING) == 0) {
            // A visible child that holds the point but has no match covers the siblings after it,
            // so the search ends with what was found so far. The border flag lets the search look
            // past such a child.
            stop = true;
        }
    };
    bool stop = false;
    const bool indexed = element->ForChildrenIn(PRect(point), [&](UIElement* child) {
        consider(child, false, stop);
        return !stop;
    });
    // Runs when ForChildrenIn answered false and so did not do the visiting itself.
    for (int32 i = 0; !indexed && i < element->CountChildren() && !stop; i++)
        consider(element->ChildAt(i), false, stop);
    // Floating children come last and so win ties against ordinary ones, unless the search has
    // already been stopped.
    for (int32 i = 0; i < element->CountFloatingChildren() && !stop; i++)
        consider(element->FloatingChildAt(i), true, stop);
    *outDepth = bestDepth;
    return result;
}

UIElement* UIWindowBase::findElementInLayers(PPoint point, bool forMouseMoved,
    bool forMouseDown, int32* hitLayer, int32* topModal)
{
    *hitLayer = -1;
    *topModal = -1;
    UIElement* found = nullptr;
    // The walk goes on after a hit, since the topmost modal layer may lie below it. With a plain
    // layer 2 under the point and a modal layer 1, the results are hitLayer 2 and topModal 1. A
    // hit layer with a null element means that the point lies on an area where nothing matched.
    for (int32 i = fLayers.Count() - 1; i >= 0; i--) {
        UILayerRecord* layer = fLayers.ItemAt(i);
        if (*topModal < 0 && (layer->flags & LAYER_MODAL) != 0)
            *topModal = i;
        if (*hitLayer >= 0 || !IsLayerActive(layer))
            continue;
        int32 depth = -1;
        found = hitTestElement(point, layer->element, 0, &depth, forMouseMoved, forMouseDown, 0);
        if (found != nullptr || layer->element->Frame().Contains(point))
            *hitLayer = i;
    }
    return found;
}

void UIWindowBase::raiseLayer(int32 index)
{
    UILayerRecord* layer = fLayers.ItemAt(index);
    if ((layer->flags & LAYER_RAISE_ON_CLICK) == 0 || index == fLayers.Count() - 1)
        return;
    // The target is the index of the first layer in a higher band, or the end of the list. With A,
    // B, C ordinary, U upper and T top, raising A gives target 3; once A is removed, index 2 puts
    // it right below U: B, C, A, U, T.
    int32 target = fLayers.Count();
    if ((layer->flags & LAYER_TOP_BAND) == 0) {
        const int32 above = (layer->flags & LAYER_UPPER_BAND) != 0
            ? LAYER_TOP_BAND : (LAYER_UPPER_BAND | LAYER_TOP_BAND);
        for (int32 i = 0; i < fLayers.Count(); i++) {
            if ((fLayers.ItemAt(i)->flags & above) != 0) {
                target = i;
                break;
            }
        }
    }
    if (index >= target - 1)
        return;
    fLayers.RemoveItemAt(index);
    fLayers.AddItem(layer, target - 1);
    if (layer->element != nullptr)
        Invalidate(layer->element->Frame(), 1);
}

// Closes every transient modal layer from the top down, stopping at the first non-modal
// layer once the given one is gone; answers whether it was among them.
bool UIWindowBase::closeTransientChain(UILayerRecord* modal)
{
    bool modalClosed = false;
    for (int32 i = fLayers.Count() - 1; i >= 0; i--) {
        // A close callback may remove further layers, so the index can lie past the end by now.
        if (i >= fLayers.Count())
            continue;
        UILayerRecord* layer = fLayers.ItemAt(i);
        if ((layer->flags & LAYER_MODAL) == 0) {
            if (modalClosed)
                break;
            continue;
        }
        if ((layer->flags & LAYER_CLOSE_ON_OUTSIDE_CLICK) != 0) {
            // Compared before the close, which frees the record.
            if (layer == modal)
                modalClosed = true;
            CloseLayerRecord(layer, true, true);
        }
    }
    return modalClosed;
}

// The layer rules of a point: a press outside the topmost modal layer may close it (and
// is used up unless the layer passes outside clicks); a press in a layer may raise it,
// close it or drag it. Answers false when the click is used up.
bool UIWindowBase::applyLayerRules(UILayerRecord*& hit, UILayerRecord* modal,
    UIElement* element, bool forMouseDown)
{
    if (modal != nullptr && modal != hit) {
        // A copy, because the flags are still needed after the record has been freed.
        const int32 f = modal->flags;
        const bool closesOnOutside = (f & LAYER_CLOSE_ON_OUTSIDE_CLICK) != 0;
        if (closesOnOutside && (f & LAYER_CLOSE_CHAIN) == 0 && forMouseDown) {
            // Asked before the close, when the layer still has an index. The press goes on to what
            // lies below just when the closed layer was the bottom one and passes outside clicks.
            const bool wasBottom = fLayers.IndexOf(modal) == 0;
            CloseLayerRecord(modal, true, true);
            if ((f & LAYER_PASS_OUTSIDE_CLICK) == 0 || !wasBottom)
                return false;
            modal = nullptr;
        } else if (hit != nullptr && (hit->flags & LAYER_MODAL) != 0) {
            return applyPressInLayer(hit, element, forMouseDown);
        } else if (forMouseDown) {
            if (closesOnOutside && closeTransientChain(modal))
                modal = nullptr;
            // Closing the chain may have freed the hit layer as well. The check compares pointers
            // without reading the record, and since hit is a reference, the caller sees the null
            // too.
            if (!IsLayerRecord(hit))
                hit = nullptr;
            if ((f & LAYER_PASS_OUTSIDE_CLICK) == 0)
                return false;
        }
    }
    if (hit == nullptr)
        return true;
    if (modal != nullptr || (hit->flags & LAYER_MODAL) == 0)
        return applyPressInLayer(hit, element, forMouseDown);
    if (!forMouseDown)
        return true;
    if ((hit->flags & LAYER_CLOSE_ON_CLICK_INSIDE) != 0) {
        CloseLayerRecord(hit, true, true);
        // The close has deleted the layer's elements, the found one among them, so the caller must
        // not go on to return it.
        return false;
    }
    return applyPressInLayer(hit, element, forMouseDown);
}

bool UIWindowBase::applyPressInLayer(UILayerRecord* hit, UIElement* element,
    bool forMouseDown)
{
    if (!forMouseDown)
        return true;
    // Raised before the close test, so the record is still in the list when its index is looked
    // up.
    raiseLayer(fLayers.IndexOf(hit));
    if ((hit->flags & LAYER_CLOSE_ON_CLICK_INSIDE) != 0) {
        CloseLayerRecord(hit, true, true);
        return false;
    }
    // Dragging starts just where no element of the layer took the press. In a fixed layer the
    // press counts as unused, yet FindElement does not look behind the layer.
    if (element != nullptr || (hit->flags & (LAYER_MOVABLE | LAYER_RESIZABLE)) == 0)
        return true;
    dragLayer(hit);
    return false;
}

UIElement* UIWindowBase::FindElement(PPoint point, bool forMouseMoved, bool forMouseDown)
{
    if (!LockWindow())
        return nullptr;
    int32 hitIndex, modalIndex;
    UIElement* element =
        findElementInLayers(point, forMouseMoved, forMouseDown, &hitIndex, &modalIndex);
    UILayerRecord* hit = hitIndex >= 0 ? fLayers.ItemAt(hitIndex) : nullptr;
    UILayerRecord* modal = modalIndex >= 0 ? fLayers.ItemAt(modalIndex) : nullptr;
    if (!applyLayerRules(hit, modal, element, forMouseDown)) {
        UnlockWindow();
        return nullptr;
    }
    // The root tree is searched when no layer covers the point; an empty spot in a layer hides
    // what lies behind it.
    if (hit == nullptr && element == nullptr && fRootElement != nullptr) {
        int32 depth = -1;
        element = hitTestElement(point, fRootElement, 0, &depth, forMouseMoved, forMouseDown, 0);
    }
    UnlockWindow();
    return element;
}

// Follows the mouse until the first button is released, polling it and giving up the window lock
// between rounds. The caller must hold the lock.
void UIWindowBase::dragLayer(UILayerRecord* layer)
{
    UIElement* element = layer->element;
    PPoint press;
    int32 buttons = 0;
    GetMouse(&press, &buttons);
    const PRect start = element->Frame();
    // The grip is the bottom right corner, 16 units each way. In a frame ending at 200, 100 a
    // press at 190, 90 resizes, while one at 184, 90 moves the layer if it is movable.
    const bool resize = (layer->flags & LAYER_RESIZABLE) != 0 && press.x > start.right - 16
        && press.y > start.bottom - 16 && press.x < start.right && press.y < start.bottom;
    const layer_id id = layer->id;
    fTrackingDepth.fetch_add(1);
    bool cursorSet = false;
    if (resize) {
        SetCursor(3);
        cursorSet = true;
    }
    PPoint last = press;
    bool moved = false;
    while ((buttons & 1) != 0) {
        PPoint position;
        GetMouse(&position, &buttons);
        if ((buttons & 1) == 0)
            break;
        if (position != last) {
            if (!cursorSet) {
                SetCursor(resize ? 3 : 6);
                cursorSet = true;
            }
            if (!moved) {
                element->NotifyTree('Drag');
                moved = true;
            }
            if (resize) {
                float minW, maxW, minH, maxH;
                element->GetSizeLimits(&minW, &maxW, &minH, &maxH, nullptr, nullptr);
                const PRect old = element->Frame();
                // Measured from the starting frame, so steps cut off by a limit do not add up. A
                // start width of 120 dragged by 60 gives 180, or 150 if that is the maximum. The
                // inner max keeps the upper bound from falling below the lower one, which
                // std::clamp does not allow.
                element->LayoutAtSize(
                    std::clamp(start.Width() + position.x - press.x, minW, std::max(minW, maxW)),
                    std::clamp(start.Height() + position.y - press.y, minH, std::max(minH, maxH)));
                InvalidateLayerArea(layer, old);
            } else {
                MoveLayerRecord(layer, element->Frame().LeftTop() + (position - last));
            }
            last = position;
        }
        UnlockWindow();
        Snooze(10000);
        if (!LockWindow()) {
            fTrackingDepth.fetch_sub(1);
            LockWindow();
            return;
        }
        // The layer may have been closed during the nap. Looking it up by id also tells it from a
        // new record at the same address.
        if (FindLayer(id) != layer)
            break;
    }
    if (cursorSet) {
        SetCursor(0);
        // The layer is checked first, because element may be gone along with it.
        if (FindLayer(id) == layer && element->GetContext() != nullptr) {
            PMessage message('layM');
            message.AddPointer("layer", layer);
            message.AddInt32("layer_id", id);
            PostMessageFrom(message, element->GetContext());
        }
    }
    // Also called after a press in the corner without any motion.
    if (resize && FindLayer(id) == layer && layer->resizedCallback)
        layer->resizedCallback(id);
    fTrackingDepth.fetch_sub(1);
}

// Searches one layer without the layer rules. An inside of true with a null answer means that the
// frame covers the point but no element matched.
UIElement* UIWindowBase::FindElementInLayer(int32 index, PPoint point, bool forMouseMoved,
    bool forMouseDown, bool* inside)
{
    UILayerRecord* layer = fLayers.ItemAt(index);
    if (inside != nullptr)
        *inside = false;
    if (layer == nullptr || !IsLayerActive(layer))
        return nullptr;
    if (inside != nullptr)
        *inside = layer->element->Frame().Contains(point);
    int32 depth = -1;
    return hitTestElement(point, layer->element, 0, &depth, forMouseMoved, forMouseDown, 0);
}

// The code must not be 0, which hitTestElement takes as an ordinary mouse search.
UIElement* UIWindowBase::FindDropTargetInLayer(int32 index, PPoint point, uint32 what)
{
    UILayerRecord* layer = fLayers.ItemAt(index);
    if (layer == nullptr || !IsLayerActive(layer))
        return nullptr;
    int32 depth = -1;
    return hitTestElement(point, layer->element, 0, &depth, false, false, what);
}

UIElement* UIWindowBase::FindDropTarget(PPoint point, uint32 what, bool* blocked)
{
    if (blocked != nullptr)
        *blocked = false;
    if (!LockWindow())
        return nullptr;
    UIElement* found = nullptr;
    bool covered = false;
    for (int32 i = fLayers.Count() - 1; i >= 0 && found == nullptr && !covered; i--) {
        UILayerRecord* layer = fLayers.ItemAt(i);
        if (!IsLayerActive(layer))
            continue;
        found = FindDropTargetInLayer(i, point, what);
        // A layer without a target still hides what is below it at its own place, and a modal one
        // hides it everywhere. Inactive layers were passed over above, so they hide nothing.
        if (found == nullptr
            && (layer->element->Frame().Contains(point) || (layer->flags & LAYER_MODAL) != 0))
            covered = true;
    }
    if (found == nullptr && !covered && fRootElement != nullptr) {
        int32 depth = -1;
        found = hitTestElement(point, fRootElement, 0, &depth, false, false, what);
    }
    if (blocked != nullptr)
        *blocked = covered;
    UnlockWindow();
    return found;
}

// The element is compared by address and never read, so the question can be asked about a pointer
// whose element may be gone. Floating children count as part of the tree.
bool UIWindowBase::IsInSubtree(const UIElement* element, const UIElement* tree)
{
    if (element == nullptr || tree == nullptr)
        return false;
    if (element == tree)
        return true;
    for (int32 i = 0; i < tree->CountChildren(); i++) {
        if (IsInSubtree(element, tree->ChildAt(i)))
            return true;
    }
    for (int32 i = 0; i < tree->CountFloatingChildren(); i++) {
        if (IsInSubtree(element, tree->FloatingChildAt(i)))
            return true;
    }
    return false;
}

bool UIWindowBase::IsInRootTree(const UIElement* element) const
{
    return IsInSubtree(element, fRootElement);
}

bool UIWindowBase::IsInAnyLayer(const UIElement* element) const
{
    for (int32 i = fLayers.Count() - 1; i >= 0; i--) {
        if (IsInSubtree(element, fLayers.ItemAt(i)->element))
            return true;
    }
    return false;
}

// Also answers false when the window cannot be locked.
bool UIWindowBase::HasElement(const UIElement* element)
{
    if (!LockWindow())
        return false;
    const bool found = IsInRootTree(element) || IsInAnyLayer(element);
    UnlockWindow();
    return found;
}
