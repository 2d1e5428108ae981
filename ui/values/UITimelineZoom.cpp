// UITimeline: zooming out so that the editor's whole range fits (eased over the window's
// animation ticks), and the two drags of the view an owner may start: moving it while the
// pointer is held beside the press, and zooming it by horizontal motion.
#include <algorithm>
#include <cmath>

#include "ui/platform/MouseCursor.h"
#include "ui/values/TimelineEditor.h"
#include "ui/values/UITimeline.h"
#include "ui/window/UIAnimation.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Room kept free right of the fitted range.
constexpr float kFitSlack = 16;

} // namespace

void UITimeline::ZoomOutAll()
{
    zoomOutAll(true);
}

void UITimeline::ZoomOutAllNow()
{
    zoomOutAll(false);
}

// Finds the zoom at which the whole range fills the free width and either jumps there or starts
// zoomOutStep. A box 1000 wide with time offset 40 leaves 1000 - 40 - 16 = 944 pixels; a range of
// 4096 ticks then gives 256 / 4096 * 944 = 59. With a window the zoom is rounded down, so the
// range never comes out wider than the room.
void UITimeline::zoomOutAll(bool animated)
{
    if (!canTrack())
        return;
    UIElement* box = container();
    const float available = box->Frame().Width() - TimeOffset() - kFitSlack;
    if (available <= 0)
        return;
    UIWindowBase* window = effectiveWindow();
    float zoom = 256.0f / float(fEditor->LastTick() - fEditor->FirstTick()) * available;
    if (window != nullptr)
        zoom = std::floor(zoom);
    // A range too long to fit at zoom 1 leaves zoom and scroll as they are.
    if (zoom < 1)
        return;
    UIWindowLocker locker(window, false);
    fAnimatedZoom = fEditor->Zoom();
    fTargetZoom = zoom;
    fAnimatedScrollX = box->DataPosition().x;
    fTargetScrollX = 0;
    if (animated && window != nullptr) {
        // An earlier run is cancelled first so that two tasks never ease the same fields; the new
        // one starts from the zoom reached so far.
        cancelZoomTask();
        fZoomTaskWindow = window;
        fZoomTask = window->ScheduleTask(0, [this](uint64) { return zoomOutStep(); });
        return;
    }
    fEditor->SetZoom(zoom);
    box->SetDataPosition(PPoint(0, 0), true);
    invalidateContainerParent(false);
}

// One animation tick, on the window's animation thread under its lock; false once the zoom
// has arrived.
bool UITimeline::zoomOutStep()
{
    // The editor may have been taken away between two ticks. Clearing the task here and on arrival
    // keeps cancelZoomTask from cancelling one that has ended.
    if (fEditor == nullptr) {
        fZoomTask = nullptr;
        return false;
    }
    EaseTowards(&fAnimatedZoom, fTargetZoom);
    const bool arrived = FloatsNearlyEqual(fAnimatedZoom, fTargetZoom);
    // Near the target the zoom is set to it exactly. The scroll is not eased: it keeps its
    // starting value until this tick and then goes to 0.
    if (arrived) {
        fAnimatedZoom = fTargetZoom;
        fAnimatedScrollX = fTargetScrollX;
        fZoomTask = nullptr;
    }
    fEditor->SetZoom(fAnimatedZoom);
    container()->SetDataPosition(PPoint(fAnimatedScrollX, 0), true);
    invalidateContainerParent(true);
    return !arrived;
}

void UITimeline::cancelZoomTask()
{
    if (fZoomTask != nullptr && fZoomTaskWindow != nullptr)
        fZoomTaskWindow->CancelScheduledTask(fZoomTask);
    fZoomTask = nullptr;
    fZoomTaskWindow = nullptr;
}

void UITimeline::invalidateContainerParent(bool now)
{
    UIElement* box = container();
    UIElement* area = box->Parent() != nullptr ? box->Parent() : box;
    if (UIWindowBase* window = effectiveWindow())
        window->Invalidate(area->Frame(), now ? 1 : 0, nullptr);
}

// The frame shared by both drags. It uses the window unchecked, so callers must have made sure
// there is one. The two TrackingDepthAdd calls must stay paired.
void UITimeline::trackViewDrag(const std::function<void(PPoint)>& step)
{
    UIWindowBase* window = effectiveWindow();
    window->TrackingDepthAdd(1);
    setCursor(1);
    whileHeld(kViewDragPoll, step);
    window->Invalidate(unionRect(), 0, nullptr);
    RefreshMouseCursor(window);
    window->TrackingDepthAdd(-1);
}

void UITimeline::TrackMoveDrag(float startX)
{
    UIWindowBase* window = effectiveWindow();
    if (!canTrack() || window == nullptr)
        return;
    UIElement* box = container();
    // Kept as a float across steps so that slow drags add up: one pixel beside the press adds 0.25
    // a step, which moves the view a pixel every fourth step. The floored data position would lose
    // these fractions.
    float scroll = box->DataPosition().x;
    trackViewDrag([&](PPoint mouse) {
        // The distance from the press sets the speed, not the position: held 40 pixels to the
        // right, the view scrolls 10 pixels a step.
        const float speed = (mouse.x - startX) * 0.25f;
        if (speed == 0)
            return;
        {
            UIWindowLocker locker(window, false);
            PRect data;
            box->DataRect(&data);
            // Data 1500 wide in a box of 600 scrolls up to 900; data narrower than the box gives 0
            // and does not scroll.
            const float limit = std::max(data.Width() - box->Frame().Width(), 0.0f);
            scroll = std::clamp(scroll + speed, 0.0f, limit);
            box->SetDataPosition(PPoint(std::floor(scroll), box->DataPosition().y), true);
        }
        redrawUnionRect();
    });
}

void UITimeline::TrackWidthZoomDrag(float startX)
{
    UIWindowBase* window = effectiveWindow();
    if (!canTrack() || window == nullptr)
        return;
    UIElement* box = container();
    const float startZoom = fEditor->Zoom();
    const int32 startOffset = int32(startX - box->Frame().left - TimeOffset());
    // The tick under the press, taken once at the starting zoom, so that rounding does not build
    // up over the drag.
    const int32 anchor = anchorTick(startOffset, startZoom);
    float lastX = startX;
    trackViewDrag([&](PPoint mouse) {
        if (mouse.x == lastX)
            return;
        lastX = mouse.x;
        // The zoom is a percentage of the starting one: 100 pixels to the right doubles it, 50 to
        // the left halves it. The upper limit is applied last and wins over the lower.
        const float zoom =
            std::min(std::max((mouse.x + 100 - startX) * startZoom * 0.01f, kSmallestDragZoom),
                float(fEditor->MaxZoom()));
        if (zoom == fEditor->Zoom())
            return;
        UIWindowLocker locker(window, false);
        // Keeps the anchor under the press: tick 1024 at zoom 128 lies at 512, so a press at
        // offset 200 needs scroll 312. Near the start the scroll stops at 0 and the anchor drifts.
        // Scroll and zoom change under one lock because they belong together.
        const float scroll =
            std::max(std::floor(anchor * double(zoom) / 256 + 0.5) - startOffset, 0.0);
        box->SetDataPosition(PPoint(scroll, box->DataPosition().y), true);
        fEditor->SetZoom(zoom);
        UIElement* parent = editorElement()->Parent();
        window->Invalidate(parent != nullptr ? parent->Frame() : Frame(), 1, nullptr);
    });
}
