// UIElement: the base of every element of the user interface: a rectangle in window
// pixels with owned children, layout limits, an optional scrollable data rectangle and
// handler functions that give an element behaviour without a class of its own.
#pragma once

#include <atomic>
#include <functional>

#include "core/PString.h"
#include "core/TList.h"
#include "draw/PBitmap.h"
#include "core/PPoint.h"
#include "core/PRect.h"

class Context;
class PMessage;
class UIWindowBase;

enum : uint32 {
    UI_FLAGS_NONE = 0,
    UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT = 0x1,
    UI_REQUIRES_MOUSE_MOVED_EVENTS = 0x2,
    UI_RADIO_BUTTON = 0x4,
    UI_REQUIRES_MOUSE_DOWN_EVENTS = 0x8,
    UI_SHOW_HELP_TEXT = 0x10,
    UI_STOP_MOUSE_DOWN_SEARCH_HORIZONTALLY = 0x20,
    UI_WILL_DRAW = 0x40,
    UI_RESTRICT_CHILDREN_CLIPPING_RECT = 0x80,
    UI_RADIO_BUTTON_IN_PARENT = 0x100,
    UI_REMOVE_WHEN_SIZED_TO_SMALLER_THAN_MINIMUM = 0x200,
    UI_RADIO_BUTTON_CHECK_FIRST_CHILD = 0x400,
    UI_USE_PARENTS_DATAPOSITION = 0x800,
    UI_CHECK_CHILDREN_FOR_EXCLUDING_FROM_LAYOUT = 0x800,
    UI_ALLOW_H_RESIZE = 0x1000,
    UI_ALLOW_V_RESIZE = 0x2000,
    UI_SCROLLGROUP_BORDER_SPECIAL_HANDLING = 0x4000,
    UI_ASK_ACCEPTS_MOUSE_DOWN = 0x8000,
    _UI_MAXIMUM_SIZE_IS_PREFERRED = 0x10000,
    _UI_CURRENT_SIZE_IS_PREFERRED = 0x20000,
    UI_ADJUST_MINIMUM_WIDTH = 0x40000,
    UI_ADJUST_MINIMUM_HEIGHT = 0x80000,
    UI_ADJUST_MAXIMUM_WIDTH = 0x100000,
    UI_ADJUST_MAXIMUM_HEIGHT = 0x200000,
    UI_DRAW_AFTER_CHILDREN = 0x400000,
    UI_MAXIMUM_WIDTH_IS_MINIMUM_OF_MAXWS = 0x1000000,
    UI_MAXIMUM_HEIGHT_IS_MINIMUM_OF_MAXHS = 0x2000000,
    UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN = 0x4000000,
    UI_STOP_MOUSE_DOWN_SEARCH = 0x8000000,
    UI_SET_PREFERRED_WIDTH_TO_MINIMUM = 0x10000000,
    UI_FORWARD_MOUSE_MOVED_TO_PARENT = 0x20000000,
    UI_KEEP_DATAPOSITION_ON_RESIZE = 0x40000000,
    UI_FORWARD_MOUSE_WHEEL_TO_PARENT = 0x80000000,
};

// Layout-rule codes: targets in bits 8-13, source in bits 4-7, operation in bits 0-3.
enum : int16 {
    UI_SET_PREFW = 0x100,
    UI_SET_PREFH = 0x200,
    UI_SET_MINW = 0x400,
    UI_SET_MAXW = 0x800,
    UI_SET_MINH = 0x1000,
    UI_SET_MAXH = 0x2000,
    UI_TO_PREFW = 0x10,
    UI_TO_PREFH = 0x20,
    UI_TO_MINW = 0x30,
    UI_TO_MAXW = 0x40,
    UI_TO_MINH = 0x50,
    UI_TO_MAXH = 0x60,
};

// Transit codes of MouseMoved.
enum UITransitMode : int32 { UI_INSIDE = 1, UI_ENTERED = 2, UI_EXITED = 3 };

