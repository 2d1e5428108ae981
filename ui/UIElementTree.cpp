// UIElement's object life, child lists, window attachment, hiding and showing, names, help
// texts and handler records.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "draw/FontManager.h"
#include "draw/RichTextObjects.h"
#include "ui/UIElement.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UIWindowBase.h"

namespace {

// The copy comes from strdup, so it must be released with free. A null name stays null.
char* copyName(const char* name)
{
    return name != nullptr ? strdup(name) : nullptr;
}

// Shifts the counts of every descendant of the element (not the element itself),
// announcing the change to each.
void shiftDescendants(UIElement* element, int32 delta)
{
    for (int32 i = 0; i < element->CountChildren(); i++) {
        UIElement* child = element->ChildAt(i);
        child->PropagateHideCount(delta);
    }
}

// A count of zero or less means shown. Going from 2 to 1 changes nothing on screen, while 1 to 0
// does.
bool crossesShownBoundary(int32 oldCount, int32 newCount)
{
    return (oldCount <= 0) != (newCount <= 0);
}

} // namespace

void UIElement::initFields()
{
    // Rounds down to a whole unit: when UIScale(1.0f) returns 1 the spacing is 0, and when it
    // returns 2 the spacing is 1.
    fSpacing = std::floor(UIScale(1.0f) * 0.6f);
}

// Declared and current limits start out equal; later layout moves the current ones and uses the
// declared ones as bounds.
UIElement::UIElement(PRect frame, const char* name, uint32 flags, float minWidth,
    float maxWidth, float minHeight, float maxHeight, float weight, float ortho)
    : fFlags(flags), fName(copyName(name)), fMinWidth(minWidth), fMaxWidth(maxWidth),
      fMinHeight(minHeight), fMaxHeight(maxHeight), fWeight(weight), fOrtho(ortho),
      fDeclaredMinWidth(minWidth), fDeclaredMaxWidth(maxWidth), fDeclaredMinHeight(minHeight),
      fDeclaredMaxHeight(maxHeight), fFrame(frame)
{
    initFields();
}

UIElement::UIElement(uint32 flags, float minWidth, float maxWidth, float minHeight,
    float maxHeight, float weight, float ortho)
    : UIElement(PRect(0, 0, 1, 1), nullptr, flags, minWidth, maxWidth, minHeight, maxHeight,
          weight, ortho)
{
}

// Groups start with the wide range 1 to 64000, because CalculateLimits replaces their current
// limits with ones derived from the children.
UIElement::UIElement(int32 groupKind, const char* name, float weight, float ortho)
    : UIElement(PRect(0, 0, 1, 1), name, 0, 1, 64000, 1, 64000, weight, ortho)
{
    fGroupKind = groupKind;
}

// The name is duplicated so that both elements can free their own. Parent, children, hooks and
// attached data are not taken over, so the copy has to be added to a parent itself.
UIElement::UIElement(const UIElement& other)
    : fWindow(other.fWindow), fFlags(other.fFlags), fName(copyName(other.fName)),
      fHideCount(other.fHideCount), fEnabled(other.fEnabled),
      fPreferredWidth(other.fPreferredWidth), fPreferredHeight(other.fPreferredHeight),
      fWeight(other.fWeight), fOrtho(other.fOrtho),
      fDeclaredMinWidth(other.fDeclaredMinWidth), fDeclaredMaxWidth(other.fDeclaredMaxWidth),
      fDeclaredMinHeight(other.fDeclaredMinHeight),
      fDeclaredMaxHeight(other.fDeclaredMaxHeight), fMarginLeft(other.fMarginLeft),
      fMarginTop(other.fMarginTop), fMarginRight(other.fMarginRight),
      fMarginBottom(other.fMarginBottom), fGroupKind(other.fGroupKind),
      fSpacing(other.fSpacing), fFrame(other.fFrame)
{
    // A copy takes the context, the help text and the layout rules.
    if (other.fSparse != nullptr) {
        // Allocated just when the source has a record. The context pointer is shared with the
        // source, while floating children, help element, hit limit and drop kinds are left behind.
        Sparse& own = sparse();
        own.context = other.fSparse->context;
        own.helpText = other.fSparse->helpText;
        memcpy(own.ruleCodes, other.fSparse->ruleCodes, sizeof(own.ruleCodes));
        memcpy(own.ruleValues, other.fSparse->ruleValues, sizeof(own.ruleValues));
    }
}

