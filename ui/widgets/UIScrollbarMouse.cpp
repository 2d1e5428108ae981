// UIScrollbar presses: arrow boxes (hold and double-click jump), the knob drag with the
// right button's slow motion, paging in the track, the zoomable knob's ends, and hover.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/PMutex.h"
#include "core/SystemTime.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Clears a flag on every way out of a press.
class FlagHolder {
public:
    // Raising the flag in the constructor ties it to a scope, so early returns from a press, such
    // as those in dragKnob, need no clearing of their own.
    explicit FlagHolder(std::atomic<bool>& flag) : fFlag(flag) { fFlag.store(true); }
    ~FlagHolder() { fFlag.store(false); }
    // A copy would clear the flag at its own end while the first holder still needs it set.
    FlagHolder(const FlagHolder&) = delete;
    FlagHolder& operator=(const FlagHolder&) = delete;

private:
    std::atomic<bool>& fFlag;
};

PMutex* lockOf(UIWindowBase* window)
{
    return window != nullptr ? window->WindowLock() : nullptr;
}

} // namespace

void UIScrollbar::Pause(int64 microseconds)
{
    Snooze(microseconds);
}

// Without a window it reports no buttons, which ends the polling loops in followPress and
// pageTrack.
PPoint UIScrollbar::readMouse(int32* buttons)
{
    PPoint position;
    *buttons = 0;
    if (Window() != nullptr)
        Window()->GetMouse(&position, buttons);
    return position;
}

// Asks for a redraw of either the whole window or just the bar and its target. Without a window it
// does nothing.
void UIScrollbar::drawChanged(bool wholeWindow)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    if (wholeWindow) {
        window->Invalidate(window->Bounds(), 1);
        return;
    }
    window->Invalidate(Frame(), 1);
    if (fTarget != nullptr)
        window->Invalidate(fTarget->Frame(), 1);
}

void UIScrollbar::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    // A press is followed inside this call until the button is released, so another one arriving
    // meanwhile is dropped. BusyEnd lowers the flag on each later return.
    if (fBusy.exchange(true))
        return;
    struct BusyEnd {
        std::atomic<bool>& busy;
        ~BusyEnd() { busy.store(false); }
    } busyEnd{fBusy};

    PRect knob, first, second, track;
    {
        // The rectangles are copied under the lock and tested after it is released, since the
        // press handlers take the lock themselves. Only the knob is computed afresh; the other
        // three are as Draw last stored them.
        PMutexLocker lock(lockOf(Window()));
        fKnobRect = KnobRect();
        knob = fKnobRect;
        first = fFirstArrowRect;
        second = fSecondArrowRect;
        track = fTrackRect;
    }
    if ((fOptions.load() & SCROLLBAR_ZOOMABLE_KNOB) != 0 && knob.Contains(point)) {
        const float side = fThickness;
        // The intersection keeps the end squares inside a knob that is shorter than the bar is
        // thick.
        const PRect last = (fVertical ? knob.BottomStrip(side) : knob.RightStrip(side))
                               .Intersection(knob);
        const PRect head = (fVertical ? knob.TopStrip(side) : knob.LeftStrip(side))
                               .Intersection(knob);
        if (last.Contains(point) || head.Contains(point)) {
            // Where the two end squares overlap on a short knob, the press counts for the last
            // end.
            dragKnobEnd(point, buttons, !last.Contains(point));
            return;
        }
    }
    // The arrows and the knob lie within the track, so the track must be tested last.
    if (first.Contains(point))
        pressArrow(true, clicks, modifiers);
    else if (second.Contains(point))
        pressArrow(false, clicks, modifiers);
    else if (knob.Contains(point))
        dragKnob(point, buttons, clicks);
    else if (track.Contains(point))
        pageTrack(buttons);
}

void UIScrollbar::pressArrow(bool first, int32 clicks, uint32 modifiers)
{
    // Only a click count of exactly 2 jumps to the limit; a third quick click steps like a single
    // one. If the target is already at the limit, nothing is written or redrawn.
    if (clicks == 2 && (fOptions.load() & SCROLLBAR_JUMP_ON_DOUBLE_CLICK) != 0) {
        PMutexLocker lock(lockOf(Window()));
        const float goal = first ? limits().low : limits().high;
        if (targetCoordinate() == goal)
            return;
        writePosition(goal);
        Invalidate();
        updatePartner(goal);
        if (fPartner != nullptr)
            fPartner->Invalidate();
        return;
    }
    std::atomic<bool>& pressed = first ? fFirstArrowPressed : fSecondArrowPressed;
    // The flag is set before the redraw so that Draw picks the pressed icon, and it stays set
    // until HandleArrowHold returns.
    pressed.store(true);
    Invalidate();
    HandleArrowHold(first ? -1.0f : 1.0f, modifiers);
    pressed.store(false);
    Invalidate();
}

