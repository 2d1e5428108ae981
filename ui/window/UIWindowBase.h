// UIWindowBase: the platform-independent window: a looper that owns one root element tree
// and its layers, the invalid rectangle and update counter that drive drawing into the
// window's bitmap, and the mouse state. The platform window derives from it and fills the
// platform operations.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/PLooper.h"
#include "core/PMutex.h"
#include "core/TList.h"
#include "draw/PBitmap.h"
#include "core/PRect.h"
#include "ui/UIElement.h"
#include "core/Semaphore.h"
#include "ui/window/UIAnimation.h"
#include "ui/window/UILayer.h"

class HelpBubble;
class PClock;
class PFont;
class PThread;
class PClock;
class PTimer;
class UICalloutBackground;
class UIDragPlatform;
class UILabel;
class UIRoundedBackground;
class TextEditingPort;
class UIFlyingTextControl;
class UIMenuItem;
class UIPopUp;
class UILabel;
class UIProgressBar;

// One press or release queued to the window's mouse job thread; clicks -1 marks a
// release.
struct UIMouseButtonRecord {
    int32 x;
    int32 y;
    int32 clicks;
    int32 button;
    int32 modifiers;
};

// Where a standard panel sits beside its anchor rectangle, and so on which of its own sides
// its arrow points back: right of the anchor (arrow on the panel's left), below, left,
// above; SIDE_NONE centres the panel on the anchor without an arrow. Adding
// SIDE_ARROW_CENTRED puts the arrow in the middle of its side instead of at its start.
enum UISide : int32 {
    SIDE_NONE = -1,
    SIDE_RIGHT = 0,
    SIDE_BELOW = 1,
    SIDE_LEFT = 2,
    SIDE_ABOVE = 3,
    SIDE_ARROW_CENTRED = 0x10,
};

// The button row of a modal panel.
enum ModalButtons : int32 {
    MODAL_NO_BUTTONS = 0,
    MODAL_OK = 1,
    MODAL_CANCEL = 2,
};

// Process-wide help delay in milliseconds (2048 at start); kinds 0, 1, 2 give 128, 512,
// 1024.
void SetHelpDelay(int32 kind);
int64 HelpDelay();

// Locks: the window lock (fWindowLock, recursive, bindable to one thread) guards the
// element tree, the layer list, the invalid rectangle and the mouse elements. The update
// counter, its holding thread, the pending layout flags and fOpen are atomics read without
// it. Mouse motion, the wheel, pending layout and drawing run on the main thread.
class UIWindowBase : public PLooper {
public:
    UIWindowBase(PRect frame, const char* name, const char* title, int32 kind, int32 flags);
    ~UIWindowBase() override;

    void Quit() override;
    uint32 Run() override;
    void SetLockThread(uint32 threadId) override;
    bool DispatchMessage(PMessage* message) override;
    virtual void Show();

    // Platform operations.
    virtual PPoint ConvertToScreen(PPoint point) = 0;
    virtual PPoint ConvertFromScreen(PPoint point) = 0;
    virtual PRect Bounds() = 0;
    virtual PRect ScreenFrame() = 0;
    virtual void MoveTo(PPoint point) = 0;
    virtual bool ResizeTo(float width, float height, bool flag) = 0;
    virtual void SetSizeLimits(float minWidth, float maxWidth, float minHeight,
        float maxHeight) = 0;
    virtual void GetSizeLimits(int32* minWidth, int32* maxWidth, int32* minHeight,
        int32* maxHeight) = 0;
    virtual const char* Title() = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void Raise() = 0;
    virtual void SetAlwaysOnTop(bool onTop) = 0;
    // The whole window's opacity, 0 (invisible) to 1 (opaque).
    virtual void SetTransparency(float opacity) = 0;
    virtual void PlatformShow() = 0;
    virtual void PlatformActivate() = 0;
    virtual void PlatformHide() = 0;
    virtual bool IsHidden() = 0;
    virtual bool IsMinimized() = 0;
    virtual void Restore() = 0;
    // Maximised windows: whether the window is, the client frame it has when it is not
    // (its frame now while it is not maximised), and the request to maximise it.
    virtual bool IsMaximized() { return false; }
    virtual PRect NormalFrame() { return ScreenFrame(); }
    virtual void Maximize() {}
    // When the window last gained the focus, as a count over all windows (0: never): the
    // last active window has the highest.
    virtual uint64 ActivationOrder() { return 0; }
    virtual bool IsActive() = 0;
    virtual bool HasKeyboardFocus() = 0;
    virtual void SetKeyboardHook(bool on, bool viaMainThread) = 0;
    virtual void AfterTextEditing() = 0;
    virtual void AllocateSurface(int32 width, int32 height) = 0;
    virtual PBitmap* Surface() = 0;
    virtual void RequestRedraw(PRect rect) = 0;
    virtual void Present(PRect rect) = 0;
    virtual bool CanDrawImmediately() { return true; }
    virtual void ClosePlatformWindow() = 0;
    virtual void GetMouse(PPoint* position, int32* buttons) = 0;
    virtual int32 AskOkCancel(const char* title, const char* text) = 0; // 0 OK, 1 Cancel, -1 no box
    virtual int32 AskYesNo(const char* title, const char* text) = 0; // 0 Yes, 1 No, -1 no box
    virtual int32 AskYesNoCancel(const char* title, const char* text) = 0; // 0 Yes, 1 No, 2 Cancel, -1 no box
    virtual void ShowAlert(const char* title, const char* text, bool error) = 0;
    virtual UIMenuItem* TrackPopupMenu(PPoint point, UIPopUp* menu) = 0;
    virtual void PostMouseDown(PPoint point) = 0;
    // The context menu of files ("#trash" alone: the trash's) at a window point; nothing
    // waits for it.
    virtual void ShowShellContextMenu(PPoint, std::vector<std::string>) {}
    virtual void* NativeHandle() = 0;
    virtual void* HostHandle() = 0;
    virtual void FinishPlatformTextEditing(int32, const char*) {}
    virtual bool HasSmoothResize() { return false; }
    // Lets the platform resize the window itself (only where HasSmoothResize is true).
    virtual void PlatformSmoothResize() {}
    virtual void RunOnMainThread(std::function<void()> function) = 0;
    virtual void SetModalFor(UIWindowBase* parent) = 0;
    // Puts what was drawn on the screen at once (InvalidateRect with flush); nothing on
    // platforms that present from their main loop.
    virtual void FlushPlatformUpdates() {}

