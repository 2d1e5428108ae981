// UIView: tree, geometry on whole pixels, hiding and invalidation of the integer view.
#include "ui/UIView.h"

#include <cmath>

#include "draw/FontManager.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Drops the fraction toward zero: 10.9 becomes 10 and -10.9 becomes -10. The value has to fit
// int16.
int16 truncate16(float value)
{
    return int16(std::trunc(value));
}

// Halves go up: 2.5 becomes 3 and -2.5 becomes -2. MoveTo and ResizeTo round this way, while the
// constructor and SetFrameRaw truncate.
float roundPixel(float value)
{
    return std::floor(value + 0.5f);
}

} // namespace

UIView::UIView(uint32 flags, PRect frame)
    : fParentView(nullptr), fFlags(flags), fLeft(truncate16(frame.left)),
      fTop(truncate16(frame.top)), fRight(truncate16(frame.right)),
      fBottom(truncate16(frame.bottom))
{
}

// Deletes the whole subtree, but neither calls DetachedFromWindow nor leaves the parent's child
// list, so a view with a parent has to be taken out first, as takeOut does.
UIView::~UIView()
{
    fState &= uint8(~kEnabled);
    if (fChildren != nullptr) {
        for (UIView* child : *fChildren)
            delete child;
        delete fChildren;
    }
}

void UIView::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    // ParentView() is null for a hosted view, so forwarding stops at the root of the view tree.
    if ((fFlags & UI_FORWARD_MOUSE_WHEEL_TO_PARENT) != 0 && ParentView() != nullptr)
        ParentView()->MouseWheel(point, delta, modifiers);
}

const char* UIView::HelpTextAt(PPoint, int32* extra)
{
    if (extra != nullptr)
        *extra = 0;
    return "";
}

PRect UIView::Frame() const
{
    return PRect(fLeft, fTop, fRight, fBottom);
}

// Sets the four edges alone: children stay in place and nothing is invalidated. A left edge of
// 10.7 is stored as 10 here but as 11 by SetFrame.
void UIView::SetFrameRaw(PRect rect)
{
    fLeft = truncate16(rect.left);
    fTop = truncate16(rect.top);
    fRight = truncate16(rect.right);
    fBottom = truncate16(rect.bottom);
}

void UIView::SetFrame(PRect rect)
{
    // Moving first carries the right and bottom edges along, so ResizeTo measures from the new
    // corner. With false passed twice, repainting is left to the caller.
    MoveTo(rect.LeftTop(), false);
    ResizeTo(rect.Width(), rect.Height(), false);
}

bool UIView::Contains(PPoint point) const
{
    return Frame().Contains(point);
}

void UIView::invalidateRect(PRect rect)
{
    if (fWindow != nullptr && rect.IsValid())
        fWindow->Invalidate(rect, 0, nullptr);
}

void UIView::Invalidate()
{
    invalidateRect(Frame());
}

void UIView::InvalidateRect(PRect rect, bool windowCall, int32 mode)
{
    if (fWindow == nullptr)
        return;
    fWindow->Invalidate(rect, mode, nullptr);
    if (windowCall)
        fWindow->AfterTextEditing();
}

// Includes direct children because they may reach outside this frame; deeper levels are not
// covered.
PRect UIView::treeFrame() const
{
    PRect area = Frame();
    for (int32 i = 0; i < CountChildren(); i++)
        area = area.Union(ChildAt(i)->Frame());
    return area;
}

// Child frames share their parent's coordinate space, so the same whole-pixel offset runs through
// the subtree. With fLeft at 10 and point.x at 12.6, dx is 13 - 10 = 3, and a child at 15 goes to
// 18.
void UIView::MoveTo(PPoint point, bool update)
{
    if (point == PPoint(fLeft, fTop))
        return;
    const PRect before = treeFrame();
    const int16 dx = int16(roundPixel(point.x) - fLeft);
    const int16 dy = int16(roundPixel(point.y) - fTop);
    fLeft += dx;
    fRight += dx;
    fTop += dy;
    fBottom += dy;
    if (dx != 0 || dy != 0) {
        for (int32 i = 0; i < CountChildren(); i++) {
            UIView* child = ChildAt(i);
            child->MoveTo(child->Frame().LeftTop() + PPoint(dx, dy), update);
        }
    }
    if (!update || fWindow == nullptr || (fFlags & UI_WILL_DRAW) == 0)
        return;
    const PRect after = treeFrame();
    const PRect both = before.Union(after);
    // When the two areas overlap enough, one union rectangle costs less than both. After a long
    // move the union would take in much untouched space, so the areas go separately.
    if (both.Area() < before.Area() + after.Area()) {
        invalidateRect(both);
    } else {
        invalidateRect(before);
        invalidateRect(after);
    }
}