// Creates the record of rarely used fields on first use. Code that merely reads tests fSparse
// instead, so that asking a question does not allocate.
UIElement::Sparse& UIElement::sparse()
{
    if (fSparse == nullptr)
        fSparse = new Sparse();
    return *fSparse;
}

UIElement::~UIElement()
{
    // The rich text registry holds this element's address and would otherwise go on calling it
    // after it is gone.
    if (fShownInRichText)
        RichTextObjects::UnregisterElement(this);
    fEnabled = false;
    if (fChildren != nullptr) {
        for (UIElement* child : *fChildren)
            DeleteRemoved(child);
        delete fChildren;
    }
    delete fSparse;
    delete fHooks;
    delete fData;
    // A lasting name belongs to the caller and must not be freed here.
    if (!fNameLasts)
        free(fName);
}

void UIElement::AttachedToWindow()
{
    if (fHooks != nullptr && fHooks->attached)
        fHooks->attached(this);
}

void UIElement::DetachedFromWindow()
{
    if (fHooks != nullptr && fHooks->detached)
        fHooks->detached(this);
}

void UIElement::FontSizeChanged()
{
    // A group gets its size from its children through CalculateLimits, so just the non-group
    // elements reset here. The hook runs afterwards and can replace the size.
    if (fGroupKind == 0)
        ResetPreferredSize();
    if (fHooks != nullptr && fHooks->fontSize)
        fHooks->fontSize(this);
}

void UIElement::Draw(PBitmap&, PRect) {}
void UIElement::DrawAfterChildren(PBitmap&, PRect) {}
void UIElement::MouseDown(PPoint, uint32, int32, uint32) {}
void UIElement::MouseUp(PPoint) {}

void UIElement::MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged)
{
    if ((fFlags & UI_FORWARD_MOUSE_MOVED_TO_PARENT) == 0 || fParent == nullptr)
        return;
    // Leaving the child does not mean leaving the parent. If the point is still in the parent's
    // frame, the parent is told the pointer is inside it rather than that it has left.
    if (transit == UI_EXITED && fParent->Frame().Contains(point))
        transit = UI_INSIDE;
    fParent->MouseMoved(point, transit, dragged);
}

void UIElement::MouseWheel(PPoint point, float delta, uint32 modifiers)
{
    if (fParent != nullptr)
        fParent->MouseWheel(point, delta, modifiers);
}

bool UIElement::AcceptsMouseDownAt(PPoint)
{
    return true;
}

void UIElement::GlobalMouseMoved(PPoint, PMessage*) {}

void UIElement::MessageDropped(PPoint, PMessage* message)
{
    if (fHooks != nullptr && fHooks->drop)
        fHooks->drop(this, message);
}

void UIElement::HelpTextAt(PPoint point)
{
    if (fHooks != nullptr && fHooks->help)
        fHooks->help(this, point);
}

void UIElement::Notify(uint32) {}

bool UIElement::HitTest(PPoint point)
{
    return fFrame.Contains(point);
}