    // The flying text field: one text edited in place over the window, drawn by the window
    // above its layers. Callable from any thread; the two functions run on the main thread
    // when the user ends the editing or types.
    void RunFlyingTextControl(PRect rect, const char* text,
        std::function<void(PString text, bool accepted)> onFinish,
        std::function<void(PString text, char key)> onChange, bool border, PFont* font,
        bool centred, int32 options);
    // Ends the editing and delivers the text, accepted unless result is 0. Nothing happens
    // while no field is open.
    void FinishFlyingTextControl(int32 result);
    // Ends the editing without delivering anything.
    void CloseFlyingTextControl();
    // The text being edited; "" when nothing is edited.
    PString FlyingText();
    // The field's rectangle while editing, else (0, 0, 0, 0).
    PRect FlyingTextFrame();
    std::shared_ptr<UIFlyingTextControl> FlyingTextControl();
    static void OnFlyingTextChanged(UIFlyingTextControl* control, uint8 key, void* window);
    static void OnFlyingTextFinished(UIFlyingTextControl* control, void* window);
    static bool OnFlyingTextEscape(void* window, bool accepted);
    // Main thread: the platform window hands an open field its input. True when the field
    // took it (every key but a Ctrl shortcut, which ends the editing and goes on to the
    // window as usual; key code 0 stands for the modifier and lock keys).
    bool FlyingTextKeyDown(int32 key, int32 modifiers);
    bool FlyingTextInput(const char* text);
    // A press outside the field ends the editing (accepted) and goes on to the window; the
    // field takes every press on it (the left button places the caret and selects).
    bool FlyingTextMouseDown(PPoint point, int32 buttons, int32 clicks, int32 modifiers);
    bool FlyingTextMouseMoved(PPoint point, int32 buttons);
    void FlyingTextFocusLost();
    // The clipboard and input method the field uses; none by default.
    virtual TextEditingPort* TextEditing() { return nullptr; }
    void SuppressHelp(bool suppress) { fSuppressHelp.store(suppress); }
    // The platform's word on whether the pointer is over the window (it came or moved in,
    // or it left). No help is looked up while it is away: what the platform reports of the
    // pointer after it left can still be a place inside. Any thread.
    void SetPointerInside(bool inside) { fPointerInside.store(inside); }

    // Root element.
    UIElement* RootElement() const { return fRootElement; }
    void SetRootElement(UIElement* element, bool keepChildren, bool deleteOld,
        bool sizeWindowToElement);
    UIElement* RootChildAt(int32 index) const;
    int32 RootChildCount() const;
    void RelayoutRoot();

    // Window lock.
    bool LockWindow();
    // The main thread's way in: never waits for another holder.
    bool TryLockWindow();
    void UnlockWindow();
    PMutex* WindowLock() { return &fWindowLock; }
    bool IsOpen() const { return fOpen.load(); }