// Left and top stay fixed and children are not touched. A size that rounds below zero leaves its
// edge alone: -0.3 rounds to 0 and is applied, -1 is ignored.
void UIView::ResizeTo(float width, float height, bool update)
{
    const PRect before = Frame();
    if (width == before.Width() && height == before.Height())
        return;
    const float w = roundPixel(width);
    const float h = roundPixel(height);
    if (w >= 0)
        fRight = int16(fLeft + w);
    if (h >= 0)
        fBottom = int16(fTop + h);
    if (update && fWindow != nullptr && (fFlags & UI_WILL_DRAW) != 0)
        invalidateRect(before.Union(Frame()));
}

// Counts include the hides of ancestors, so a change has to reach the whole subtree. A child
// hidden on its own at 1 goes to 2 when its parent hides and back to 1, still hidden, when the
// parent shows.
void UIView::shiftHideCount(int32 delta)
{
    fHideCount = int8(fHideCount + delta);
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->shiftHideCount(delta);
}

void UIView::Hide()
{
    shiftHideCount(1);
    if (fHideCount == 1)
        Invalidate();
}

// Undoes one Hide, so a view hidden twice needs two calls before it is laid out and painted again.
void UIView::Show()
{
    shiftHideCount(-1);
    if (fHideCount != 0)
        return;
    // IsHosted() has to come before fHost is read, because the same storage may hold a parent
    // view.
    if (IsHosted() && fHost != nullptr && (fFlags & UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN) != 0)
        fHost->RequestLayout(0, PPoint(0, 0));
    Invalidate();
}

void UIView::SetHideCount(int32 count)
{
    if (count == fHideCount)
        return;
    const int32 old = fHideCount;
    // Children shift by the difference instead of taking the count, which keeps their own hides:
    // going from 1 to 0 here turns a child's 2 into 1.
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->shiftHideCount(count - old);
    fHideCount = int8(count);
    const bool stays = (old > 0 && count > 0) || (old <= 0 && count < 2);
    if (!stays)
        Invalidate();
}

// Also true for a view without a window, whatever its count.
bool UIView::IsHidden() const
{
    return !(fHideCount <= 0 && (fState & kAttached) != 0 && fWindow != nullptr);
}

// A null argument means the parent view. Since counts include the ancestors' hides, a count above
// the parent's shows that this view was hidden on its own.
bool UIView::IsHiddenMoreThan(const UIView* other) const
{
    if (other == nullptr) {
        if (IsHosted() || fParentView == nullptr)
            return false;
        other = fParentView;
    }
    return fHideCount > other->fHideCount;
}

void UIView::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return;
    fState = enabled ? uint8(fState | kEnabled) : uint8(fState & ~kEnabled);
    Invalidate();
}

// Overwrites the state of every descendant: a child disabled separately before is enabled again by
// a call with true.
void UIView::SetEnabledTree(bool enabled)
{
    SetEnabled(enabled);
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->SetEnabledTree(enabled);
}

bool UIView::HasAncestorWithFlags(uint32 mask) const
{
    if (IsHosted())
        return fHost != nullptr && fHost->HasAncestorWithFlags(mask);
    for (const UIView* up = fParentView; up != nullptr; up = up->fParentView) {
        if ((up->fFlags & mask) != 0)
            return true;
        // Past a hosted view the shared pointer is a UIElement, so the walk has to end before it
        // is read as a view.
        if (up->IsHosted())
            return false;
    }
    return false;
}

void UIView::SetHostElement(UIElement* host)
{
    fHost = host;
    fState |= kHosted;
    attachTree(host != nullptr ? host->Window() : nullptr);
}

