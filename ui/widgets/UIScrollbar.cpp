// UIScrollbar: construction, the target's position and proportion, the wheel and its
// animation, preferred size and the partner.
#include "ui/widgets/UIScrollbar.h"

#include <algorithm>
#include <cmath>

#include "core/PMutex.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "ui/window/UIWindowBase.h"

// Translates between a target element's scroll position and the bar's knob, and scrolls the target
// by wheel. In normal mode the data rectangle is the whole and the target shows part of it; when
// the bar moves content, the target's frame is the whole and the data rectangle the view. The
// wheel feeds fAnimator, whose ticks run AnimationStep: it takes the range from limits, writes
// through writePosition and copies the coordinate to the partner. MouseWheelXY takes the same
// route in one step, without animation.
UIScrollbar::UIScrollbar(PRect frame, const char* name, int32 vertical, UIElement* target,
    float minKnobLength)
    : UIElement(frame, name,
          UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_WILL_DRAW
              | UI_STOP_MOUSE_DOWN_SEARCH,
          1, 64000, 1, 64000, 0, 0),
      fTarget(target), fVertical(vertical), fMinKnobLength(minKnobLength)
{
    UIColorManager* manager = UIColorManager::Get();
    // The thickness is looked up through the colour manager. 0, or no manager, derives it from the
    // UI scale; 2 to 60 is used directly, so 24 gives 24; 1 or anything above 60 gives 16.
    const uint32 size = manager != nullptr ? manager->GetColor(0x84FFFF) : 0;
    if (size == 0)
        fThickness = std::floor(UIScale(1.0f) * 1.2f);
    else if (size < 2 || size > 60)
        fThickness = 16;
    else
        fThickness = float(size);
}

UIScrollbar::~UIScrollbar()
{
    // The tick callback captures this bar, so a running animation has to stop before the members
    // are destroyed.
    if (fAnimator.IsRunning()) {
        PMutexLocker lock(Window() != nullptr ? Window()->WindowLock() : nullptr);
        fAnimator.Stop();
    }
}

void UIScrollbar::SetMetrics(float a, float b, float c)
{
    fMetrics[0] = a;
    fMetrics[1] = b;
    fMetrics[2] = c;
}

void UIScrollbar::GetMetrics(float* a, float* b, float* c) const
{
    if (a != nullptr)
        *a = fMetrics[0];
    if (b != nullptr)
        *b = fMetrics[1];
    if (c != nullptr)
        *c = fMetrics[2];
}

void UIScrollbar::SetRepeatTimes(int32 dragPoll, int32 pageRepeat, int32 pageFirst)
{
    // Three separate stores: each value is atomic, but the set is not, so a concurrent reader may
    // see a mix of old and new times.
    fDragPollInterval.store(dragPoll);
    fPageRepeatInterval.store(pageRepeat);
    fPageFirstDelay.store(pageFirst);
}

void UIScrollbar::GetRepeatTimes(int32* dragPoll, int32* pageRepeat, int32* pageFirst) const
{
    if (dragPoll != nullptr)
        *dragPoll = fDragPollInterval.load();
    if (pageRepeat != nullptr)
        *pageRepeat = fPageRepeatInterval.load();
    if (pageFirst != nullptr)
        *pageFirst = fPageFirstDelay.load();
}

// UIScrollGroup reads this at every layout, so a collapsed bar takes a single unit and the content
// gets the rest.
float UIScrollbar::Thickness() const
{
    if ((fOptions.load() & SCROLLBAR_COLLAPSE_WHEN_UNNEEDED) != 0 && fCollapsed)
        return 1;
    return fThickness;
}

void UIScrollbar::SetThickness(float thickness)
{
    fThickness = thickness;
    Invalidate();
}

void UIScrollbar::SetZoomCallback(ZoomCallback callback, void* userData)
{
    fZoomCallback = callback;
    fZoomUserData = userData;
}

PPoint UIScrollbar::withAlong(PPoint point, float value) const
{
    if (fVertical)
        point.y = value;
    else
        point.x = value;
    return point;
}