    // Update counter.
    void AllowUpdates(bool enable, bool redraw);
    void DisableUpdates();
    void EnableUpdates();
    int32 UpdateCounter() const { return fUpdateCounter.load(); }

    // Invalidation, pending layout and drawing.
    bool Invalidate(const PRect& rect, int32 drawNow = 0, UIElement* element = nullptr);
    void Update();
    void SetNeedsLayout(UIElement* element, int32 mode, PPoint size);
    void SetLayerNeedsLayout(layer_id id, UIElement* element, bool atPreferredSize);
    bool HasPendingLayout() const;
    void DoPendingLayout();
    void DrawWindow(PRect updateRect);
    void DrawElement(UIElement* element, PRect updateRect, PBitmap* bitmap);
    void RenderLayer(int32 index, PRect updateRect);
    void DrawIntoLayerBitmap(PBitmap* layerBitmap, UIElement* element);
    void SetChildClip(PRect rect, UIElement* element);
    void PlatformResized(int32 width, int32 height, bool relayout);
    uint32 TintColor(uint32 color) const;
    void SetTint(uint32 color, int32 alpha);
    void ApplyColorPreset(const char* name, bool flag);
    bool IsDirty() const { return fDirty; }
    PRect InvalidRect() const { return fInvalidRect; }

    // Layers (the layer list is guarded by the window lock).
    layer_id AddLayer(UIElement* element, PPoint point, float opacity, int32 flags,
        int32 hint, bool sizeToPreferred, uint32 mask = 0, layer_id parent = 0);
    void CloseLayer(layer_id id, bool deleteElement, bool callCallback);
    void CloseAllLayers();
    void CloseTopLayer(bool deleteElement);
    void CloseTopTransientLayer();
    void CloseLayerRecord(UILayerRecord* record, bool deleteElement, bool callCallback);
    // The caller holds the window lock.
    void RemoveLayerRecord(UILayerRecord* record, bool deleteElement);
    void HideLayer(layer_id id);
    void ShowLayer(layer_id id);
    void MoveLayer(layer_id id, PPoint point);
    void ResizeLayer(layer_id id, float width, float height);
    void MoveLayerRecord(UILayerRecord* record, PPoint point);
    void ResizeLayerRecord(UILayerRecord* record, float width, float height);
    void InvalidateLayerArea(UILayerRecord* record, PRect rect);
    UIElement* GetLayerInfo(layer_id id, PPoint* position, float* opacity, PBitmap** bitmap,
        bool* modal);
    UIElement* LayerInfoOf(UILayerRecord* record, PPoint* position, float* opacity,
        PBitmap** bitmap, bool* modal);
    bool IsLayerRecord(const UILayerRecord* record) const;
    bool HasLayer(layer_id id) const { return FindLayer(id) != nullptr; }
    layer_id TopLayerId();
    layer_id LayerIdOf(const UIElement* element) const;
    layer_id LayerIdContaining(const UIElement* element) const;
    int32 LayerFlags(layer_id id) const;
    void SetLayerFlags(layer_id id, int32 flags);
    void SetLayerRecordFlags(UILayerRecord* record, int32 flags);
    bool IsLayerAnimating(const UILayerRecord* record) const { return record->animating; }
    bool IsLayerHidden(layer_id id) const;
    bool IsLayerActive(const UILayerRecord* record) const;
    void SetLayerCallback(layer_id id, std::function<void(layer_id)> callback);
    void SetLayerResizeCallback(layer_id id, std::function<void(layer_id)> callback);
    void SetLayerRenderedCallback(layer_id id, std::function<void(layer_id)> callback);
    void ReplaceLayerElement(layer_id id, UIElement* element);
    static int64 BubbleDuration(const char* text);
    // A diagnostic marker: a half-transparent box (green for colour 0) over the rectangle
    // that fades out in two seconds.
    layer_id FlashRect(PRect rect, uint32 color);
    int32 CountLayers() const { return fLayers.Count(); }
    UILayerRecord* LayerAt(int32 index) const { return fLayers.ItemAt(index); }
    UILayerRecord* FindLayer(layer_id id) const;
    int32 IndexOfLayer(layer_id id) const;
    uint32 LayerOption() const { return fLayerOption.load(std::memory_order_relaxed); }
    void SetLayerOption(uint32 option);
    // Standard panels over the window. Each builds its tree around the caller's content,
    // adds it as a layer that owns it from then on and returns the layer's id (0 when the
    // window refused the layer). The OK function runs when the OK button is pressed, before
    // the panel closes. Minimum sizes of 0 or less are ignored; the out pointers, when
    // given, get the panel's size after every resize by its grip.
    layer_id OpenStandardModalLayer(PRect anchor, int32 side, UIElement* content,
        const char* title, int32 buttons, uint32 borderColor, std::function<void()> onOK,
        bool closeOnOutsideClick = false, bool tightTitle = false, bool keepBelow = false,
        bool resizable = false, float minWidth = 0, float minHeight = 0,
        float* widthOut = nullptr, float* heightOut = nullptr);
    layer_id OpenStandardLayer(PRect anchor, int32 side, UIElement* content, bool resizable,
        float minWidth, float minHeight, float* widthOut, float* heightOut, const char* title,
        bool closeOnOutsideClick, bool tightTitle, bool keepBelow);
    // Centred over the window, which is dimmed behind it; border colour 1 shows the content
    // itself without a background.
    layer_id OpenStandardModalLayer2(UIElement* content, const char* title, int32 buttons,
        uint32 borderColor, std::function<void()> onOK, bool closeOnOutsideClick = false,
        bool tightTitle = false, bool keepBelow = false, bool resizable = false,
        float minWidth = 0, float minHeight = 0, float* widthOut = nullptr,
        float* heightOut = nullptr);
    // A one-line text field; however the panel closes, onText gets the field's text.
    layer_id OpenStandardModalTextEditingLayer2(const char* title, const char* text,
        float width, PRect anchor, int32 side, std::function<void(PString text)> onText);
    layer_id OpenStandardMovableLayer(PPoint at, UIElement* content, const char* title,
        bool closeButton, bool sizeGrip, uint32 color1, uint32 color2, int32 cornerRadius,
        uint32 borderColor, int32 borderWidth);
    // The titled panel body of movable panels, not yet in any layer or window.
    static UIRoundedBackground* PrepareBackgroundWithTitle(bool closeQuitsWindow,
        UIElement* content, const char* title, bool closeButton, bool sizeGrip,
        bool dragsWindow, uint32 color1, uint32 color2, int32 cornerRadius,
        uint32 borderColor, int32 borderWidth);


