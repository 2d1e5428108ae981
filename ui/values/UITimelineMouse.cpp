// UITimeline: what the mouse does. A press in the upper half zooms (a drag) or zooms out to
// fit (a double click or another button), with range editing a Ctrl-drag selects a range;
// every other press sets or scrubs the position. The wheel scrolls the view.
#include "ui/values/UITimeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/SystemTime.h"
#include "core/TickGrid.h"
#include "ui/platform/InputState.h"
#include "ui/platform/MouseCursor.h"
#include "ui/values/TimelineEditor.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// A press this many pixels from the marker grabs it (scrubbing).
constexpr float kGrabPixels = 12;
// Edge scrolling starts this far inside the container's edges.
constexpr float kEdgeScrollMargin = 32;
constexpr float kWheelStep = 128;
constexpr int32 kWheelSteps = 25;

} // namespace

void UITimeline::whileHeld(int64 interval, const std::function<void(PPoint)>& step)
{
    UIWindowBase* window = effectiveWindow();
    for (;;) {
        PPoint mouse;
        int32 buttons = 0;
        window->GetMouse(&mouse, &buttons);
        if (buttons == 0)
            return;
        step(mouse);
        Snooze(interval);
    }
}

bool UITimeline::inUpperZone(PPoint point) const
{
    const PRect frame = Frame();
    const float middle = std::floor((frame.top + frame.bottom) / 2);
    return point.y >= frame.top && point.y < middle
        && point.x > container()->Frame().left + fInset;
}

bool UITimeline::rangeEditing() const
{
    return (fOptions & TIMELINE_RANGE_EDITING) != 0 && rangeBound();
}

void UITimeline::setCursor(int32 kind)
{
    SetMouseCursor(kind, effectiveWindow());
}

void UITimeline::MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers)
{
    if (!canTrack() || effectiveWindow() == nullptr)
        return;
    if (!inUpperZone(point) || (fOptions & TIMELINE_POSITION_ONLY) != 0) {
        trackPositionClick(point);
        return;
    }
    if (rangeEditing()) {
        if (buttons == 1 && (modifiers & kModifierControl) != 0)
            trackRangeDrag(point, modifiers);
        else if (clicks == 1)
            trackZoomDrag(point);
        else
            ZoomOutAll();
        return;
    }
    if (clicks == 1 && buttons == 1)
        trackZoomDrag(point);
    else
        ZoomOutAll();
}

void UITimeline::MouseMoved(PPoint point, UITransitMode, PMessage* dragged)
{
    UIWindowBase* window = effectiveWindow();
    if (window == nullptr)
        return;
    const bool dragging = dragged != nullptr;
    if (!inUpperZone(point)) {
        if (!dragging)
            setCursor(0);
        return;
    }
    if (!rangeEditing() || (window->ModifierKeysNow() & kModifierControl) == 0) {
        if (!dragging)
            setCursor(3);
        return;
    }
    if (dragging || !*fRangeActive || *fRangeStart >= *fRangeEnd || fEditor == nullptr) {
        setCursor(4);
        return;
    }
    const float startX = TickToX(*fRangeStart);
    const float endX = TickToX(*fRangeEnd);
    if (std::fabs(point.x - startX) <= kRangeHandlePixels
        || std::fabs(point.x - endX) <= kRangeHandlePixels)
        setCursor(1);
    else if (point.x > startX && point.x < endX)
        setCursor(6);
    else
        setCursor(4);
}

int32 UITimeline::anchorTick(int32 pressOffset, float zoom)
{
    const double scrolled = pressOffset + container()->DataPosition().x;
    return int32(std::trunc(std::trunc(scrolled * 256) / zoom));
}