// Hover state that follows the pointer: set on entering, cleared on leaving. True when the
// transit entered or left (the element redraws then).
inline bool FollowHover(bool& hovered, UITransitMode transit)
{
    if (transit == UI_INSIDE)
        return false;
    hovered = transit == UI_ENTERED;
    return true;
}

class UIElement;

// Draws the triangle of dots of a resizable panel's grip, its right angle 3 pixels inside
// the corner.
void DrawSizeGrip(PBitmap& bitmap, PPoint corner);

struct UIElementHooks {
    std::function<void(UIElement*, PMessage*)> drop;
    std::function<void(UIElement*, float delta, uint32 modifiers)> mouseWheel;
    std::function<void(UIElement*, PPoint, uint32 buttons, int32 clicks, uint32 modifiers)>
        mouseDown;
    std::function<void(UIElement*, PPoint)> mouseUp;
    std::function<void(UIElement*, PPoint)> help;
    std::function<void(UIElement*)> attached;
    std::function<void(UIElement*)> detached;
    std::function<void(UIElement*)> fontSize;
};

struct CollapseRule {
    bool active = false;
    uint8 axis = 0;
    float threshold = 0;
    int32 mode = 0;
    int32 state = 0;
    UIElement* first = nullptr;  // not owned
    UIElement* second = nullptr; // not owned
};

// The sums and extremes of the eligible children's limits that a group's limits are made
// from.
struct ChildLimitSums {
    float maxMinWidth = 0, maxMinHeight = 0, maxMaxWidth = 0, maxMaxHeight = 0;
    float maxPrefWidth = 0, maxPrefHeight = 0;
    float sumMinWidth = 0, sumMinHeight = 0, sumMaxWidth = 0, sumMaxHeight = 0;
    float sumPrefWidth = 0, sumPrefHeight = 0;
    float sumWeight = 0;
    float smallestMaxWidth = 100000, smallestMaxHeight = 100000;
};

// Belongs to its window's thread: every change of an element that has a window happens
// on that window's threads with the window lock held (tree changes take it themselves).
class UIElement {
public:
    struct DataRectInfo {
        PRect dataRect;
        PPoint position;
        PPoint remainder;
        PRect insets = PRect(0, 0, 0, 0);
        float scaleX = 1;
        float scaleY = 1;
        UIElement* horizontalScrollbar = nullptr; // not owned
        UIElement* verticalScrollbar = nullptr;   // not owned
    };

    UIElement(PRect frame, const char* name, uint32 flags, float minWidth, float maxWidth,
        float minHeight, float maxHeight, float weight, float ortho);
    UIElement(uint32 flags, float minWidth, float maxWidth, float minHeight, float maxHeight,
        float weight, float ortho);
    // A group of the given kind (1 row, 2 column, 3 matrix).
    UIElement(int32 groupKind, const char* name, float weight, float ortho);
    UIElement(const UIElement& other);
    UIElement& operator=(const UIElement&) = delete;