    // Message bubbles (side: where the arrow sits, 0 left, 1 top, 2 right, 3 bottom) and
    // centred notifications. Callable from any thread that does not hold another window's
    // lock. Texts are markup: outside text goes through RichText::Escape first.
    layer_id OpenMessageLayer(PPoint at, int32 side, const PString& text, UIElement* element,
        uint32 color, PFont* font);
    // Kinds: 0 done (check icon), 1 warning (red), 2 plain, 3 AI (green).
    layer_id ShowMessage(PPoint at, int32 side, const PString& text, int32 kind,
        bool autoClose, int64 duration = 0);
    void SetMessageLayerText(layer_id id, const char* text);
    layer_id ShowErrorMessage(const char* text);
    layer_id ShowErrorMessage(const PString& text);
    layer_id ShowInfoMessage(const char* text, const char* secondText, bool autoClose);
    layer_id ShowInfoMessage(const PString& text);
    // For callers holding the window of an element that may have been detached: nothing
    // (0) for a null window.
    static layer_id ShowErrorMessage(UIWindowBase* window, const char* text);
    static layer_id ShowInfoMessage(UIWindowBase* window, const char* text);
    layer_id ShowNotification(uint32 fillColor, int32 cornerRadius, int32 margin,
        const char* text, float textSize, uint32 textColor, const char* secondText,
        float secondSize, uint32 secondColor, bool autoClose);
    void SetNotificationText(layer_id id, const char* text);
    void SetNotificationSubtext(layer_id id, const char* text);
    void FadeOutNotification(layer_id id);

    // Help text. The help timer's thread only asks the main thread to look for help; the
    // lookup and ShowHelp run there, hiding on the thread of the mouse event; each takes
    // the window lock.
    // Mode: 0 no display, 1 into the label, 2 as a bubble beside the pointer.
    void SetHelpMode(int32 mode, void* parameter, UILabel* label);
    void* HelpModeParameter() const { return fHelpParameter; }
    int32 HelpMode() const { return fHelpMode; }
    bool IsHelpShown() const { return fHelpShown; }
    UIElement* HelpShownFor() const { return fHelpShownFor; }
    void ShowHelp(const char* text, PPoint point, UIElement* helpElement);
    // flag true closes an open bubble at once, false fades it out.
    void HideHelp(int32 flag);
    // Nests: false holds the help back (hiding what is shown), true undoes one false.
    void HoldHelpBubble(bool allow);
    UIElement* FindHelpElement(PPoint point);
    void HitTestHelpElement(PPoint point, UIElement* tree, int32 depth, int32* bestDepth,
        UIElement** best);
    // stopped: a layer holding the point or a modal layer ended the walk.
    UIElement* FindHelpElementInLayers(PPoint point, bool* stopped);
    UIElement* FindHelpElementInLayer(int32 index, PPoint point, bool* inside);
    // The platform window starts the timer when it is made and stops it before its own
    // destruction (Quit stops it too); the timer sleeps on the clock given.
    void StartHelpTimer(PClock& clock);
    void StopHelpTimer();
    // Main thread: shows the help of the element under the mouse.
    void LookUpHelp();
    // Mouse routing's part: motion may hide the help and restarts the timer; a press or
    // the wheel hides it.
    void HelpFollowsMotion(PPoint point);
    void HelpFollowsPress();

