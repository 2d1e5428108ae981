// UITimeline: the bar-and-beat ruler above a note editor, sharing the editor's time axis. It
// draws the ruler for the editor's range and zoom with a position marker, and lets the user
// zoom and move the editor's view, set and scrub the position, select a tick range, and
// follow a playback position polled from a function.
//
// Time is in ticks (256 per quarter note); x positions count from the editor's first tick.
// The container is the element whose data position scrolls the editor: the editor's parent,
// without an editor the ruler's parent, without either the ruler itself.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/Signature.h"
#include "ui/UIElement.h"

class PClock;
class RichText;
class TimelineEditor;
struct UIAnimationEntry;

enum : int32 {
    // Draw the position marker.
    TIMELINE_SHOW_MARKER = 0x1,
    // No help text, and every click sets the position (no zoom zone).
    TIMELINE_POSITION_ONLY = 0x2,
    // Ctrl-drags in the upper half select a tick range.
    TIMELINE_RANGE_EDITING = 0x4,
};

// Belongs to its window: everything but the follow thread runs on the window's threads and
// changes the ruler, the editor and the container under the window lock (the tracking loops
// take it for each step). On its own the follow thread reads only fFollow*,
// fLastTickApplied and the position source (under fSourceMutex, also while it runs); it
// reaches the ruler's window through fWindowMirror (under fWindowMirrorMutex) and asks the
// editor and moves the position only while it holds that window's lock.
class UITimeline : public UIElement {
public:
    UITimeline(int32 options, int32 position);
    // Stops and waits for the follow thread.
    ~UITimeline() override;

    // Attaches the editor (not owned; may be null) and moves its cursor to the position.
    void SetEditor(TimelineEditor* editor);
    TimelineEditor* Editor() const { return fEditor; }
    int32 Options() const { return fOptions; }
    // Used when valid (1..16 over 1, 2, 4, 8 or 16); 0/0 leaves the choice to the editor.
    void SetSignature(Signature signature);
    // The distance of the first tick's x from the left edge.
    void SetInset(float inset) { fInset = inset; }
    float Inset() const { return fInset; }
    // Above 0: drawing starts no further left than this far right of the left edge, seen
    // through the container's scroll.
    void SetClipInset(float inset) { fClipInset = inset; }
    int32 MarkerSize() const { return fMarkerSize; }

    // Moves the marker, clamped to the editor's range; the editor's cursor follows unless
    // rulerOnly. With auto-scroll the container scrolls to keep the marker in view.
    void SetPosition(int32 tick, bool redrawNow, bool rulerOnly);
    int32 Position() const { return fPosition; }

    // The range an owner binds (not owned). Range editing is refused while one is unbound.
    void SetRangeValues(bool* active, int32* start, int32* end, int32* grid);
    // Called after every range edit.
    void SetRangeChangedHandler(std::function<void()> handler);

    // Following a playback position: the source is polled every 25 ms on a thread of the
    // ruler's own while following is on and the editor's application has an audio
    // renderer. SetFollow(false) pauses it.
    void SetPositionSource(std::function<int32()> source);
    void SetFollow(bool on);
    // The clock the follow thread sleeps on; set it before following starts.
    void SetFollowClock(PClock& clock) { fFollowClock = &clock; }

    // Zooms the editor out so that its whole range fits, animated over the window's ticks
    // when the ruler is in a window.
    void ZoomOutAll();
    void ZoomOutAllNow();

    // Conversions; 0 without an editor.
    float TickToX(int32 tick);
    int32 XToTick(float x);
    int32 TicksToPixels(int32 ticks) const;
    int32 PixelsToTicks(int32 pixels) const;
    // 6 when the editor's notes are inset, plus the inset.
    float TimeOffset() const;
    PPoint PositionPoint() const;
    PPoint ScrollPointForPosition(bool alignRight) const;
    PRect MarkerRect();

    // Modal drags of the view that no press starts (an owner may): holding the pointer left
    // or right of startX scrolls, moving it right of startX zooms in.
    void TrackMoveDrag(float startX);
    void TrackWidthZoomDrag(float startX);

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void AttachedToWindow() override;
    void DetachedFromWindow() override;

private:
    enum class RangeMode { kNew, kStart, kEnd, kMove };
    // A range end is grabbed this many pixels from it.
    static constexpr float kRangeHandlePixels = 8;
    // The tracking loops' pause between looks at the mouse, in microseconds.
    static constexpr int64 kTrackingPoll = 10000;
    static constexpr int64 kViewDragPoll = 4000;
    // Zoom drags stop here, in pixels per quarter note.
    static constexpr float kSmallestDragZoom = 16;

