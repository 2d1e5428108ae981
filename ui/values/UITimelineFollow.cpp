// UITimeline: following a playback position. A thread of the ruler's own polls the position
// source every 25 ms while following is on and the editor's application has an audio
// renderer, and moves the marker under the window lock when the tick changed.
#include <mutex>
#include <utility>

#include "core/PClock.h"
#include "core/SystemTime.h"
#include "ui/values/TimelineEditor.h"
#include "ui/values/UITimeline.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int64 kFollowPoll = 25000;
// How long the follow thread waits between tries for a busy window lock.
constexpr int64 kLockRetry = 1000;

} // namespace

void UITimeline::AttachedToWindow()
{
    UIElement::AttachedToWindow();
    std::lock_guard<std::mutex> lock(fWindowMirrorMutex);
    fWindowMirror = Window();
}

void UITimeline::DetachedFromWindow()
{
    cancelZoomTask();
    {
        std::lock_guard<std::mutex> lock(fWindowMirrorMutex);
        fWindowMirror = nullptr;
    }
    UIElement::DetachedFromWindow();
}

void UITimeline::SetPositionSource(std::function<int32()> source)
{
    std::function<int32()> old;
    {
        std::lock_guard<std::mutex> lock(fSourceMutex);
        old = std::exchange(fPositionSource, std::move(source));
    }
}

void UITimeline::SetFollow(bool on)
{
    if (on) {
        fFollowActive.store(true);
        if (!fFollowThread.joinable()) {
            fFollowRunning.store(true);
            fFollowThread = std::thread(&UITimeline::followLoop, this);
        }
        return;
    }
    // Under the lock, so that no follow step moves the marker once this returns.
    UIWindowLocker locker(Window(), false);
    fFollowActive.store(false);
}

void UITimeline::stopFollowing()
{
    fFollowActive.store(false);
    fFollowRunning.store(false);
    if (!fFollowThread.joinable())
        return;
    fFollowWake.store(true);
    fFollowClock->WakeSleepers();
    fFollowThread.join();
}

// The lock is only tried while the ruler's window is known (under the mirror's mutex), so
// the window cannot go away meanwhile; a closed window ends the loop.
UIWindowBase* UITimeline::lockFollowWindow(bool* ended)
{
    while (fFollowRunning.load()) {
        {
            std::lock_guard<std::mutex> lock(fWindowMirrorMutex);
            if (fWindowMirror == nullptr)
                return nullptr;
            if (!fWindowMirror->IsOpen()) {
                *ended = true;
                return nullptr;
            }
            if (fWindowMirror->TryLockWindow())
                return fWindowMirror;
        }
        Snooze(kLockRetry);
    }
    return nullptr;
}

bool UITimeline::followPassAllowed(bool* ended)
{
    UIWindowBase* window = lockFollowWindow(ended);
    if (window == nullptr)
        return false;
    const bool allowed = fFollowActive.load() && fEditor != nullptr && fEditor->HasAudioRenderer();
    window->UnlockWindow();
    return allowed;
}

void UITimeline::followLoop()
{
    bool ended = false;
    while (fFollowRunning.load() && !ended) {
        fFollowClock->Sleep(kFollowPoll, fFollowWake);
        if (!fFollowRunning.load() || !fFollowActive.load() || !followPassAllowed(&ended))
            continue;
        int32 tick;
        {
            std::lock_guard<std::mutex> lock(fSourceMutex);
            if (!fPositionSource)
                continue;
            tick = fPositionSource();
        }
        if (tick == fLastTickApplied.load())
            continue;
        UIWindowBase* window = lockFollowWindow(&ended);
        if (window == nullptr)
            continue;
        if (fFollowRunning.load() && fFollowActive.load())
            SetPosition(tick, true, false);
        window->UnlockWindow();
    }
}
