// UIView: a lightweight node of a window's element tree with a 16-bit integer frame,
// owned child views, a hide count and an enabled state; it invalidates the window itself
// when it moves or resizes. Its parent is another view or a hosting UIElement.
#pragma once

#include <initializer_list>

#include "core/TList.h"
#include "draw/PBitmap.h"
#include "core/PRect.h"
#include "ui/UIElement.h"

// Keeps a tree of views in step with the window that shows it. Adding a view hands the window
// pointer down its subtree and removing it takes the pointer away, with hooks called on the way
// for subclasses to override. Input comes in through the Dispatch methods, which pass it to the
// virtual handlers. Hide counts are stored per view but include those of the ancestors, so changes
// to them run through the subtree. The state bits also tell whether a view's upward pointer is a
// parent view or a hosting element, and have to be checked before it is used.
class UIWindowBase;

// Belongs to its window's thread; tree changes take the window lock themselves.
class UIView {
public:
    UIView(uint32 flags, PRect frame);
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;
    virtual ~UIView();

    // Called by AddChild once the parent and hide count are set, but before the window is passed
    // on; AttachChild and ReplaceChild do not call it.
    virtual void AttachedToParent() {}
    virtual void AttachedToWindow(UIWindowBase*) {}
    virtual void DetachedFromWindow() {}
    virtual void FontSizeChanged() {}
    virtual void Draw(PBitmap&, PRect) {}
    virtual void DrawAfterChildren(PBitmap&, PRect) {}
    virtual void MouseDown(PPoint, uint32, int32, uint32) {}
    virtual void MouseUp(PPoint) {}
    virtual void MouseMoved(PPoint, UITransitMode, PMessage*) {}
    virtual void MouseWheel(PPoint point, float delta, uint32 modifiers);
    virtual bool AcceptsMouseDownAt(PPoint) { return true; }
    virtual void GlobalMouseMoved(PPoint, PMessage*) {}
    virtual void GlobalMouseDown() {}
    virtual void GlobalMouseUp() {}
    virtual bool MessageDropped(PMessage*) { return false; }
    virtual bool Layout(float, float) { return false; }
    virtual void CalculateLimits() {}
    virtual const char* HelpTextAt(PPoint, int32* extra);
    virtual void MoveTo(PPoint point, bool update);
    virtual void ResizeTo(float width, float height, bool update);
    virtual void Hide();
    virtual void Show();
    virtual void SetEnabled(bool enabled);
    virtual bool Contains(PPoint point) const;

    // Takes ownership on success. A negative index, or one past the end, appends.
    void AddChild(UIView* child, int32 index = -1);
    void AttachChild(UIView* child, int32 index = -1);
    void AddChildren(std::initializer_list<UIView*> children);
    // Deletes the child, so the pointer is dead after a result of 0; DetachChild hands the view
    // back to the caller instead.
    int32 RemoveChild(UIView* child, bool relayout);
    int32 DetachChild(UIView* child, bool relayout);
    int32 ReplaceChild(UIView* oldChild, UIView* newChild, bool relayout);
    void RemoveAllChildren(bool relayout, bool deleteChildren);
    void DetachAllChildren();
    void DetachChildQuietly(UIView* child);
    UIView* ChildAt(int32 index) const;
    int32 IndexOfChild(const UIView* child) const;
    // The list is created with the first child, so null and empty both mean no children.
    int32 CountChildren() const { return fChildren != nullptr ? fChildren->Count() : 0; }
    bool HasDescendant(const UIView* view) const;
    int32 CountLayoutChildren() const;

    UIWindowBase* Window() const { return fWindow; }
    UIView* ParentView() const { return IsHosted() ? nullptr : fParentView; }
    UIElement* HostElement() const { return IsHosted() ? fHost : nullptr; }
    // Hosts the view in an element (the view is then the root of its own view tree).
    void SetHostElement(UIElement* host);
    UIElement* RootElement() const;

    PRect Frame() const;
    void SetFrameRaw(PRect rect);
    void SetFrame(PRect rect);
    void Invalidate();
    void InvalidateRect(PRect rect, bool windowCall, int32 mode);

    uint32 Flags() const { return fFlags; }
    // Replaces the whole mask without repainting or layout; to add one flag, combine it with
    // Flags().
    void SetFlags(uint32 flags) { fFlags = flags; }
    int32 HideCount() const { return fHideCount; }
    void SetHideCount(int32 count);
    bool IsHidden() const;
    bool IsHiddenMoreThan(const UIView* other = nullptr) const;
    bool IsEnabled() const { return (fState & kEnabled) != 0; }
    void SetEnabledTree(bool enabled);
    bool HasAncestorWithFlags(uint32 mask) const;
    void SetUserData(void* data) { fUserData = data; }
    void* UserData() const { return fUserData; }

    void DispatchMouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers);
    // Passed on even without a window, whereas DispatchMouseDown drops the event then.
    void DispatchMouseUp(PPoint point) { MouseUp(point); }
    void DispatchMouseMoved(PPoint point, UITransitMode transit, PMessage* message)
    {
        MouseMoved(point, transit, message);
    }
    void DispatchMouseWheel(PPoint point, float delta, uint32 modifiers)
    {
        MouseWheel(point, delta, modifiers);
    }
    static float Scaled(float size);

private:
    // Bits of fState. kHosted selects the valid member of the union below, and kAttached marks
    // that AttachedToWindow has run without a matching detach.
    enum : uint8 { kEnabled = 0x1, kAttached = 0x2, kHosted = 0x4 };

    bool IsHosted() const { return (fState & kHosted) != 0; }
    void attachTree(UIWindowBase* window);
    void detachTree();
    void shiftHideCount(int32 delta);
    void takeHideCountOf(const UIView* parent);
    int32 takeOut(UIView* child, bool relayout, bool deleteChild, bool invalidate);
    void invalidateRect(PRect rect);
    PRect treeFrame() const;

    UIWindowBase* fWindow = nullptr; // not owned
    // fHost is valid when kHosted is set, fParentView otherwise. Reading the wrong one would treat
    // an element as a view, so go through ParentView() or HostElement().
    union {
        UIView* fParentView;
        UIElement* fHost;
    };
    TList<UIView*>* fChildren = nullptr; // owned, with its views
    void* fUserData = nullptr;           // not owned
    uint32 fFlags;
    // Whole pixels in the coordinate space shared with parent and children, not relative to the
    // parent.
    int16 fLeft, fTop, fRight, fBottom;
    // Own hides plus those of the ancestors; 0 or less counts as shown. The sum has to fit int8.
    int8 fHideCount = 0;
    uint8 fState = kEnabled;
};