    // Animations, run on the window's "anim" thread under the window lock.
    UIAnimationEntry* ScheduleTask(int64 duration, std::function<bool(uint64)> function);
    UIAnimationEntry* ScheduleTaskAt(int64 start, int64 duration,
        std::function<bool(uint64)> function);
    void CancelScheduledTask(UIAnimationEntry* entry);
    UIAnimationEntry* AddAnimation(UIAnimationEntry::Callback callback, int64 start,
        int64 duration, void* data);
    UIAnimationEntry* StartAnimation(UIAnimationEntry::Callback callback, int64 duration,
        void* data);
    // Starts the animation now only when nothing is queued; otherwise null, with the first
    // queued entry through running.
    UIAnimationEntry* AddAnimationIfIdle(UIAnimationEntry::Callback callback, int64 duration,
        void* data, UIAnimationEntry** running);
    UIAnimationEntry* FirstAnimation();
    // Removes and frees the queued animations of the layer.
    void RemoveLayerAnimations(const UILayerRecord* record);
    bool IsAnimationQueued(const UIAnimationEntry* entry);
    int32 CountAnimations();
    void AnimateLayer(layer_id id, int64 duration, bool animateOpacity, float fromOpacity,
        float toOpacity, bool animateFrame, bool relayout, const PRect& fromFrame,
        const PRect& toFrame, bool closeAtEnd, bool deleteOnClose, bool easeOut);
    void AnimateLayerAt(layer_id id, int64 start, int64 duration, bool animateOpacity,
        float fromOpacity, float toOpacity, bool animateFrame, bool relayout,
        const PRect& fromFrame, const PRect& toFrame, bool closeAtEnd, bool deleteOnClose,
        bool easeOut);
    void StartAnimThread();
    void AnimThread();
    // Called with the window lock held.
    void RunAnimations();
    bool LayerAnimationStep(UILayerAnimation& animation, int64 elapsed);
    // The animation clock in microseconds of SystemTime.
    virtual int64 Now();

    // Mouse routing. Presses and releases go through the mouse job queue; motion and the
    // wheel arrive on the main thread.
    void QueueMouseButton(int32 x, int32 y, int32 modifiers, int32 clicks, int32 buttonMask);
    void QueueMouseRelease(int32 x, int32 y);
    void HandleMouseButton(const UIMouseButtonRecord& record);
    void MouseMoved(int32 x, int32 y, int32 buttons, PMessage* message);
    void MouseWheel(int32 x, int32 y, int32 modifiers, float delta);
    void MouseWheelXY(int32 x, int32 y, int32 modifiers, float dx, float dy);
    UIElement* FindElement(PPoint point, bool forMouseMoved, bool forMouseDown);
    UIElement* FindDropTarget(PPoint point, uint32 what, bool* blocked);
    UIElement* FindElementInLayer(int32 index, PPoint point, bool forMouseMoved,
        bool forMouseDown, bool* inside);
    UIElement* FindDropTargetInLayer(int32 index, PPoint point, uint32 what);
    bool HasElement(const UIElement* element);
    bool IsInRootTree(const UIElement* element) const;
    static bool IsInSubtree(const UIElement* element, const UIElement* tree);
    bool IsInAnyLayer(const UIElement* element) const;
    void RegisterElement(UIElement* element, bool mouseDown, bool mouseMoved, bool mouseUp);
    void ClearHoverElement(UIElement* element);
    void ForgetMouseElements();
    // With a dragged message, elements see it as in any move during a drag.
    void RefreshHover(PMessage* message = nullptr);
    bool WaitForDragStart();
    static int64 DragDelay() { return 1200000; }
    bool WaitForLongPress();
    void TrackMouse(std::function<int32(PPoint)> function);
    void TrackMouseMoves(std::function<void(PPoint)> function, bool onlyWhenMoved);
    PPoint WaitForClick();
    PRect RectToScreen(PRect rect);
    PRect RectFromScreen(PRect rect);
    int32 TrackingDepth() const { return fTrackingDepth.load(); }
    // While above zero, motion is not routed (a drag loop owns the mouse).
    void TrackingDepthAdd(int32 delta) { fTrackingDepth.fetch_add(delta); }
    // The window is closing: the modal mouse loops end at their next look at the mouse, as
    // if the buttons were let go, so that the press running them returns.
    void EndModalMouseLoops() { fEndMouseLoops.store(true); }
    // For a tab view (group kind 6): whether the point falls on a shown pixel of its
    // layers. The tab view installs it.
    using LayeredHitTestFunction = bool (*)(UIElement* element, PPoint point);
    static void SetLayeredElementHitTest(LayeredHitTestFunction function);
    // The modifier keys held now (bit 4 Alt); the platform window reads its keyboard.
    virtual uint32 ModifierKeysNow() { return 0; }
    // Told when the platform's keyboard hook is switched for this window (main thread).
    void SetKeyboardHookFunction(std::function<void(UIWindowBase*, bool)> function);
    void CallKeyboardHookFunction(bool on);
    // The cursor kind last set for this window; the platform window shows it.
    virtual void SetCursor(int32 kind) { fCursorKind.store(kind); }
    int32 CursorKind() const { return fCursorKind.load(); }