    // Calls step with the mouse position, then pauses for the interval, as long as a button
    // is held.
    void whileHeld(int64 interval, const std::function<void(PPoint)>& step);

    UIElement* editorElement() const;
    UIElement* container() const;
    // The ruler's window, or else the editor's.
    UIWindowBase* effectiveWindow() const;
    // An editor whose zoom and range the mouse can work with.
    bool canTrack() const;
    bool rangeBound() const;
    bool inUpperZone(PPoint point) const;
    // ⌊(tick − first) × zoom / 256 + 0.5⌋.
    int32 pixelsFromFirst(int32 tick) const;
    float editorScrollX() const;
    // The frames of the ruler, the editor, its parent and its grandparent.
    PRect unionRect() const;
    void redrawUnionRect();
    void setCursor(int32 kind);
    Signature shownSignature();
    void drawMarker(PBitmap& bitmap);

    // The tick (counted from the first) under a point pressOffset pixels right of the
    // container's left edge plus the offset, seen through the container's scroll.
    int32 anchorTick(int32 pressOffset, float zoom);
    void trackZoomDrag(PPoint press);
    // Raises the tracking count and shows the resize cursor while step runs every 4 ms.
    void trackViewDrag(const std::function<void(PPoint)>& step);
    void trackPositionClick(PPoint press);
    void trackRangeDrag(PPoint press, uint32 modifiers);
    bool scrollAtEdges(float mouseX, bool reapplyDataRect);
    bool rangeEditing() const;
    int32 snappedTickAt(float x);
    int32 beginRangeDrag(int32 pressTick, uint32 modifiers, RangeMode& mode);
    bool applyRangeTick(int32 tick, int32 pressTick, RangeMode& mode, int32 movedStart,
        int32 movedEnd);
    void notifyRangeChanged();
    // Redraws the ruler at once.
    void redrawRulerNow();

    void zoomOutAll(bool animated);
    bool zoomOutStep();
    void cancelZoomTask();
    void invalidateContainerParent(bool now);

    void stopFollowing();
    void followLoop();
    // Whether this pass may poll: following is on and the editor's application has an
    // audio renderer.
    bool followPassAllowed(bool* ended);
    // Takes the mirrored window's lock while following runs; null when the loop must skip
    // this pass, and *ended when it must end for good.
    UIWindowBase* lockFollowWindow(bool* ended);

    int32 fOptions;
    TimelineEditor* fEditor = nullptr; // not owned
    Signature fSignature{0, 0};
    std::unique_ptr<RichText> fLabel;
    float fInset = 0;
    float fClipInset = 0;
    int32 fPosition;
    bool fAutoScroll = true;
    std::function<void()> fRangeChanged;
    // Bound by the owner, not owned.
    bool* fRangeActive = nullptr;
    int32* fRangeStart = nullptr;
    int32* fRangeEnd = nullptr;
    int32* fRangeGrid = nullptr;
    int32 fMarkerSize;

    // The zoom-out animation, run on the window's animation thread.
    float fAnimatedZoom = 0;
    float fTargetZoom = 0;
    float fAnimatedScrollX = 0;
    float fTargetScrollX = 0;
    UIAnimationEntry* fZoomTask = nullptr;     // owned by the window's queue
    UIWindowBase* fZoomTaskWindow = nullptr; // not owned

    // Following.
    std::mutex fSourceMutex; // guards fPositionSource; held while the source runs
    std::function<int32()> fPositionSource;
    std::mutex fWindowMirrorMutex; // guards fWindowMirror
    UIWindowBase* fWindowMirror = nullptr; // not owned: the ruler's window while attached
    PClock* fFollowClock;                  // not owned
    std::thread fFollowThread;
    std::atomic<bool> fFollowActive{false};
    std::atomic<bool> fFollowRunning{false};
    std::atomic<bool> fFollowWake{false};
    std::atomic<int32> fLastTickApplied{0};
};