// Takes one step at once, then one more for each call of the tracking function. The wheel value
// has the opposite sign to the direction, so the first arrow, -1, sends +1. Without a window there
// is just the one step.
void UIScrollbar::HandleArrowHold(float direction, uint32 modifiers)
{
    MouseWheel(PPoint(), -direction, modifiers);
    if (Window() == nullptr)
        return;
    Window()->TrackMouse([this, direction, modifiers](PPoint) {
        MouseWheel(PPoint(), -direction, modifiers);
        return int32(50000);
    });
}

void UIScrollbar::dragKnob(PPoint point, uint32 buttons, int32 clicks)
{
    FlagHolder dragging(fKnobDragging);
    Invalidate();
    struct InvalidateAtEnd {
        UIScrollbar* bar;
        ~InvalidateAtEnd() { bar->Invalidate(); }
    } invalidateAtEnd{this};
    // toggleZoom calls fZoomCallback without testing it, so the test here is its precondition.
    if (clicks >= 2 && fZoomCallback != nullptr) {
        toggleZoom();
        return;
    }
    const float press = along(point);
    float grab;
    {
        PMutexLocker lock(lockOf(Window()));
        // Travel is the length the knob can still move through: a 200 long bar with two 16 long
        // arrows and a 40 long knob leaves 128. Below half a pixel there is nothing to drag, and
        // the fraction would be divided by almost zero.
        const float travel = extent(Frame()) - extent(fFirstArrowRect)
            - extent(fSecondArrowRect) - extent(fKnobRect);
        if (travel < 0.5f)
            return;
        // The distance from the knob's start to the press is kept, so the knob does not jump to
        // put its start under the pointer.
        grab = press - start(fKnobRect);
    }
    const bool wholeWindow = (fOptions.load() & SCROLLBAR_REDRAW_WINDOW_ON_DRAG) != 0;
    // NAN is unequal to every number, so the first round is never taken for a repeat.
    float lastHandled = NAN;
    followPress(press, buttons, [&](float coordinate) {
        bool changed = false;
        {
            PMutexLocker lock(lockOf(Window()));
            // The knob and travel are worked out again in each round, because the content's length
            // may change during the drag.
            const PRect knob = KnobRect();
            const float travel = extent(Frame()) - extent(fFirstArrowRect)
                - extent(fSecondArrowRect) - extent(knob);
            // Skips a round when the knob already sits right under the pointer or the pointer has
            // not moved, and keeps a zero travel away from the division.
            if (coordinate - start(knob) != grab && coordinate != lastHandled && travel > 0) {
                lastHandled = coordinate;
                // With the bar starting at 0, arrows of 16, a travel of 128 and a grab of 10, a
                // pointer at 90 gives (90 - 10 - 0 - 16) / 128 = 0.5. Limits of 0 and 1000 then
                // give position 500. Pointers beyond the track are clamped below.
                const float fraction =
                    (coordinate - grab - start(Frame()) - extent(fFirstArrowRect)) / travel;
                const Span span = limits();
                const float next =
                    std::clamp(span.low + (span.high - span.low) * fraction, span.low,
                        span.high);
                if (next != targetCoordinate()) {
                    // The pointer is kept so that updates are enabled again on the same window on
                    // which they were disabled.
                    UIWindowBase* window = Window();
                    if (window != nullptr)
                        window->DisableUpdates();
                    writePosition(next);
                    updatePartner(next);
                    if (window != nullptr)
                        window->EnableUpdates();
                    changed = true;
                }
            }
        }
        if (changed)
            drawChanged(wholeWindow);
    });
}

// Polls the mouse until no button is held and calls round with each coordinate, so the caller is
// blocked for the whole drag. If the button is already up at the first reading, round is never
// called.
void UIScrollbar::followPress(float press, uint32 buttons,
    const std::function<void(float)>& round)
{
    int32 held = 0;
    PPoint mouse = readMouse(&held);
    while (held != 0) {
        float coordinate = along(mouse);
        // The right button moves a tenth as far: a press at 100 and a pointer at 150 give 105. The
        // test uses the button that began the press, not those held now.
        if (buttons == 2)
            coordinate = press + (coordinate - press) * 0.1f;
        round(coordinate);
        Pause(fDragPollInterval.load());
        mouse = readMouse(&held);
    }
}

void UIScrollbar::pageTrack(uint32 buttons)
{
    int32 held = 0;
    PPoint mouse = readMouse(&held);
    bool firstStep = true;
    // The body runs before the button is tested, so even a very short click moves one step.
    do {
        {
            PMutexLocker lock(lockOf(Window()));
            const PRect knob = KnobRect();
            const float at = along(mouse);
            float step = 0;
            // Once the knob has arrived under the pointer the step is 0, so paging stops there
            // while the loop waits for the release. The knob's end itself counts as outside. The
            // right button moves by half a page.
            if (at < start(knob) || at >= end(knob)) {
                step = visibleExtent() * (buttons == 2 ? 0.5f : 1.0f);
                if (at < start(knob))
                    step = -step;
            }
            const Span span = limits();
            const float next = std::clamp(targetCoordinate() + step, span.low, span.high);
            writePosition(next);
            updatePartner(next);
        }
        drawChanged(false);
        // The first wait has its own length, apart from the pace of the repeats that follow.
        Pause(firstStep ? fPageFirstDelay.load() : fPageRepeatInterval.load());
        firstStep = false;
        mouse = readMouse(&held);
    } while (held != 0);
}