UIElement* UIView::RootElement() const
{
    const UIView* view = this;
    while (view != nullptr && !view->IsHosted())
        view = view->fParentView;
    if (view == nullptr || view->fHost == nullptr)
        return nullptr;
    return view->fHost->RootAncestor();
}

// Parents are attached before their children. kAttached keeps AttachedToWindow from running again
// before a detachTree, while the window pointer is renewed on every call.
void UIView::attachTree(UIWindowBase* window)
{
    fWindow = window;
    if (window != nullptr && (fState & kAttached) == 0) {
        fState |= kAttached;
        AttachedToWindow(window);
    }
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->attachTree(window);
}

void UIView::detachTree()
{
    if ((fState & kAttached) != 0) {
        // The hook runs while fWindow is still set, so an override can still reach the window it
        // is leaving.
        DetachedFromWindow();
        fState &= uint8(~kAttached);
    }
    fWindow = nullptr;
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->detachTree();
}

// The parent's count replaces this view's count and is not added to it. With the parent at 1, this
// view at 0 and its child at 1, delta is 1: the view ends at 1 and the child at 2.
void UIView::takeHideCountOf(const UIView* parent)
{
    if (fHideCount == parent->fHideCount)
        return;
    const int32 old = fHideCount;
    const int32 delta = parent->fHideCount - old;
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->shiftHideCount(delta);
    fHideCount = parent->fHideCount;
    if ((old > 0 && fHideCount <= 0) || (old <= 0 && fHideCount > 1))
        Invalidate();
}

void UIView::AddChild(UIView* child, int32 index)
{
    // A view hosted by an element is turned away too, since its host pointer shares storage with
    // fParentView.
    if (child == nullptr || child->fParentView != nullptr || child == this)
        return;
    UIWindowBase* window = fWindow;
    const bool locked = window != nullptr && window->LockWindow();
    if (fChildren == nullptr)
        fChildren = new TList<UIView*>();
    if (index < 0 || index > fChildren->Count())
        index = fChildren->Count();
    fChildren->AddItem(child, index);
    // Hide count and parent are in place before AttachedToParent runs, and the window follows
    // last, so AttachedToWindow can already use the parent.
    child->takeHideCountOf(this);
    child->fParentView = this;
    child->AttachedToParent();
    child->attachTree(window);
    if (locked)
        window->UnlockWindow();
    child->Invalidate();
}

// Unlike AddChild, takes no lock, leaves the child's hide count alone and does not call
// AttachedToParent. AttachedToWindow runs before the parent is set, so ParentView() is still null
// inside it.
void UIView::AttachChild(UIView* child, int32 index)
{
    if (child == nullptr || child->fParentView != nullptr || child == this)
        return;
    if (fChildren == nullptr)
        fChildren = new TList<UIView*>();
    if (index < 0 || index > fChildren->Count())
        index = fChildren->Count();
    fChildren->AddItem(child, index);
    child->attachTree(fWindow);
    child->fParentView = this;
    child->Invalidate();
}

void UIView::AddChildren(std::initializer_list<UIView*> children)
{
    int32 added = 0;
    for (UIView* child : children) {
        // Entries after the first 20 are not added and stay with the caller; null entries count
        // toward the 20.
        if (added++ == 20)
            break;
        AddChild(child);
    }
}

// Returns 0 once the child is out, and -1 for a null child, a failed lock or a view that is not a
// direct child.
int32 UIView::takeOut(UIView* child, bool relayout, bool deleteChild, bool invalidate)
{
    if (child == nullptr || fChildren == nullptr)
        return -1;
    UIWindowBase* window = fWindow;
    if (window != nullptr && !window->LockWindow())
        return -1;
    const int32 index = fChildren->IndexOf(child);
    if (index >= 0) {
        // Copied now because the child may be deleted before its old area is invalidated.
        const PRect oldFrame = child->Frame();
        child->detachTree();
        fChildren->RemoveItemAt(index);
        child->fParentView = nullptr;
        if (relayout && window != nullptr && !window->IsHidden())
            window->SetNeedsLayout(nullptr, 0, PPoint(0, 0));
        if (deleteChild)
            delete child;
        if (invalidate && window != nullptr)
            window->Invalidate(oldFrame, 0, nullptr);
    }
    if (window != nullptr)
        window->UnlockWindow();
    return index >= 0 ? 0 : -1;
}