// Returns this element, not the child, so calls can be chained. A null child, a child that already
// has a parent, or the element itself is refused with null, and the caller then keeps the child.
UIElement* UIElement::AddChild(UIElement* child, int32 index)
{
    if (child == nullptr || child->fParent != nullptr || child == this)
        return nullptr;
    UIWindowBase* window = fWindow;
    const bool locked = window != nullptr && window->LockWindow();
    if (fChildren == nullptr)
        fChildren = new TList<UIElement*>();
    // An index out of range, such as the -1 used by AddChildren4, means append.
    if (index < 0 || index > fChildren->Count())
        index = fChildren->Count();
    fChildren->AddItem(child, index);
    // Window defaults are filled in when all four margins are zero, so a single nonzero margin is
    // enough to keep the child's own set.
    if (window != nullptr && child->fMarginLeft == 0 && child->fMarginTop == 0
        && child->fMarginRight == 0 && child->fMarginBottom == 0)
        window->GetDefaultMargins(&child->fMarginLeft, &child->fMarginTop,
            &child->fMarginRight, &child->fMarginBottom);
    // The child takes this element's hide count and its descendants shift by the difference: a
    // child at 0 added under a parent at 2 goes to 2, and its own children rise by 2.
    if (child->fHideCount != fHideCount)
        child->setHideCountAndPropagate(fHideCount);
    // The parent link must be in place before the two calls below, since code they run may climb
    // to the parent, for example through GetContext.
    child->fParent = this;
    child->AttachedToParent();
    child->AttachToWindow(window);
    child->RequestLayout(0, PPoint(0, 0));
    if (locked)
        window->UnlockWindow();
    child->Invalidate();
    return this;
}

// The step can be raised but not lowered, so a smaller request after a larger one has no effect.
void UIElement::RaiseChildGrowthStep(int32 step)
{
    if (fChildren == nullptr)
        fChildren = new TList<UIElement*>();
    if (fChildren->GrowthStep() < step)
        fChildren->SetGrowthStep(step);
}

int32 UIElement::ChildGrowthStep() const
{
    return fChildren != nullptr ? fChildren->GrowthStep() : TListBase::kFirstGrowthStep;
}

// Unlike AddChild, this leaves the child's hide count alone, does not call AttachedToParent, and
// asks for the window's default margins even if the child has margins set.
UIElement* UIElement::AddChildQuietly(UIElement* child, int32 index)
{
    if (child == nullptr || child->fParent != nullptr)
        return nullptr;
    UIWindowBase* window = fWindow;
    const bool locked = window != nullptr && window->LockWindow();
    if (fChildren == nullptr)
        fChildren = new TList<UIElement*>();
    if (index < 0 || index > fChildren->Count())
        index = fChildren->Count();
    fChildren->AddItem(child, index);
    if (window != nullptr)
        window->GetDefaultMargins(&child->fMarginLeft, &child->fMarginTop,
            &child->fMarginRight, &child->fMarginBottom);
    child->fParent = this;
    child->AttachToWindow(window);
    child->RequestLayout(0, PPoint(0, 0));
    if (locked)
        window->UnlockWindow();
    child->Invalidate();
    return this;
}

UIElement* UIElement::AddSpacer(float width)
{
    // Equal minimum and maximum widths with weight 0 keep the gap at exactly the given width.
    return AddChild(new UIElement(PRect(0, 0, 1, 1), nullptr, 0, width, width, 1, 1, 0, 0));
}

UIElement* UIElement::AddLabel(const char* text)
{
    return AddChild(new UILabel(text, true));
}

// Null arguments are passed over, because AddChild refuses them and its result is ignored here.
UIElement* UIElement::AddChildren4(UIElement* parent, UIElement* first, UIElement* second,
    UIElement* third, UIElement* fourth)
{
    for (UIElement* child : {first, second, third, fourth})
        parent->AddChild(child, -1);
    return parent;
}

UIElement* UIElement::AddChildren5(UIElement* parent, UIElement* first, UIElement* second,
    UIElement* third, UIElement* fourth, UIElement* fifth)
{
    for (UIElement* child : {first, second, third, fourth, fifth})
        parent->AddChild(child, -1);
    return parent;
}

UIElement* UIElement::AddChildren6(UIElement* parent, UIElement* first, UIElement* second,
    UIElement* third, UIElement* fourth, UIElement* fifth, UIElement* sixth)
{
    for (UIElement* child : {first, second, third, fourth, fifth, sixth})
        parent->AddChild(child, -1);
    return parent;
}

void UIElement::clearWindowMouseElements()
{
    if (fWindow != nullptr)
        fWindow->ClearMouseElementsIn(this);
}

// A hidden window is skipped, so no layout is requested for it here.
void UIElement::relayoutWindow()
{
    if (fWindow != nullptr && !fWindow->IsHidden())
        fWindow->SetNeedsLayout(nullptr, 0, PPoint(0, 0));
}