    // Drag and drop. StartFileDrag drags the message (a '_DRP' file list or any other)
    // until it is dropped or cancelled and returns the drop effect; the calling thread
    // (never the main thread) waits and holds no window lock. A copy image allows move,
    // copy and link; without one the drag copies.
    int32 StartFileDrag(PMessage* message, PBitmap* mainImage, PPoint hotSpot,
        PBitmap* copyImage, PBitmap* linkImage);
    // The platform's part of a drag; null refuses it. The default knows only this window.
    virtual std::unique_ptr<UIDragPlatform> CreateDragPlatform(const PMessage& message,
        PBitmap* mainImage, PPoint hotSpot, PBitmap* copyImage, PBitmap* linkImage);

    // A panel right of the anchor listing recent entries (the message's "info", "date",
    // "info2", "info3" and "path" values), newest first and at most maxCount. Choosing one
    // calls onOpen with its path and closes the panel; with onRemove each row has a remove
    // button that calls it with the path and takes the row out. The context is not used.
    void OpenRecentsPanel(Context* context, PRect anchor, PMessage* entries, int32 maxCount,
        const char* heading, std::function<void(const char* path)> onOpen,
        std::function<void(const char* path)> onRemove);

    // Feedback entries: status lines, some with a progress value, that work on any thread
    // adds, updates and removes. Each change that reaches the list calls the feedback
    // handler on the window's "FB Looper" (made on first use), which may show the entries
    // in a panel from BuildFeedbackPanel; it must lock the window before touching elements.
    struct FeedbackEntry {
        PString text;
        float progress = 0; // 0 to 1; -1 once the entry has no more progress
        bool shown = false; // the panel is built only when some entry is shown
        bool secondFlag = false;
        bool hasProgress = false;
        UILabel* label = nullptr;             // not owned; set when a panel is built
        UIProgressBar* progressBar = nullptr; // not owned; set when a panel is built
    };
    FeedbackEntry* AddFeedbackEntry(const char* text, bool hasProgress, bool secondFlag,
        bool shown);
    // A text replaces the line; a negative progress ends the entry's progress for good.
    void UpdateFeedbackEntry(FeedbackEntry* entry, const char* text, float progress);
    // Removes the entry and every entry added after it; null removes all.
    void RemoveFeedbackEntry(FeedbackEntry* entry);
    void SetFeedbackHandler(std::function<void(UIWindowBase*)> handler);
    // The panel showing the entries, owned by the caller; null when no entry is shown.
    UIElement* BuildFeedbackPanel();
    // The same with wider margins, laid out at its preferred size.
    UIElement* BuildFeedbackPanelSized();
    int32 CountFeedbackEntries();
    bool HasFeedbackEntry(const FeedbackEntry* entry);
    bool HasFeedbackLooper();

    // Mouse elements.
    UIElement* MouseDownElement() const { return fMouseDownElement; }
    UIElement* HoverElement() const { return fHoverElement; }
    void SetHoverElement(UIElement* element) { fHoverElement = element; }
    // Clears the mouse-down and hover elements when they lie in the subtree.
    void ClearMouseElementsIn(UIElement* subtree);
    // Forgets the element (and its subtree) in the global mouse receiver lists.
    void UnregisterElement(UIElement* element);