int32 UIView::RemoveChild(UIView* child, bool relayout)
{
    return takeOut(child, relayout, true, true);
}

int32 UIView::DetachChild(UIView* child, bool relayout)
{
    return takeOut(child, relayout, false, true);
}

void UIView::DetachChildQuietly(UIView* child)
{
    takeOut(child, false, false, false);
}

// The old child is not deleted and belongs to the caller again; the new one takes over its index
// and frame.
int32 UIView::ReplaceChild(UIView* oldChild, UIView* newChild, bool relayout)
{
    if (oldChild == nullptr || newChild == nullptr || fChildren == nullptr)
        return -1;
    UIWindowBase* window = fWindow;
    if (window != nullptr && !window->LockWindow())
        return -1;
    const int32 index = fChildren->IndexOf(oldChild);
    if (index >= 0) {
        const PRect oldFrame = oldChild->Frame();
        oldChild->detachTree();
        fChildren->ReplaceItem(index, newChild);
        oldChild->fParentView = nullptr;
        newChild->fParentView = this;
        // Set before attachTree, so AttachedToWindow sees the final frame.
        newChild->SetFrameRaw(oldFrame);
        newChild->attachTree(window);
        if (relayout && window != nullptr && !window->IsHidden())
            window->SetNeedsLayout(nullptr, 0, PPoint(0, 0));
        if (window != nullptr)
            window->Invalidate(oldFrame, 0, nullptr);
    }
    if (window != nullptr)
        window->UnlockWindow();
    return index >= 0 ? 0 : -1;
}

void UIView::RemoveAllChildren(bool relayout, bool deleteChildren)
{
    if (fChildren == nullptr)
        return;
    UIWindowBase* window = fWindow;
    const bool locked = window != nullptr && window->LockWindow();
    if (window != nullptr)
        window->ForgetMouseElements();
    // Deleting inside the loop works because a view's destructor does not touch its parent's list,
    // which is emptied only afterwards.
    for (UIView* child : *fChildren) {
        child->detachTree();
        child->fParentView = nullptr;
        if (deleteChildren)
            delete child;
    }
    fChildren->MakeEmpty();
    if (relayout && window != nullptr) {
        window->SetNeedsLayout(nullptr, 0, PPoint(0, 0));
        Invalidate();
    }
    if (locked)
        window->UnlockWindow();
}

// Deletes nothing, so the caller needs its own pointers to the views. Locking, layout and
// repainting are left to it as well.
void UIView::DetachAllChildren()
{
    if (fChildren == nullptr)
        return;
    for (UIView* child : *fChildren) {
        child->detachTree();
        child->fParentView = nullptr;
    }
    fChildren->MakeEmpty();
}

UIView* UIView::ChildAt(int32 index) const
{
    if (fChildren == nullptr || index < 0 || index >= fChildren->Count())
        return nullptr;
    return fChildren->ItemAt(index);
}

int32 UIView::IndexOfChild(const UIView* child) const
{
    return fChildren != nullptr ? fChildren->IndexOf(const_cast<UIView*>(child)) : -1;
}

bool UIView::HasDescendant(const UIView* view) const
{
    for (int32 i = 0; i < CountChildren(); i++) {
        if (ChildAt(i) == view || ChildAt(i)->HasDescendant(view))
            return true;
    }
    return false;
}

int32 UIView::CountLayoutChildren() const
{
    int32 count = 0;
    for (int32 i = 0; i < CountChildren(); i++) {
        const UIView* child = ChildAt(i);
        if ((child->fFlags & UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT) != 0)
            continue;
        // Compared with this view's count, not with 0: under a parent at 1, a child at 1 still
        // counts and a child at 2 is skipped.
        if ((child->fFlags & UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN) != 0
            && child->fHideCount > fHideCount)
            continue;
        count++;
    }
    return count;
}

void UIView::DispatchMouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    if (fWindow != nullptr)
        MouseDown(point, buttons, clicks, modifiers);
}

float UIView::Scaled(float size)
{
    return UIScale(size);
}