// Vertical motion zooms (200 pixels down double the zoom), horizontal motion drags the view;
// the tick under the press follows the mouse.
void UITimeline::trackZoomDrag(PPoint press)
{
    UIWindowBase* window = effectiveWindow();
    UIElement* box = container();
    window->TrackingDepthAdd(1);
    setCursor(3);
    const float startZoom = fEditor->Zoom();
    const int32 pressOffset = int32(press.x - box->Frame().left - TimeOffset());
    const int32 anchor = anchorTick(pressOffset, startZoom);
    int32 appliedDx = 0;
    int32 appliedDy = 0;
    whileHeld(kTrackingPoll, [&](PPoint mouse) {
        const float dx = mouse.x - press.x;
        const float dy = mouse.y - press.y;
        if (dx == float(appliedDx) && dy == float(appliedDy))
            return;
        const float zoom = std::min(std::max((dy * 0.005f + 1) * startZoom, kSmallestDragZoom),
            float(fEditor->MaxZoom()));
        {
            UIWindowLocker locker(window);
            const float scroll =
                std::max(std::floor(anchor * double(zoom) / 256 + 0.5) - pressOffset - dx, 0.0);
            box->SetDataPosition(PPoint(scroll, box->DataPosition().y), false);
            fEditor->SetZoom(zoom);
            window->Invalidate(unionRect(), 0, nullptr);
        }
        appliedDx = int32(dx);
        appliedDy = int32(dy);
    });
    setCursor(0);
    window->TrackingDepthAdd(-1);
}

// Moves the container's view by half the distance the mouse lies beyond the band 32 pixels
// inside its edges; true when it scrolled.
bool UITimeline::scrollAtEdges(float mouseX, bool reapplyDataRect)
{
    UIElement* box = container();
    const PRect frame = box->Frame();
    const float left = frame.left + TimeOffset() + kEdgeScrollMargin;
    const float right = frame.right - kEdgeScrollMargin;
    float move = 0;
    if (left > mouseX)
        move = -std::floor((left - mouseX) / 2);
    else if (mouseX > right)
        move = std::floor((mouseX - right) / 2);
    if (move == 0)
        return false;
    const PPoint position = box->DataPosition();
    box->SetDataPosition(PPoint(position.x + move, position.y), true);
    if (reapplyDataRect) {
        PRect data;
        box->DataRect(&data);
        box->SetDataRect(data, 1, 1);
    }
    return true;
}

// Near the marker the press scrubs: the marker follows the mouse and the notes passed play.
// Elsewhere the marker jumps to the nearest sixteenth.
void UITimeline::trackPositionClick(PPoint press)
{
    UIWindowBase* window = effectiveWindow();
    const int32 tick = XToTick(press.x);
    const int32 grab = int32(kGrabPixels * 256 / fEditor->Zoom());
    if (std::abs(int64(tick) - fPosition) >= grab) {
        UIWindowLocker locker(window, false);
        SetPosition(RoundTickToGrid(tick, 64), true, false);
        return;
    }
    {
        UIWindowLocker locker(window, false);
        SetPosition(tick, true, false);
        fAutoScroll = false;
    }
    fEditor->SendPreviewProgram();
    int32 previous = tick;
    whileHeld(kTrackingPoll, [&](PPoint mouse) {
        {
            UIWindowLocker locker(window, false);
            scrollAtEdges(mouse.x, true);
            const int32 scrubbed =
                std::clamp(XToTick(mouse.x), fEditor->FirstTick(), fEditor->LastTick());
            SetPosition(scrubbed, true, false);
        }
        // Only a moved marker plays: notes at a tick held still are not struck again.
        const int32 now = fPosition;
        if (now != previous)
            fEditor->PlayNotesInRange(previous, now);
        previous = now;
        redrawUnionRect();
    });
    UIWindowLocker locker(window, false);
    SetPosition(previous, false, false);
    fAutoScroll = true;
}

// The view moves by a notch's 128 pixels, each of 25 steps covering a fifth of the rest.
void UITimeline::MouseWheel(PPoint, float delta, uint32)
{
    UIWindowBase* window = effectiveWindow();
    if (!canTrack() || window == nullptr)
        return;
    UIElement* box = container();
    PRect data;
    float start;
    float target;
    {
        UIWindowLocker locker(window, false);
        box->DataRect(&data);
        start = box->DataPosition().x;
        const float limit = std::max(data.Width() - box->Frame().Width(), 0.0f);
        target = std::clamp(start + (delta >= 0 ? kWheelStep : -kWheelStep), 0.0f, limit);
    }
    float remaining = target - start;
    auto scrollTo = [&](float x) {
        {
            UIWindowLocker locker(window, false);
            box->SetDataPosition(PPoint(x, box->DataPosition().y), true);
        }
        redrawUnionRect();
    };
    for (int32 step = 0; step < kWheelSteps; step++) {
        scrollTo(target - std::floor(remaining));
        Snooze(kTrackingPoll);
        remaining *= 0.8f;
    }
    scrollTo(std::floor(target));
}