    // Settings and bookkeeping.
    Context* GetContext() const { return fContext; }
    void SetContext(Context* context) { fContext = context; }
    // The application object that opened the window, opaque here (it lives above the window
    // system); null for a window opened without one, such as a test window. Set before the
    // window shows, read from any of its threads.
    void* ApplicationData() const { return fApplicationData.load(std::memory_order_acquire); }
    void SetApplicationData(void* data) { fApplicationData.store(data, std::memory_order_release); }
    void SetDefaultMargins(float left, float top, float right, float bottom);
    void GetDefaultMargins(float* left, float* top, float* right, float* bottom) const;
    void SetPlatformFrame(PRect frame);
    float SetPlatformSize(float width, float height);
    PRect PlatformFrame() const;
    void SetMinimumWindowSize(float width, float height);
    bool ResizePlatformWindowLocked(float width, float height);
    bool ProgramResize() const { return fProgramResize.load(); }
    void SetProgramResize(bool value) { fProgramResize.store(value); }
    int32 WindowFlags() const { return fWindowFlags; }
    int32 WindowKind() const { return fWindowKind; }
    float Scale() const { return fScale; }
    void SetScale(float scale) { fScale = scale; }
    PRect InitialFrame() const { return fInitialFrame; }
    bool Ran() const { return fRan.load(); }
    void SetQuitHook(std::function<void(UIWindowBase*)> hook) { fQuitHook = std::move(hook); }
    // The window's timer service, made on first use; null once the window has closed it
    // (deleteTimer, as it goes), so elements cancelling their timers while they are
    // deleted neither reach the freed service nor make a new one nobody would delete.
    PTimer* Timer();
    static const char* MessageName(PMessage* message);
    static int CompareDescending(const void* first, const void* second);

    enum : int32 { WINDOW_HIDE_ON_CLOSE = 0x10000, WINDOW_KEEP_ON_DISPLAY = 0x40000 };

protected:
    // Hands a press or release to the mouse job thread. Without one (the platform window
    // runs its processor thread) the record is handled on the calling thread.
    virtual void queueMouseRecord(const UIMouseButtonRecord& record);
    // Unpins the element after its handler; false when the handler deleted the window, which
    // is then not touched (so this is static: no member call on a window that is gone).
    static bool endDelivery(UIWindowBase* window, UIElement* element);
    void stopAnimationThread();
    void joinAnimationThread();
    void removeLayerAnimations(layer_id id);
    // Off: queued entries run only when the owner calls RunAnimations (tests tick by hand).
    void setRunsAnimThread(bool runs) { fRunsAnimThread = runs; }
    // The clock the timer service (Timer) runs on. A window that gives one of its own
    // deletes the service (deleteTimer) before that clock goes.
    virtual PClock& timerClock();
    // Deletes the timer service for good: Timer answers null from then on.
    void deleteTimer();

    TList<UILayerRecord*> fLayers; // owned records, bottom first
    // Read without the lock by whoever adds a layer (it passes the option on); set under it.
    std::atomic<uint32> fLayerOption{0};
    UIElement* fMouseDownElement = nullptr; // not owned
    UIElement* fHoverElement = nullptr;     // not owned
    TList<UIElement*> fGlobalMouseMoved;    // not owned
    TList<UIElement*> fGlobalMouseDown;     // not owned
    TList<UIElement*> fGlobalMouseUp;       // not owned

private:
    static uint32 animThreadEntry(void* window);
    UIAnimationEntry* queueEntry(std::unique_ptr<UIAnimationEntry> entry);
    void mergeLayerAnimation(UILayerAnimation& existing, const UILayerAnimation& incoming);
    bool callEntry(UIAnimationEntry& entry, int64 elapsed);
    UIElement* hitTestElement(PPoint point, UIElement* element, int32 depth, int32* outDepth,
        bool forMouseMoved, bool forMouseDown, uint32 dropCode);
    UIElement* findElementInLayers(PPoint point, bool forMouseMoved, bool forMouseDown,
        int32* hitLayer, int32* topModal);
    // GetMouse for the modal loops: no button is held once the loops must end.
    void pollMouse(PPoint* position, int32* buttons);
    bool closeTransientChain(UILayerRecord* modal);
    bool applyLayerRules(UILayerRecord*& hit, UILayerRecord* modal, UIElement* element,
        bool forMouseDown);
    bool applyPressInLayer(UILayerRecord* hit, UIElement* element, bool forMouseDown);
    void raiseLayer(int32 index);
    void dragLayer(UILayerRecord* layer);
    void removeLayerFromList(UILayerRecord* record);
    void finishClosingLayer(UILayerRecord* record, bool deleteElement, bool callCallback);
    void placeElement(UIElement* element, PPoint point);
    void freeLayer(UILayerRecord* record, bool deleteElement);
    void layoutRootForRun();
    void layoutPendingLayers();
    void layoutPendingRoot();
    void keepRootOnDisplay();
    void drawLayers(PRect updateRect, PBitmap* bitmap);
    void drawFlyingText(PRect updateRect, PBitmap* bitmap);
    void notifyFeedback();
    UIElement* buildFeedbackPanel(float radius, float margin);
    // Quits the feedback looper before the window's parts that a handler may use are gone.
    void quitFeedbackLooper();