namespace {

float clamped01(float value)
{
    // std::clamp would let a NaN through. It arises from 0 / 0 when both the whole and the shown
    // extent are empty, and becomes 0 here.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void UIScrollbar::GetPositionAndProportion(float* position, float* proportion)
{
    float pos = 0;
    float share = 1;
    if (fTarget != nullptr) {
        const PRect data = fTarget->DataRect();
        if (data.IsValid() && fMovesContent) {
            // Example: a content frame from -150 to 650 behind a view from 0 to 200 gives a share
            // of 200 / 800 = 0.25 and a position of 150 / 600 = 0.25. When all of it fits, the
            // position stays 0, which also avoids dividing by zero.
            const float whole = extent(fTarget->Frame());
            share = extent(data) / whole;
            if (whole > extent(data))
                pos = (start(data) - start(fTarget->Frame())) / (whole - extent(data));
        } else if (data.IsValid()) {
            // Example: data from 0 to 1000 with 100 to 350 visible gives a share of 0.25 and a
            // position of 100 / 750, about 0.13.
            const PRect visible = fTarget->ClampDataPosition();
            share = extent(visible) / extent(data);
            if (extent(data) > extent(visible))
                pos = (start(visible) - start(data)) / (extent(data) - extent(visible));
        }
    }
    if (position != nullptr)
        *position = clamped01(pos);
    if (proportion != nullptr)
        *proportion = clamped01(share);
}

// A bar with no target or no valid data has nothing to scroll and counts as unneeded. The share is
// not clamped, so 1 or more means everything shows; a NaN from empty extents does not collapse the
// bar.
bool UIScrollbar::ShouldCollapse()
{
    if (fTarget == nullptr)
        return true;
    const PRect data = fTarget->DataRect();
    if (!data.IsValid())
        return true;
    const float share = fMovesContent ? extent(data) / extent(fTarget->Frame())
                                      : extent(fTarget->ClampDataPosition()) / extent(data);
    return !std::isnan(share) && share >= 1;
}

PRect UIScrollbar::KnobRect()
{
    float position, proportion;
    GetPositionAndProportion(&position, &proportion);
    const PRect frame = Frame();
    const float free = extent(frame) - extent(fFirstArrowRect) - extent(fSecondArrowRect);
    // The knob never gets shorter than the bar is thick. Example: a bar 200 long with arrow boxes
    // of 16 leaves 168; a proportion of 0.25 gives 42, and position 0.5 puts it floor(126 * 0.5 +
    // 0.499) = 63 past the first box, from 79 to 121.
    const float length = std::max(free * proportion, fThickness);
    const float offset = std::floor((free - length) * position + 0.499f);
    const float drawn = std::floor(length + 0.499f);
    const float side = extent(fFirstArrowRect);
    if (fVertical)
        return PRect(frame.right - fThickness, frame.top + side + offset, frame.right,
            frame.top + side + offset + drawn);
    return PRect(frame.left + side + offset, frame.bottom - fThickness,
        frame.left + side + offset + drawn, frame.bottom);
}

float UIScrollbar::visibleExtent()
{
    return fTarget != nullptr ? extent(fTarget->VisibleDataRect()) : 0;
}

// Range of valid coordinates. Moving content runs from 0 to frame minus view (800 and 200 give 0
// to 600); otherwise from the data's start to its end minus the visible part. The high end is
// never below the low one, so data that fits yields a single position.
UIScrollbar::Span UIScrollbar::limits()
{
    if (fTarget == nullptr)
        return {0, 0};
    const PRect data = fTarget->DataRect();
    if (!data.IsValid())
        return {0, 0};
    if (fMovesContent)
        return {0, std::max(extent(fTarget->Frame()) - extent(data), 0.0f)};
    const float low = start(data);
    return {low, std::max(end(data) - visibleExtent(), low)};
}

float UIScrollbar::targetCoordinate()
{
    return fTarget != nullptr ? along(fTarget->DataPosition()) : 0;
}

void UIScrollbar::writePosition(float coordinate)
{
    if (fTarget == nullptr)
        return;
    // Only this bar's axis changes; the other coordinate is read back from the target, so the
    // second bar's position survives.
    const PPoint position = withAlong(fTarget->DataPosition(), coordinate);
    if (fMovesContent)
        fTarget->ScrollTo(position, true);
    else
        fTarget->SetDataPosition(position, true);
}

void UIScrollbar::updatePartner(float coordinate)
{
    if (fPartner == nullptr)
        return;
    fPartner->SetDataPosition(withAlong(fPartner->DataPosition(), coordinate), true);
}

void UIScrollbar::SaveZoomState()
{
    if (fTarget == nullptr)
        return;
    fSavedDataRect = fTarget->DataRect();
    fSavedDataPosition = fTarget->DataPosition();
}

// Needs an earlier SaveZoomState, as the saved rectangle starts out ending at -1, -1. The
// rectangle is restored before the position, so that the position is applied to the data range it
// was saved with.
void UIScrollbar::RestoreZoomState()
{
    if (fTarget == nullptr)
        return;
    if (fMovesContent) {
        fTarget->SetDataRect(fSavedDataRect, 1, 1);
        fTarget->ScrollTo(fSavedDataPosition, true);
    } else {
        fTarget->SetDataRect(fSavedDataRect, 1, 1, true);
        fTarget->SetDataPosition(fSavedDataPosition, true);
    }
}

void UIScrollbar::MouseWheel(PPoint, float delta, uint32)
{
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    PMutexLocker lock(window->WindowLock());
    // Each tick first advances the animator; once that reports the end, the state is reset and the
    // callback returns false. Otherwise AnimationStep decides whether to go on.
    fAnimator.AddWheelImpulse(delta, window, [this](uint64) {
        if (!fAnimator.Step()) {
            fAnimator.Reset();
            return false;
        }
        return AnimationStep();
    });
}

bool UIScrollbar::AnimationStep()
{
    PMutexLocker lock(Window() != nullptr ? Window()->WindowLock() : nullptr);
    const float current = targetCoordinate();
    const float next = current + fAnimator.Carry() + fAnimator.Speed();
    const Span span = limits();
    bool goOn = true;
    float written;
    if (next < span.low) {
        goOn = false;
        // Already resting at the low end: nothing to write, so the animation ends without a
        // redraw.
        if (current + fAnimator.Carry() == span.low) {
            fAnimator.Reset();
            return false;
        }
        written = span.low;
    } else if (next > span.high) {
        goOn = false;
        written = span.high;
    } else {
        // Positions are written as whole numbers and the remainder is carried to the next tick, so
        // slow movement is not lost. From 100 with carry 0.3 and speed 2.4, next is 102.7: 103 is
        // written and the carry becomes -0.3.
        written = std::floor(next + 0.5f);
        fAnimator.SetCarry(next - written);
    }
    writePosition(written);
    Invalidate();
    if (fTarget != nullptr)
        fTarget->Invalidate();
    updatePartner(written);
    // Reaching either end drops the remaining speed and carry.
    if (!goOn)
        fAnimator.Reset();
    return goOn;
}

void UIScrollbar::MouseWheelXY(PPoint, float dx, float dy, uint32)
{
    const float delta = fVertical ? dy : dx;
    if (delta == 0 || fTarget == nullptr)
        return;
    PMutexLocker lock(Window() != nullptr ? Window()->WindowLock() : nullptr);
    const Span span = limits();
    float next = along(fTarget->ScrollOffset()) + delta;
    // Only the end that delta heads for is checked, so a position already beyond the other end
    // moves back gradually instead of jumping.
    if (delta >= 0)
        next = std::min(next, span.high);
    else
        next = std::max(next, span.low);
    writePosition(next);
    Invalidate();
    fTarget->Invalidate();
    updatePartner(next);
}

// Across the bar the thickness is both preferred size and limit; along it the target's current
// length is preferred, or 64 without a target. Minimum and maximum change only where the matching
// adjust flag is set, so explicitly set limits stay. A vertical bar 16 thick gets a minimum height
// of 48.
void UIScrollbar::ResetPreferredSize()
{
    const float t = Thickness();
    const uint32 flags = Flags();
    const float targetLength = fTarget != nullptr ? extent(fTarget->Frame()) : 64;
    float targetMaximum = 64000;
    if (fTarget != nullptr) {
        float maxWidth, maxHeight;
        fTarget->GetSizeLimits(nullptr, &maxWidth, nullptr, &maxHeight, nullptr, nullptr);
        targetMaximum = fVertical ? maxHeight : maxWidth;
    }
    if (fVertical) {
        fPreferredWidth = t;
        fPreferredHeight = targetLength;
        if (flags & UI_ADJUST_MINIMUM_WIDTH)
            fMinWidth = t;
        if (flags & UI_ADJUST_MINIMUM_HEIGHT)
            fMinHeight = 3 * t;
        if (flags & UI_ADJUST_MAXIMUM_WIDTH)
            fMaxWidth = t;
        if (flags & UI_ADJUST_MAXIMUM_HEIGHT)
            fMaxHeight = targetMaximum;
    } else {
        fPreferredWidth = targetLength;
        fPreferredHeight = t;
        if (flags & UI_ADJUST_MINIMUM_WIDTH)
            fMinWidth = 3 * t;
        if (flags & UI_ADJUST_MINIMUM_HEIGHT)
            fMinHeight = t;
        if (flags & UI_ADJUST_MAXIMUM_WIDTH)
            fMaxWidth = targetMaximum;
        if (flags & UI_ADJUST_MAXIMUM_HEIGHT)
            fMaxHeight = t;
    }
    ApplyLimits();
}