// Changes only the knob's rectangle and reports the zoom it stands for through the callback; it
// writes no position itself. The flag keeps Draw from computing the knob again meanwhile.
void UIScrollbar::dragKnobEnd(PPoint point, uint32 buttons, bool startEnd)
{
    FlagHolder resizing(fKnobResizing);
    const float press = along(point);
    PRect original;
    {
        PMutexLocker lock(lockOf(Window()));
        original = fKnobRect;
    }
    float lastHandled = NAN;
    followPress(press, buttons, [&](float coordinate) {
        if (coordinate != lastHandled) {
            lastHandled = coordinate;
            PMutexLocker lock(lockOf(Window()));
            const float delta = coordinate - press;
            // Each round starts from the knob as it was at the press, so clamped moves do not add
            // up.
            PRect knob = original;
            if (startEnd) {
                // With a knob from 50 to 120 and a minimum length of 20, the start can go no
                // further than 100. The arrow's edge is applied second, so it wins if the two
                // bounds conflict.
                float value = std::min(start(original) + delta, end(original) - fMinKnobLength);
                value = std::max(value, end(fFirstArrowRect));
                (fVertical ? knob.top : knob.left) = value;
            } else {
                float value = std::max(end(original) + delta, start(original) + fMinKnobLength);
                value = std::min(value, start(fSecondArrowRect));
                (fVertical ? knob.bottom : knob.right) = value;
            }
            fKnobRect = knob;
            reportZoom(knob, startEnd ? 1 : 0);
        }
        drawChanged(false);
    });
}

// Turns the knob's shape into a content length and a start fraction. With 300 visible, a track of
// 168 and a knob of 42, the total is 1200; a knob starting 42 past the first arrow gives 0.25.
// Kind is 1 for the start end and 0 for the other, while toggleZoom sends 2. Its caller holds the
// window's lock, so the callback runs under it.
void UIScrollbar::reportZoom(PRect knob, int32 kind)
{
    const float track = extent(Frame()) - extent(fFirstArrowRect) - extent(fSecondArrowRect);
    const float visible = fTarget == nullptr ? 0
        : fMovesContent                      ? extent(fTarget->Frame())
                                             : extent(fTarget->ClampDataPosition());
    const float total = std::floor(visible * track / extent(knob) + 0.5f);
    const float startFraction = (start(knob) - end(fFirstArrowRect)) / track;
    if (fZoomCallback != nullptr)
        fZoomCallback(total, startFraction, fZoomUserData, kind);
}

void UIScrollbar::toggleZoom()
{
    PMutexLocker lock(lockOf(Window()));
    float position, proportion;
    GetPositionAndProportion(&position, &proportion);
    // Only a view that shows everything and has a valid saved rectangle is zoomed back. In other
    // cases the present state is saved first and the visible length is reported as the whole. Both
    // callbacks run with the lock held.
    if (position == 0 && proportion == 1 && fSavedDataRect.IsValid()) {
        RestoreZoomState();
        const float whole = extent(fSavedDataRect);
        // A saved length of 1000 and a saved position of 250 report a start of 0.25.
        fZoomCallback(whole, along(fSavedDataPosition) / whole, fZoomUserData, 2);
        return;
    }
    SaveZoomState();
    const float visible = fTarget == nullptr ? 0
        : fMovesContent                      ? extent(fTarget->Frame())
                                             : extent(fTarget->VisibleDataRect());
    fZoomCallback(visible, 0, fZoomUserData, 2);
}

void UIScrollbar::MouseMoved(PPoint point, UITransitMode, PMessage* dragged)
{
    const PRect knob = fKnobRect;
    // The cursor is left alone while something is being dragged over the bar.
    if ((fOptions.load() & SCROLLBAR_ZOOMABLE_KNOB) != 0 && dragged == nullptr
        && Window() != nullptr) {
        const PRect head = (fVertical ? knob.TopStrip(fThickness) : knob.LeftStrip(fThickness))
                               .Intersection(knob);
        const PRect tail = (fVertical ? knob.BottomStrip(fThickness)
                                      : knob.RightStrip(fThickness))
                               .Intersection(knob);
        const bool onEnd = head.Contains(point) || tail.Contains(point);
        Window()->SetCursor(onEnd ? (fVertical ? 2 : 1) : 0);
    }
    const bool hovered = knob.Contains(point);
    // exchange returns the former value, so a redraw is asked for only when the pointer enters or
    // leaves the knob.
    if (fKnobHovered.exchange(hovered) != hovered)
        Invalidate();
}