    Context* fContext = nullptr; // not owned
    std::atomic<void*> fApplicationData{nullptr}; // not owned
    int32 fWindowFlags;
    int32 fWindowKind;
    static LayeredHitTestFunction sLayeredElementHitTest;
    PMutex fWindowLock;
    std::atomic<bool> fOpen{true};
    PPoint fPlatformPosition = PPoint(-1, -1);
    float fPlatformWidth = 0;
    float fPlatformHeight = 0;
    std::atomic<bool> fRan{false};
    std::atomic<bool> fStarted{false};
    PRect fInitialFrame;
    float fDefaultMargins[4] = {0, 0, 0, 0};
    PRect fInvalidRect;
    std::atomic<int32> fUpdateCounter{0};
    std::atomic<uint32> fUpdateHolder{0};
    bool fDirty = true;
    float fScale = 1;
    std::atomic<bool> fProgramResize{false};
    PRect fChildClip;
    UIElement* fChildClipElement = nullptr; // not owned
    uint32 fTintColor = 0;
    int32 fTintAlpha = 128;
    std::function<void(UIWindowBase*)> fQuitHook;
    UIElement* fRootElement = nullptr; // owned
    PTimer* fTimer = nullptr;          // owned
    bool fTimerClosed = false;
    // Pending layout: set from any thread holding the lock, consumed on the main thread.
    std::atomic<bool> fRootNeedsLayout{false};
    std::atomic<bool> fLayerNeedsLayout{false};
    UIElement* fLayoutElement = nullptr; // not owned
    std::atomic<int32> fLayoutMode{0};
    PPoint fLayoutSize;
    float fMinimumWindowWidth = 0;
    float fMinimumWindowHeight = 0;
    // Mouse state: positions belong to the main thread, the press point to the job thread.
    int32 fLastMouseX = -100000;
    int32 fLastMouseY = -100000;
    PPoint fLastPressPoint;
    std::shared_ptr<PMutex> fMouseButtonLock = std::make_shared<PMutex>();
    std::atomic<bool> fInMouseDown{false};
    std::atomic<int32> fTrackingDepth{0};
    std::atomic<bool> fEndMouseLoops{false};
    std::atomic<bool> fSuppressHelp{false};
    std::atomic<bool> fPointerInside{true};
    // Help state: guarded by the window lock, except fHelpTimerDelay, which the timer
    // thread keeps, and fHelpTimer itself, which only its owner's start and stop change.
    PTimer* fHelpTimer = nullptr; // owned
    int32 fHelpMode = 0;
    void* fHelpParameter = nullptr; // not owned, never used by the window
    UILabel* fHelpLabel = nullptr;  // not owned
    bool fHelpShown = false;
    HelpBubble* fHelpBubble = nullptr; // owned
    PPoint fHelpPoint;
    int32 fHelpHold = 0;
    UIElement* fHelpShownFor = nullptr; // not owned
    std::atomic<int64> fHelpTimerDelay{0};
    std::atomic<int32> fCursorKind{0};
    std::mutex fKeyboardHookMutex; // guards fKeyboardHookFunction
    std::function<void(UIWindowBase*, bool)> fKeyboardHookFunction;
    // The flying text field: fFlyingTextLock (taken after the window lock) guards the field
    // and the two functions; the state (0 none, 1 editing, 2 closing) is read without it.
    PMutex fFlyingTextLock;
    std::atomic<int32> fFlyingTextState{0};
    std::shared_ptr<UIFlyingTextControl> fFlyingTextControl;
    std::function<void(PString, bool)> fFlyingTextFinish;
    std::function<void(PString, char)> fFlyingTextChange;
    // Animation queue: fAnimationLock (taken after the window lock) guards fAnimations.
    PMutex fAnimationLock;
    std::vector<std::unique_ptr<UIAnimationEntry>> fAnimations;
    PThread* fAnimThread = nullptr; // owned
    std::atomic<bool> fAnimStop{false};
    Semaphore fAnimSemaphore;
    bool fRunsAnimThread = true;
    // Feedback entries: fFeedbackLock (not recursive; taken after the window lock, never
    // before it) guards the entries, the handler and the looper pointer.
    std::mutex fFeedbackLock;
    std::vector<std::unique_ptr<FeedbackEntry>> fFeedbackEntries; // in the order of adding
    std::function<void(UIWindowBase*)> fFeedbackHandler;
    PLooper* fFeedbackLooper = nullptr; // owned: quit, which deletes it, with the window
};

// The window whose destructor runs or ran last; a MouseDown that deleted its own window
// is recognised by it.
extern std::atomic<UIWindowBase*> gWindowBeingDestroyed;