    // Deletes the children; does not leave the parent or the window (callers remove an
    // element through its parent).
    virtual ~UIElement();
    virtual void AttachedToParent() {}
    virtual void AttachedToWindow();
    virtual void DetachedFromWindow();
    virtual void FontSizeChanged();
    virtual void Draw(PBitmap& bitmap, PRect update);
    virtual void DrawAfterChildren(PBitmap& bitmap, PRect update);
    virtual void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers);
    virtual void MouseUp(PPoint point);
    virtual void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged);
    virtual void MouseWheel(PPoint point, float delta, uint32 modifiers);
    virtual void MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers);
    virtual bool AcceptsMouseDownAt(PPoint point);
    virtual void GlobalMouseMoved(PPoint point, PMessage* dragged);
    virtual void GlobalMouseDown() {}
    virtual void GlobalMouseUp() {}
    virtual void MessageDropped(PPoint point, PMessage* message);
    virtual void ResetPreferredSize();
    // True when a layout must be repeated because a collapse rule acted below.
    virtual bool Layout(float width, float height);
    virtual void CalculateLimits();
    virtual void HelpTextAt(PPoint point);
    virtual void Notify(uint32 code);
    virtual bool HitTest(PPoint point);
    virtual void SetDataPosition(PPoint point, bool clamp);
    // Visits, in child order, the children whose frames may meet the area, stopping when
    // the visitor answers false; false (the default) when the element keeps no such index
    // and every child must be looked at. The window's hit test and drawing use it.
    virtual bool ForChildrenIn(PRect area, const std::function<bool(UIElement*)>& visit);

    // Tree.
    UIElement* AddChild(UIElement* child, int32 index = -1);
    UIElement* AddChildQuietly(UIElement* child, int32 index = -1);
    // A fixed-width blank of height 1.
    UIElement* AddSpacer(float width);
    // A one-line label in "Label color" and the default font, at least one line high. The
    // text is markup: outside text (a file name) goes through RichText::Escape first.
    UIElement* AddLabel(const char* text);
    // Appends the four or five elements in order; returns the parent.
    static UIElement* AddChildren4(UIElement* parent, UIElement* first, UIElement* second,
        UIElement* third, UIElement* fourth);
    static UIElement* AddChildren5(UIElement* parent, UIElement* first, UIElement* second,
        UIElement* third, UIElement* fourth, UIElement* fifth);
    // Appends the six elements in order (a null one is refused, the others still added);
    // returns the parent.
    static UIElement* AddChildren6(UIElement* parent, UIElement* first, UIElement* second,
        UIElement* third, UIElement* fourth, UIElement* fifth, UIElement* sixth);
    int32 RemoveChild(UIElement* child, bool relayout);
    int32 DetachChild(UIElement* child, bool relayout);
    int32 ReplaceChild(UIElement* oldChild, UIElement* newChild, bool relayout);
    void RemoveAllChildren(bool relayout, bool deleteChildren);
    void MoveChildrenToList(bool relayout, TList<UIElement*>& list);
    // Without lock or notification: the caller holds the lock or the tree is detached.
    void ReleaseChild(UIElement* child);
    void ReleaseAllChildren();
    void AddFloatingChild(UIElement* child, UIWindowBase* window);
    void RemoveFloatingChild(UIElement* child, bool deleteChild);
    void RemoveAllFloatingChildren(bool deleteChildren);

    UIElement* Parent() const { return fParent; }
    // Any thread may ask (a job asks whether the element is still in its window); the
    // window's threads set it as the element joins or leaves a window.
    UIWindowBase* Window() const
    {
        return std::atomic_ref<UIWindowBase*>(const_cast<UIWindowBase*&>(fWindow)).load(std::memory_order_acquire);
    }
    UIElement* RootAncestor();
    int32 CountChildren() const { return fChildren ? fChildren->Count() : 0; }
    // Raises the room the child list adds when it grows (an element with thousands of
    // children asks for large steps); the step still grows by half after each growth.
    void RaiseChildGrowthStep(int32 step);
    int32 ChildGrowthStep() const;
    UIElement* ChildAt(int32 index) const;
    int32 IndexOfChild(UIElement* child) const;
    int32 CountFloatingChildren() const
    {
        return fSparse != nullptr && fSparse->floating != nullptr ? fSparse->floating->Count() : 0;
    }
    UIElement* FloatingChildAt(int32 index) const;
    bool IsAncestorOf(const UIElement* element) const;
    UIElement* FindChildByName(const char* name);
    UIElement* FindIf(const std::function<bool(UIElement*)>& predicate);
    int32 CountLayoutChildren();
    bool IsLayoutEligible(const UIElement* child) const;

    void AttachToWindow(UIWindowBase* window);
    void DetachFromWindowTree();
    bool IsAttached() const { return fAttached; }

    // Hiding and showing.
    void Hide();
    void Show();
    int32 HideCount() const { return fHideCount; }
    void SetHideCount(int32 count);
    void PropagateHideCount(int32 delta);
    bool IsHidden(const UIElement* reference = nullptr) const;
    bool IsHiddenOrDetached() const;
    void NotifyTree(uint32 code);

    void SetEnabled(bool enabled);
    void SetEnabledTree(bool enabled);
    bool IsEnabled() const { return fEnabled; }
    const char* Name() const { return fName; }
    void SetName(const char* name);
    // Names the element with text that outlives it (a literal), without a copy: the rows
    // of a big list share theirs.
    void SetLastingName(const char* name);
    void SetHelpText(const char* text);
    void SetHelpText(const PString& text);
    const char* HelpText() const;
    void SetHelpElement(UIElement* element);
    UIElement* HelpElement() const { return fSparse != nullptr ? fSparse->helpElement : nullptr; }
    void ClearHelpElement()
    {
        if (fSparse != nullptr)
            fSparse->helpElement = nullptr;
    }
    void SetContext(Context* context);
    Context* GetContext() const;
    void SetUserData(void* data) { fUserData = data; }
    void* UserData() const { return fUserData; }
    void SetUserData2(void* data) { fUserData2 = data; }
    void* UserData2() const { return fUserData2; }
    int32 Tag() const { return fTag; }
    void SetTag(int32 tag) { fTag = tag; }
    uint32 Flags() const { return fFlags; }
    void SetFlags(uint32 flags) { fFlags = flags; }
    uint32 ExtraFlags() const { return fExtraFlags; }
    void SetExtraFlags(uint32 flags) { fExtraFlags = flags; }
    bool HasAncestorWithFlags(uint32 mask) const;
    void SetAcceptedDropKind(int32 slot, uint32 kind);
    bool AcceptsDropKind(uint32 kind) const;
    uint32 AcceptedDropKind(int32 slot) const
    {
        return slot >= 0 && slot < 4 && fSparse != nullptr ? fSparse->dropKinds[slot] : 0;
    }
    PRect HitLimit() const { return fSparse != nullptr ? fSparse->hitLimit : PRect(); }
    void SetHitLimit(PRect limit);

    // Handlers.
    void SetDropHandler(std::function<void(UIElement*, PMessage*)> handler);
    bool HasDropHandler() const { return fHooks != nullptr && fHooks->drop != nullptr; }
    void SetMouseWheelHandler(std::function<void(UIElement*, float, uint32)> handler);
    void SetMouseDownHandler(
        std::function<void(UIElement*, PPoint, uint32, int32, uint32)> handler);
    void SetMouseUpHandler(std::function<void(UIElement*, PPoint)> handler);
    void SetHelpHandler(std::function<void(UIElement*, PPoint)> handler);
    void SetAttachHandler(std::function<void(UIElement*)> handler);
    void SetDetachHandler(std::function<void(UIElement*)> handler);
    void SetFontSizeHandler(std::function<void(UIElement*)> handler);

    void DispatchMouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers);
    void DispatchMouseUp(PPoint point);
    void DispatchMouseWheel(PPoint point, float delta, uint32 modifiers);
    void DispatchMouseMoved(PPoint point, UITransitMode transit, PMessage* dragged);
    void DispatchMouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers);
    // A press or release reaches the element on the calling thread between these two; the
    // window calls both under its lock, which orders every later deletion after the
    // handler.
    static void PinForDelivery(const UIElement* element);
    static void UnpinDelivery(const UIElement* element);
    // Deletes an element taken out of its tree, unless another thread still delivers a
    // press or release to it or into it: then it goes to that delivery, which deletes it
    // when the handler has returned.
    static void DeleteRemoved(UIElement* element);
    void PropagateFontSizeChanged();

    PString Dump(int32 indentLevel, bool keepMarkup, int32 firstChild = 0);

    // Layout.
    // What a weight does in its parent row or column: above 0 the element shares what is
    // left by its weight; 0 (PROPORTIONAL_RESIZE) it shares by its preferred size; -2
    // (NO_RESIZE) it keeps its preferred size on both axes; -3 in a row it is as wide as
    // makes the next sibling start at this element's spacing. Any other negative weight
    // (-1) gives an element that is no group no share at all (it keeps its last size, 0 at
    // first), and a group the share of weight 0.
    // SetSizeLimits keeps the current value of a limit below 0, of a weight below -3 (pass
    // kKeepWeight) and of an ortho below 0.
    static constexpr float kKeepWeight = -4;
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight,
        float weight, float ortho);
    void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight,
        float* weight, float* ortho) const;
    void SetPreferredSize(float width, float height);
    void GetPreferredSize(float* width, float* height) const;
    // The limits last given to SetSizeLimits; pinning leaves them alone.
    void GetDeclaredLimits(float* minWidth, float* maxWidth, float* minHeight,
        float* maxHeight) const;
    // Sets the preferred size measured from content, and the limits the UI_ADJUST_ flags
    // name to it.
    void SetMeasuredSize(float width, float height);
    // Pins the current minimum and maximum width (or height) to the size.
    void PinWidth(float width);
    void PinHeight(float height);
    float Weight() const { return fWeight; }
    float Ortho() const { return fOrtho; }
    void SetMargins(float left, float top, float right, float bottom);
    void GetMargins(float* left, float* top, float* right, float* bottom) const;
    void SetDefaultMargins();
    static float StandardMargin();
    int32 GroupType() const { return fGroupKind; }
    void SetGroupType(int32 kind) { fGroupKind = kind; }
    float Spacing() const { return fSpacing; }
    void SetSpacing(float spacing) { fSpacing = spacing; }
    void SetLayoutRule(int16 code, float value);
    // The code of rule slot index (0 to 7); 0 for a free slot.
    int16 LayoutRuleCode(int32 index) const;
    void ClearLayoutRules();
    void FixSizeToPreferred();
    void FixWidthToPreferred();
    void FixHeightToPreferred();
    void SetFixedWidth(float width);
    void SetFixedHeight(float height);
    void ApplyLimits();
    void SumChildLimits(bool reset, ChildLimitSums& sums);
    void SumChildLimits(UIElement* one, bool reset, ChildLimitSums& sums);
    void LayoutAtSize(float width, float height);
    void RequestLayout(int32 mode, PPoint point);
    void SetCollapseRule(uint8 axis, float threshold, int32 mode, UIElement* first,
        UIElement* second);
    bool ApplyCollapseRule(float width, float height);
    float LayoutSize() const { return fLayoutSize; }
    // Raises the current minimums to the declared ones, lowers the maximums, and keeps the
    // preferred size between them (the maximum wins).
    void ClampToDeclaredLimits();
    // Label groups align their label columns before a column computes its limits; the
    // label group installs the function.
    using AlignLabelsFunction = void (*)(UIElement* column);
    static void SetAlignLabelsFunction(AlignLabelsFunction function);

    // The markup that shows this element inside rich text ([uiHEX], or [ucHEX] centred on
    // its line). Rich text can reach the element from then until it is destroyed.
    PString RichTextTag(bool centred);

    // Geometry.
    PRect Frame() const { return fFrame; }
    void MoveTo(PPoint point, bool invalidate);
    void ResizeTo(float width, float height, bool invalidate);
    void SetFrame(PRect frame);
    bool Invalidate(bool now = false);
    void InvalidateRect(PRect rect, bool flush = false, bool now = false);

    // Data rectangle.
    PRect DataRect(PRect* rect = nullptr, float* scaleX = nullptr, float* scaleY = nullptr);
    void SetDataRect(PRect rect, float scaleX, float scaleY, bool invalidate);
    void SetDataRect(PRect rect, float scaleX, float scaleY);
    void StoreDataRect(PRect rect);
    void SetDataInsets(PRect insets);
    PPoint DataPosition();
    PPoint ScrollOffset();
    PRect ClampDataPosition();
    PRect VisibleDataRect();
    void ScrollTo(PPoint point, bool fit);
    PRect FitDataPositionToFrame();
    void AttachScrollbars(UIElement* horizontal, UIElement* vertical);
    UIElement* Scrollbar(bool vertical) const;

    static float Scaled(float value);
    static float Scaled(double value);
    static float Scaled(uint64 value);

    // The process-wide time stamp of the last wheel event passed to MouseWheel; tests
    // replace the clock that feeds it.
    using WheelClock = int64 (*)();
    static void SetWheelClock(WheelClock clock);
    // The wheel clock's time in milliseconds.
    static int64 WheelClockNow();

