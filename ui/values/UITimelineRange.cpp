// UITimeline: selecting a tick range with a Ctrl-drag in the upper half. A press grabs an
// end within 8 pixels of it, moves the range between them and starts a new range outside
// (with Shift the nearer side's end moves there instead); ends snap to the bound grid.
#include <algorithm>
#include <cmath>

#include "core/TickGrid.h"
#include "ui/platform/InputState.h"
#include "ui/values/TimelineEditor.h"
#include "ui/values/UITimeline.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// MouseMoved passes these same numbers to setCursor as literals when hovering, so a change here
// has to be made there too.
constexpr int32 kCursorArrow = 0;
constexpr int32 kCursorResize = 1;
constexpr int32 kCursorPencil = 4;
constexpr int32 kCursorHand = 6;

} // namespace

// The pointers are kept as given and MouseMoved and the drags go through them later, so the values
// must outlive the binding.
void UITimeline::SetRangeValues(bool* active, int32* start, int32* end, int32* grid)
{
    fRangeActive = active;
    fRangeStart = start;
    fRangeEnd = end;
    fRangeGrid = grid;
}

void UITimeline::SetRangeChangedHandler(std::function<void()> handler)
{
    fRangeChanged = std::move(handler);
}

bool UITimeline::rangeBound() const
{
    return fRangeActive != nullptr && fRangeStart != nullptr && fRangeEnd != nullptr
        && fRangeGrid != nullptr;
}

void UITimeline::notifyRangeChanged()
{
    // Calling an empty std::function would throw, so an unset handler is skipped.
    if (fRangeChanged)
        fRangeChanged();
}

int32 UITimeline::snappedTickAt(float x)
{
    // Reads the grid through the bound pointer without a check, so callers need rangeBound() to
    // hold first.
    return RoundTickToGrid(XToTick(x), *fRangeGrid);
}

// Chooses what the drag does from where it was pressed; returns the cursor shown meanwhile
// (-1 for none).
int32 UITimeline::beginRangeDrag(int32 pressTick, uint32 modifiers, RangeMode& mode)
{
    int32& start = *fRangeStart;
    int32& end = *fRangeEnd;
    bool& active = *fRangeActive;
    mode = RangeMode::kNew;
    if (active && start > end)
        return -1;
    // Nothing is there to grab or move, so an empty range opens at the press. Released without a
    // drag it stays empty, and trackRangeDrag switches it off.
    if (!active || start == end) {
        start = end = pressTick;
        active = true;
        return kCursorPencil;
    }
    // The grab distance in ticks shrinks as the zoom grows: at 64 pixels per quarter note it is 8
    // * 256 / 64 = 32 ticks. On a range so short that both ends are in reach, the start wins
    // because it is tested first.
    const int32 handle = int32(kRangeHandlePixels * 256 / fEditor->Zoom());
    if (start - handle < pressTick && pressTick < start + handle) {
        start = pressTick;
        mode = RangeMode::kStart;
        return kCursorResize;
    }
    if (end - handle < pressTick && pressTick < end + handle) {
        end = pressTick;
        mode = RangeMode::kEnd;
        return kCursorResize;
    }
    // The bounds are inclusive where the end tests are strict, so a press exactly one handle
    // inside an end moves the range.
    if (start + handle <= pressTick && pressTick <= end - handle) {
        mode = RangeMode::kMove;
        return kCursorHand;
    }
    if ((modifiers & kModifierShift) != 0) {
        mode = pressTick < start ? RangeMode::kStart : RangeMode::kEnd;
        (pressTick < start ? start : end) = pressTick;
        notifyRangeChanged();
        redrawRulerNow();
        return kCursorResize;
    }
    start = end = pressTick;
    redrawRulerNow();
    return kCursorPencil;
}

// Applies the tick the mouse is at; true when the range changed. An end dragged across the
// other one takes its role.
bool UITimeline::applyRangeTick(
    int32 tick, int32 pressTick, RangeMode& mode, int32 movedStart, int32 movedEnd)
{
    int32& start = *fRangeStart;
    int32& end = *fRangeEnd;
    bool& active = *fRangeActive;
    const int32 oldStart = start;
    const int32 oldEnd = end;
    const bool oldActive = active;
    // A new range has no dragged end yet; the first tick that differs from the press decides which
    // one it is.
    if (mode == RangeMode::kNew) {
        if (tick == pressTick)
            return false;
        mode = tick > pressTick ? RangeMode::kEnd : RangeMode::kStart;
        active = true;
    }
    switch (mode) {
    case RangeMode::kEnd:
        if (tick < start) {
            start = tick;
            mode = RangeMode::kStart;
        } else {
            end = tick;
            active = true;
        }
        break;
    case RangeMode::kStart:
        if (tick > end) {
            end = tick;
            active = true;
            mode = RangeMode::kEnd;
        } else {
            start = tick;
        }
        break;
    case RangeMode::kMove:
        // Counts from the ends at the press, not from the last step, so the length holds and no
        // error builds up: 1000..1500 pressed at 1200 and dragged to 1264 gives 1064..1564.
        start = movedStart - pressTick + tick;
        end = movedEnd - pressTick + tick;
        break;
    case RangeMode::kNew:
        break;
    }
    return start != oldStart || end != oldEnd || active != oldActive;
}

void UITimeline::trackRangeDrag(PPoint press, uint32 modifiers)
{
    UIWindowBase* window = effectiveWindow();
    // Balanced by the -1 at the end, so an early return in between would leave the count raised.
    window->TrackingDepthAdd(1);
    const int32 pressTick = snappedTickAt(press.x);
    RangeMode mode;
    int32 cursor;
    int32 movedStart;
    int32 movedEnd;
    {
        UIWindowLocker locker(window, false);
        cursor = beginRangeDrag(pressTick, modifiers, mode);
        // Taken after beginRangeDrag; a move leaves the ends alone there, so these are the ends
        // applyRangeTick shifts.
        movedStart = *fRangeStart;
        movedEnd = *fRangeEnd;
    }
    if (cursor >= 0)
        setCursor(cursor);
    int32 lastX = int32(press.x);
    bool scrolled = false;
    whileHeld(kTrackingPoll, [&](PPoint mouse) {
        // Goes on while the view scrolls even if the mouse rests, since the tick under it keeps
        // changing.
        if (int32(mouse.x) != lastX || scrolled) {
            UIWindowLocker locker(window, false);
            scrolled = scrollAtEdges(mouse.x, false);
            const int32 first = fEditor->FirstTick();
            const int32 last = fEditor->LastTick();
            // Clamping follows snapping, so an editor limit off the grid can still be reached.
            // std::clamp needs its bounds in order, hence the min and max.
            const int32 tick =
                std::clamp(snappedTickAt(mouse.x), std::min(first, last), std::max(first, last));
            if (applyRangeTick(tick, pressTick, mode, movedStart, movedEnd)) {
                notifyRangeChanged();
                redrawRulerNow();
            }
        }
        lastX = int32(mouse.x);
    });
    if (cursor >= 0)
        setCursor(kCursorArrow);
    {
        // A move can carry an end below zero, which is cut to 0 here.
        UIWindowLocker locker(window, false);
        *fRangeStart = std::max(*fRangeStart, 0);
        *fRangeEnd = std::max(*fRangeEnd, 0);
        *fRangeActive = *fRangeStart < *fRangeEnd;
        // Runs even when no step changed the range, because most of what beginRangeDrag sets at
        // the press has not been reported yet.
        notifyRangeChanged();
        redrawRulerNow();
    }
    window->TrackingDepthAdd(-1);
}