// On success the window, if there is one, is left locked and the caller must unlock it. On -1 no
// lock is held. The window's mouse and registration records of the child are dropped here, while
// the child is still in place.
int32 UIElement::lockAndFindChild(UIElement* child)
{
    if (child == nullptr || fChildren == nullptr)
        return -1;
    if (fWindow != nullptr && !fWindow->LockWindow())
        return -1;
    const int32 index = fChildren->IndexOf(child);
    if (index < 0 && fWindow != nullptr)
        fWindow->UnlockWindow();
    if (index >= 0 && fWindow != nullptr) {
        fWindow->ClearMouseElementsIn(child);
        fWindow->UnregisterElement(child);
    }
    return index;
}

// Shared by RemoveChild and DetachChild. Returns 0, or -1 if the child was not found or the window
// could not be locked.
int32 UIElement::takeOutChild(UIElement* child, bool relayout, bool deleteChild)
{
    UIWindowBase* window = fWindow;
    const int32 index = lockAndFindChild(child);
    if (index < 0)
        return -1;
    // Runs while the child still has its parent and window, so its detach hook can still reach
    // both.
    child->DetachFromWindowTree();
    fChildren->RemoveItemAt(index);
    child->fParent = nullptr;
    child->setWindow(nullptr);
    child->NotifyTree('Remo');
    // Copied now because the child may be deleted before its old area is redrawn.
    const PRect oldFrame = child->fFrame;
    if (deleteChild)
        DeleteRemoved(child);
    if (relayout)
        relayoutWindow();
    if (window != nullptr) {
        if (oldFrame.IsValid())
            window->Invalidate(oldFrame, 0, nullptr);
        // Releases the lock taken in lockAndFindChild.
        window->UnlockWindow();
    }
    return 0;
}

int32 UIElement::RemoveChild(UIElement* child, bool relayout)
{
    return takeOutChild(child, relayout, true);
}

// The child survives and passes to the caller, who must delete it or add it elsewhere.
int32 UIElement::DetachChild(UIElement* child, bool relayout)
{
    return takeOutChild(child, relayout, false);
}

// Puts newChild in the old one's place in the child order. The old child is detached but not
// deleted, so it passes to the caller. newChild is expected to have no parent.
int32 UIElement::ReplaceChild(UIElement* oldChild, UIElement* newChild, bool relayout)
{
    if (newChild == nullptr)
        return -1;
    UIWindowBase* window = fWindow;
    const int32 index = lockAndFindChild(oldChild);
    if (index < 0)
        return -1;
    oldChild->DetachFromWindowTree();
    fChildren->ReplaceItem(index, newChild);
    oldChild->fParent = nullptr;
    oldChild->setWindow(nullptr);
    newChild->fParent = this;
    newChild->setWindow(window);
    // The new child takes over the old frame, so it has a usable position even when no relayout is
    // asked for.
    newChild->fFrame = oldChild->fFrame;
    oldChild->NotifyTree('Remo');
    newChild->AttachToWindow(window);
    if (relayout)
        relayoutWindow();
    if (window != nullptr) {
        window->Invalidate(oldChild->fFrame, 0, nullptr);
        window->UnlockWindow();
    }
    return 0;
}

// A given list takes precedence over deletion and receives the children. With no list and no
// deletion, the children are merely let go, and the caller needs its own pointers to them.
void UIElement::takeOutAllChildren(bool relayout, bool deleteChildren,
    TList<UIElement*>* list)
{
    if (fChildren == nullptr)
        return;
    UIWindowBase* window = fWindow;
    const bool locked = window != nullptr && window->LockWindow();
    if (window != nullptr)
        window->ClearMouseElementsIn(this);
    for (UIElement* child : *fChildren) {
        if (window != nullptr)
            window->UnregisterElement(child);
        child->DetachFromWindowTree();
        child->fParent = nullptr;
        if (list != nullptr)
            list->Add(child);
        else if (deleteChildren)
            DeleteRemoved(child);
    }
    // The list is emptied after the loop, since removing items during it would disturb the
    // iteration. Until then it may hold pointers to deleted children, which nothing in the loop
    // reads again.
    fChildren->MakeEmpty();
    if (relayout && window != nullptr && !window->IsHidden()) {
        window->SetNeedsLayout(nullptr, 0, PPoint(0, 0));
        Invalidate();
    }
    if (locked)
        window->UnlockWindow();
}

