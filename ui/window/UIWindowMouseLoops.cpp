// UIWindowBase's modal mouse loops, run by element code on the thread that handles a
// press while the button is held: drag starts, long presses and tracking.
#include "core/SystemTime.h"
#include "ui/window/UIWindowBase.h"

namespace {

// These loops poll the pointer and buttons, sleeping between polls, until the button goes up or
// their condition is met. Setting fEndMouseLoops makes pollMouse report no buttons, which ends the
// loops that wait for a release. The tracking loops and WaitForClick also raise fTrackingDepth,
// which makes MouseMoved ignore motion meanwhile.
bool leftSquare(PPoint position, PPoint start, float half)
{
    return position.x < start.x - half || position.x > start.x + half
        || position.y < start.y - half || position.y > start.y + half;
}

} // namespace

void UIWindowBase::pollMouse(PPoint* position, int32* buttons)
{
    GetMouse(position, buttons);
    if (fEndMouseLoops.load())
        *buttons = 0;
}

bool UIWindowBase::WaitForDragStart()
{
    PPoint start;
    int32 buttons = 0;
    pollMouse(&start, &buttons);
    const int64 began = SystemTime();
    while (buttons != 0) {
        // Holding still for longer than DragDelay counts as a drag start too.
        if (SystemTime() - began > DragDelay())
            return true;
        PPoint position;
        pollMouse(&position, &buttons);
        // Tested before the distance, so a button released far from the start is no drag.
        if (buttons == 0)
            break;
        if (leftSquare(position, start, 5))
            return true;
        Snooze(4000);
    }
    return false;
}

bool UIWindowBase::WaitForLongPress()
{
    PPoint start;
    int32 buttons = 0;
    pollMouse(&start, &buttons);
    // 150 polls with Snooze(4000) after each add up to 600000. Any movement ends the wait, without
    // the tolerance of 5 that WaitForDragStart allows.
    for (int32 poll = 0; poll < 150; poll++) {
        PPoint position;
        pollMouse(&position, &buttons);
        if (buttons == 0 || position != start)
            return false;
        Snooze(4000);
    }
    return true;
}

void UIWindowBase::TrackMouse(std::function<int32(PPoint)> function)
{
    fTrackingDepth.fetch_add(1);
    fSuppressHelp.store(true);
    PPoint position;
    int32 buttons = 0;
    pollMouse(&position, &buttons);
    while (buttons != 0) {
        const int32 wait = function(position);
        // The wait the function asks for is slept in slices of 10000, so a release is noticed
        // early. 25000 gives two slices; below 10000 there is no sleep.
        for (int32 step = 0; step < wait / 10000 && buttons != 0; step++) {
            Snooze(10000);
            pollMouse(&position, &buttons);
        }
        pollMouse(&position, &buttons);
    }
    fTrackingDepth.fetch_sub(1);
}

void UIWindowBase::TrackMouseMoves(std::function<void(PPoint)> function, bool onlyWhenMoved)
{
    fTrackingDepth.fetch_add(1);
    fSuppressHelp.store(true);
    PPoint position;
    int32 buttons = 0;
    pollMouse(&position, &buttons);
    PPoint last = position;
    while (buttons != 0) {
        // With onlyWhenMoved set, the first call comes only after the pointer leaves its starting
        // position.
        if (position != last || !onlyWhenMoved)
            function(position);
        last = position;
        Snooze(20000);
        pollMouse(&position, &buttons);
    }
    fSuppressHelp.store(false);
    fTrackingDepth.fetch_sub(1);
}

PPoint UIWindowBase::WaitForClick()
{
    fTrackingDepth.fetch_add(1);
    fSuppressHelp.store(true);
    PPoint position;
    int32 buttons = 0;
    pollMouse(&position, &buttons);
    // The button may still be down from the press that led here; its release is awaited first, so
    // that it isn't taken for the click.
    while (buttons != 0) {
        Snooze(50000);
        pollMouse(&position, &buttons);
    }
    // fEndMouseLoops is tested directly, because the zero buttons it makes pollMouse report would
    // keep this loop waiting.
    while (buttons == 0 && IsOpen() && !fEndMouseLoops.load()) {
        Snooze(50000);
        pollMouse(&position, &buttons);
    }
    fTrackingDepth.fetch_sub(1);
    return position;
}