protected:
    // The record that data-position operations use: the parent's under
    // UI_USE_PARENTS_DATAPOSITION, else the element's own; created when asked.
    DataRectInfo* dataRecord(bool create);
    DataRectInfo* ownDataRecord(bool create);

private:
    void initFields();
    void setWindow(UIWindowBase* window);
    UIElementHooks& hooks();
    void clearWindowMouseElements();
    // Takes the window lock and answers the child's index with the window's mouse
    // elements cleared of it; -1 (lock released) when it is not a child.
    int32 lockAndFindChild(UIElement* child);
    int32 takeOutChild(UIElement* child, bool relayout, bool deleteChild);
    void takeOutAllChildren(bool relayout, bool deleteChildren, TList<UIElement*>* list);
    void relayoutWindow();
    void layoutHorizontally(float width, float height, bool& repeat);
    void layoutVertically(float width, float height, bool& repeat);
    bool excludeOneRemovableChild();
    void distribute(bool horizontal, float width, float height);
    void placeChild(UIElement* child, PRect frame, float width, float height, bool& repeat);
    void invalidateScrollbars(PRect oldRect, PRect newRect);
    void setHideCountAndPropagate(int32 count);
    void fillSumsFromOwnLimits(ChildLimitSums& sums) const;
    void alignMatrixColumns(ChildLimitSums& sums);

    // What few elements have, kept apart so that the many plain ones (the rows of a list of
    // a hundred thousand files) stay small.
    struct Sparse {
        uint32 dropKinds[4] = {0, 0, 0, 0};
        Context* context = nullptr; // not owned
        int16 ruleCodes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        float ruleValues[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        CollapseRule collapseRule;
        PString helpText;
        UIElement* helpElement = nullptr; // not owned
        PRect hitLimit;
        TList<UIElement*>* floating = nullptr; // owned list; elements not owned
        ~Sparse() { delete floating; }
    };
    // Made on first need.
    Sparse& sparse();

    Sparse* fSparse = nullptr;        // owned
    UIElementHooks* fHooks = nullptr; // owned
    UIWindowBase* fWindow = nullptr;  // not owned; written through setWindow
    UIElement* fParent = nullptr;     // not owned
    uint32 fFlags = 0;
    uint32 fExtraFlags = 0;
    char* fName = nullptr; // owned unless fNameLasts
    int32 fHideCount = 0;
    bool fEnabled = true;
    bool fAttached = false;
    bool fShownInRichText = false;
    bool fNameLasts = false;

protected:
    float fMinWidth = 0, fMaxWidth = 64000, fMinHeight = 0, fMaxHeight = 64000;
    float fPreferredWidth = -1, fPreferredHeight = -1;
    float fWeight = 0;
    float fOrtho = 0;
    float fDeclaredMinWidth = 0, fDeclaredMaxWidth = 64000;
    float fDeclaredMinHeight = 0, fDeclaredMaxHeight = 64000;
    float fLayoutSize = 0;
    bool fFixed = false;
    float fMarginLeft = 0, fMarginTop = 0, fMarginRight = 0, fMarginBottom = 0;
    int32 fGroupKind = 0;
    float fSpacing = 0;
    PRect fFrame;

private:
    TList<UIElement*>* fChildren = nullptr; // owned, with its elements
    DataRectInfo* fData = nullptr;          // owned
    void* fUserData = nullptr;              // not owned
    void* fUserData2 = nullptr;             // not owned
    int32 fTag = 0;
};