void UIElement::RemoveAllChildren(bool relayout, bool deleteChildren)
{
    takeOutAllChildren(relayout, deleteChildren, nullptr);
}

void UIElement::MoveChildrenToList(bool relayout, TList<UIElement*>& list)
{
    takeOutAllChildren(relayout, false, &list);
}

// Drops the link and nothing more: no window lock, relayout, redraw or deletion. A child that is
// not in the list is left untouched.
void UIElement::ReleaseChild(UIElement* child)
{
    if (fChildren == nullptr || !fChildren->RemoveItem(child))
        return;
    child->DetachFromWindowTree();
    child->fParent = nullptr;
}

void UIElement::ReleaseAllChildren()
{
    if (fChildren == nullptr)
        return;
    for (UIElement* child : *fChildren) {
        child->DetachFromWindowTree();
        child->fParent = nullptr;
    }
    fChildren->MakeEmpty();
}

// Floating children live in a list of their own, so layout and the other walks over CountChildren
// do not meet them. The parent link is still set, which lets them find a context or root through
// this element, even when they sit in another window.
void UIElement::AddFloatingChild(UIElement* child, UIWindowBase* window)
{
    if (child == nullptr)
        return;
    UIWindowBase* lockWindow = fWindow;
    if (lockWindow != nullptr && !lockWindow->LockWindow())
        return;
    // A reference to the stored pointer, so the new list lands in the record itself.
    TList<UIElement*>*& floating = sparse().floating;
    if (floating == nullptr)
        floating = new TList<UIElement*>();
    floating->Add(child);
    child->fParent = this;
    child->AttachedToParent();
    child->AttachToWindow(window != nullptr ? window : fWindow);
    if (lockWindow != nullptr)
        lockWindow->UnlockWindow();
}

void UIElement::RemoveFloatingChild(UIElement* child, bool deleteChild)
{
    if (CountFloatingChildren() == 0 || child == nullptr)
        return;
    UIWindowBase* window = fWindow;
    if (window != nullptr && !window->LockWindow())
        return;
    if (fSparse->floating->RemoveItem(child)) {
        // Saved first, because DetachFromWindowTree clears the child's window. It can differ from
        // this element's window, and it is the one holding the child's records.
        UIWindowBase* childWindow = child->fWindow;
        child->fParent = nullptr;
        child->NotifyTree('Remo');
        if (childWindow != nullptr) {
            childWindow->UnregisterElement(child);
            childWindow->ClearMouseElementsIn(child);
        }
        child->DetachFromWindowTree();
        if (window != nullptr)
            window->ClearMouseElementsIn(this);
        if (deleteChild)
            DeleteRemoved(child);
    }
    if (window != nullptr)
        window->UnlockWindow();
}

void UIElement::RemoveAllFloatingChildren(bool deleteChildren)
{
    while (CountFloatingChildren() > 0) {
        const int32 before = CountFloatingChildren();
        RemoveFloatingChild(fSparse->floating->Last(), deleteChildren);
        // RemoveFloatingChild gives up when the window cannot be locked. Without this test the
        // loop would then never end.
        if (CountFloatingChildren() == before)
            return;
    }
}

UIElement* UIElement::RootAncestor()
{
    UIElement* element = this;
    while (element->fParent != nullptr)
        element = element->fParent;
    return element;
}

// Returns null for an index out of range; alignMatrixColumns relies on this for rows of unequal
// length.
UIElement* UIElement::ChildAt(int32 index) const
{
    if (fChildren == nullptr || index < 0 || index >= fChildren->Count())
        return nullptr;
    return fChildren->ItemAt(index);
}

int32 UIElement::IndexOfChild(UIElement* child) const
{
    return fChildren != nullptr ? fChildren->IndexOf(child) : -1;
}

