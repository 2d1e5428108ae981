// UIScrollbar: the horizontal or vertical bar that scrolls a target element through the
// target's data rectangle: knob drag, paging, arrow boxes, an animated wheel, collapsing to
// a line while everything shows, and an optional zoomable knob.
#pragma once

#include <atomic>
#include <functional>

#include "ui/ScrollAnimator.h"
#include "ui/UIElement.h"

enum : int32 {
    SCROLLBAR_JUMP_ON_DOUBLE_CLICK = 0x1,
    SCROLLBAR_ZOOMABLE_KNOB = 0x2,
    SCROLLBAR_COLLAPSE_WHEN_UNNEEDED = 0x8,
    SCROLLBAR_REDRAW_WINDOW_ON_DRAG = 0x10,
};

// Geometry (the four rectangles, collapsed, the saved zoom state) and the animator are
// used under the window lock: Draw, the wheel and the animation ticks hold it, and the
// mouse-button thread takes it around every read and write. The flags the drawing shows
// and busy are atomics, since the press loops set them without holding the lock between
// rounds.
class UIScrollbar : public UIElement {
public:
    using ZoomCallback = void (*)(float total, float startFraction, void* userData,
        int32 kind);

    UIScrollbar(PRect frame, const char* name, int32 vertical, UIElement* target,
        float minKnobLength);
    ~UIScrollbar() override;

    void SetOptions(int32 options) { fOptions.store(options); }
    int32 Options() const { return fOptions.load(); }
    void SetMetrics(float a, float b, float c);
    void GetMetrics(float* a, float* b, float* c) const;
    void SetRepeatTimes(int32 dragPoll, int32 pageRepeat, int32 pageFirst);
    void GetRepeatTimes(int32* dragPoll, int32* pageRepeat, int32* pageFirst) const;
    void SetTarget(UIElement* target) { fTarget = target; }
    UIElement* Target() const { return fTarget; }
    void SetPartner(UIElement* partner) { fPartner = partner; }
    UIElement* Partner() const { return fPartner; }
    bool IsVertical() const { return fVertical != 0; }
    float Thickness() const;
    void SetThickness(float thickness);
    void SetMovesContent(bool moves) { fMovesContent = moves; }
    bool MovesContent() const { return fMovesContent; }
    void SetZoomCallback(ZoomCallback callback, void* userData);

    void GetPositionAndProportion(float* position, float* proportion);
    PRect KnobRect();
    bool ShouldCollapse();
    bool IsCollapsed() const { return fCollapsed; }
    void SaveZoomState();
    void RestoreZoomState();
    void HandleArrowHold(float direction, uint32 modifiers);
    bool AnimationStep();
    const ScrollAnimator& Animator() const { return fAnimator; }
    bool IsKnobDragging() const { return fKnobDragging.load(); }
    bool IsKnobHovered() const { return fKnobHovered.load(); }

    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers) override;
    void ResetPreferredSize() override;

protected:
    // The pause between two rounds of the press loops; tests replace the clock.
    virtual void Pause(int64 microseconds);

private:
    struct Span {
        float low;
        float high;
    };

    float along(PPoint point) const { return fVertical ? point.y : point.x; }
    float start(PRect rect) const { return fVertical ? rect.top : rect.left; }
    float end(PRect rect) const { return fVertical ? rect.bottom : rect.right; }
    float extent(PRect rect) const { return fVertical ? rect.Height() : rect.Width(); }
    PPoint withAlong(PPoint point, float value) const;
    float visibleExtent();
    Span limits();
    float targetCoordinate();
    void writePosition(float coordinate);
    void updatePartner(float coordinate);
    void drawChanged(bool wholeWindow);
    void collapseOrExpand(bool collapse);
    void drawArrowBox(PBitmap& bitmap, PRect square, bool first, uint32 dark, uint32 light,
        uint32 background, bool pressed);
    void pressArrow(bool first, int32 clicks, uint32 modifiers);
    void dragKnob(PPoint point, uint32 buttons, int32 clicks);
    void pageTrack(uint32 buttons);
    void dragKnobEnd(PPoint point, uint32 buttons, bool startEnd);
    void toggleZoom();
    void reportZoom(PRect knob, int32 kind);
    // Runs round with the pointer's coordinate (a tenth of its travel with the right
    // button) every drag-poll interval until the buttons are released.
    void followPress(float press, uint32 buttons, const std::function<void(float)>& round);
    PPoint readMouse(int32* buttons);

    UIElement* fTarget;            // not owned
    UIElement* fPartner = nullptr; // not owned
    int32 fVertical;
    float fThickness;
    float fMetrics[3] = {0.1f, 0.1f, 0};
    float fMinKnobLength;
    std::atomic<int32> fDragPollInterval{50000};
    std::atomic<int32> fPageRepeatInterval{100000};
    std::atomic<int32> fPageFirstDelay{200000};
    std::atomic<bool> fBusy{false};
    std::atomic<int32> fOptions{SCROLLBAR_JUMP_ON_DOUBLE_CLICK};
    PRect fFirstArrowRect = PRect(0, 0, 0, 0);
    PRect fSecondArrowRect = PRect(0, 0, 0, 0);
    PRect fKnobRect = PRect(0, 0, 0, 0);
    PRect fTrackRect = PRect(0, 0, 0, 0);
    std::atomic<bool> fFirstArrowPressed{false};
    std::atomic<bool> fSecondArrowPressed{false};
    bool fMovesContent = false;
    ZoomCallback fZoomCallback = nullptr;
    void* fZoomUserData = nullptr; // not owned
    std::atomic<bool> fKnobResizing{false};
    std::atomic<bool> fKnobHovered{false};
    std::atomic<bool> fKnobDragging{false};
    bool fCollapsed = false;
    PRect fSavedDataRect = PRect(0, 0, -1, -1);
    PPoint fSavedDataPosition;
    ScrollAnimator fAnimator;
};