UIElement* UIElement::FloatingChildAt(int32 index) const
{
    if (index < 0 || index >= CountFloatingChildren())
        return nullptr;
    return fSparse->floating->ItemAt(index);
}

// An element is not its own ancestor. Climbing the parent links means floating children are
// covered too.
bool UIElement::IsAncestorOf(const UIElement* element) const
{
    if (element == nullptr)
        return false;
    for (const UIElement* up = element->fParent; up != nullptr; up = up->fParent) {
        if (up == this)
            return true;
    }
    return false;
}

UIElement* UIElement::FindChildByName(const char* name)
{
    if (name == nullptr || fChildren == nullptr)
        return nullptr;
    // Direct children are compared before any subtree is searched, so a direct child wins over a
    // deeper element of the same name. The element's own name is not tested.
    for (UIElement* child : *fChildren) {
        if (child->fName != nullptr && strcmp(child->fName, name) == 0)
            return child;
    }
    for (UIElement* child : *fChildren) {
        if (UIElement* found = child->FindChildByName(name))
            return found;
    }
    return nullptr;
}

// Tests the element itself first, then its children in order with their subtrees, and stops at the
// first match. Floating children are not searched.
UIElement* UIElement::FindIf(const std::function<bool(UIElement*)>& predicate)
{
    if (predicate(this))
        return this;
    for (int32 i = 0; i < CountChildren(); i++) {
        if (UIElement* found = ChildAt(i)->FindIf(predicate))
            return found;
    }
    return nullptr;
}

void UIElement::setWindow(UIWindowBase* window)
{
    // The release store lets a thread that reads the pointer with acquire order also see what was
    // written before it.
    std::atomic_ref<UIWindowBase*>(fWindow).store(window, std::memory_order_release);
}

// The hook runs once per attachment. Moving straight to another window updates the pointers
// without calling it again, as fAttached is still set. Parents are attached before their children.
void UIElement::AttachToWindow(UIWindowBase* window)
{
    setWindow(window);
    if (!fAttached && window != nullptr) {
        AttachedToWindow();
        fAttached = true;
    }
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->AttachToWindow(window);
}

void UIElement::DetachFromWindowTree()
{
    if (fAttached) {
        // Called before the window pointer is cleared, so the hook can still use the window.
        DetachedFromWindow();
        fAttached = false;
    }
    setWindow(nullptr);
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->DetachFromWindowTree();
}

// Together with shiftDescendants this walks the whole subtree. Because counts add up, a child
// hidden by itself under a hidden parent stands at 2, and showing the parent leaves it at 1, still
// hidden.
void UIElement::PropagateHideCount(int32 delta)
{
    fHideCount += delta;
    Notify(delta > 0 ? 'Hide' : 'Show');
    shiftDescendants(this, delta);
}

// The descendants move by the difference rather than to the same count, which preserves hides of
// their own. They are notified; this element is not.
void UIElement::setHideCountAndPropagate(int32 count)
{
    const int32 oldCount = fHideCount;
    fHideCount = count;
    shiftDescendants(this, count - oldCount);
    if (crossesShownBoundary(oldCount, count))
        Invalidate();
}

void UIElement::Hide()
{
    fHideCount++;
    shiftDescendants(this, 1);
    // Just the step from shown to hidden matters for layout and drawing; further hides deepen the
    // count and must be matched by as many calls to Show.
    if (fHideCount == 1) {
        if ((fFlags & UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN) != 0)
            RequestLayout(0, PPoint(0, 0));
        Invalidate();
    }
}

void UIElement::Show()
{
    fHideCount--;
    shiftDescendants(this, -1);
    if (fHideCount == 0) {
        if ((fFlags & UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN) != 0)
            RequestLayout(0, PPoint(0, 0));
        Invalidate();
    }
}

void UIElement::SetHideCount(int32 count)
{
    if (count != fHideCount)
        setHideCountAndPropagate(count);
}

// Tells whether the element is hidden beyond what the reference already is; the parent serves when
// none is given. With both at 1 the answer is false. An element with no parent and no reference is
// never hidden by this measure.
bool UIElement::IsHidden(const UIElement* reference) const
{
    if (reference == nullptr)
        reference = fParent;
    return reference != nullptr && fHideCount > reference->fHideCount;
}

bool UIElement::IsHiddenOrDetached() const
{
    return !(fHideCount <= 0 && fAttached && fWindow != nullptr);
}

void UIElement::NotifyTree(uint32 code)
{
    Notify(code);
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->NotifyTree(code);
}

void UIElement::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    Invalidate();
}

void UIElement::SetEnabledTree(bool enabled)
{
    SetEnabled(enabled);
    for (int32 i = 0; i < CountChildren(); i++)
        ChildAt(i)->SetEnabledTree(enabled);
}

void UIElement::SetName(const char* name)
{
    if (!fNameLasts)
        free(fName);
    fName = copyName(name);
    fNameLasts = false;
}

// Keeps the pointer without copying, so the text must outlive its use here. fNameLasts stops the
// destructor and later name changes from freeing it.
void UIElement::SetLastingName(const char* name)
{
    if (!fNameLasts)
        free(fName);
    fName = const_cast<char*>(name);
    fNameLasts = true;
}

void UIElement::SetHelpText(const char* text)
{
    // Clearing a help text that was never set returns early instead of allocating a record.
    if (fSparse == nullptr && (text == nullptr || text[0] == 0))
        return;
    sparse().helpText.SetTo(text);
    if (!fSparse->helpText.IsEmpty())
        fFlags |= UI_SHOW_HELP_TEXT;
}

void UIElement::SetHelpText(const PString& text)
{
    SetHelpText(text.String());
}

// Empty text is reported as null, so callers need a single test. The pointer refers to the stored
// string and should not be kept across a change of the help text.
const char* UIElement::HelpText() const
{
    return fSparse == nullptr || fSparse->helpText.IsEmpty() ? nullptr : fSparse->helpText.String();
}

void UIElement::SetHelpElement(UIElement* element)
{
    if (element != nullptr) {
        // The help element has no parent layout to size it, so its limits are worked out first and
        // then used to lay it out.
        element->CalculateLimits();
        element->LayoutAtSize(0, 0);
        fFlags |= UI_SHOW_HELP_TEXT;
    }
    if (element != nullptr || fSparse != nullptr)
        sparse().helpElement = element;
}

void UIElement::SetContext(Context* context)
{
    // Null removes an earlier context, but does not create a record just to hold null.
    if (context != nullptr || fSparse != nullptr)
        sparse().context = context;
}

void UIElement::SetHitLimit(PRect limit)
{
    if (limit.IsValid() || fSparse != nullptr)
        sparse().hitLimit = limit;
}

// The nearest context wins: the element's own, then that of the closest ancestor, and finally the
// window's. The result is null when there is none and no window.
Context* UIElement::GetContext() const
{
    for (const UIElement* element = this; element != nullptr; element = element->fParent) {
        if (element->fSparse != nullptr && element->fSparse->context != nullptr)
            return element->fSparse->context;
    }
    return fWindow != nullptr ? fWindow->GetContext() : nullptr;
}

// One matching bit of the mask is enough. The element's own flags are not looked at.
bool UIElement::HasAncestorWithFlags(uint32 mask) const
{
    for (const UIElement* up = fParent; up != nullptr; up = up->fParent) {
        if ((up->fFlags & mask) != 0)
            return true;
    }
    return false;
}

void UIElement::SetAcceptedDropKind(int32 slot, uint32 kind)
{
    // Kind 0 empties a slot, and a slot outside 0 to 3 is ignored.
    if (slot >= 0 && slot < 4 && (kind != 0 || fSparse != nullptr))
        sparse().dropKinds[slot] = kind;
}

bool UIElement::AcceptsDropKind(uint32 kind) const
{
    // Zero marks an empty slot, so without this test kind 0 would match any unused one.
    if (kind == 0 || fSparse == nullptr)
        return false;
    for (uint32 accepted : fSparse->dropKinds) {
        if (accepted == kind)
            return true;
    }
    return false;
}
