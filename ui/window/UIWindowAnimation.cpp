// UIWindowBase's animation thread "anim": about 60 ticks a second while tasks,
// animations or layer fades are queued, each called under the window lock with the time
// since its start.
#include <algorithm>
#include <cmath>

#include "core/PThread.h"
#include "core/SystemTime.h"
#include "ui/window/UIWindowBase.h"

void EaseTowards(float* value, float target)
{
    if (*value < target)
        *value += (target - *value) * 0.2f;
    else
        *value -= (*value - target) * 0.2f;
}

bool FloatsNearlyEqual(float a, float b)
{
    if (b == 0)
        return a >= 0 ? a < 0.0002f : a > -0.0002f;
    if (a == b)
        return true;
    if (b > 0)
        return b * 0.9998f < a && a < b * 1.0002f;
    return b * 1.0002f < a && a < b * 0.9998f;
}

int64 UIWindowBase::Now()
{
    return SystemTime();
}

void UIWindowBase::StartAnimThread()
{
    if (!fRunsAnimThread || fAnimThread != nullptr)
        return;
    fAnimStop.store(false);
    fAnimThread = new PThread("anim", animThreadEntry, 10, this);
    fAnimThread->Resume();
}

uint32 UIWindowBase::animThreadEntry(void* window)
{
    SetThreadName("anim");
    static_cast<UIWindowBase*>(window)->AnimThread();
    return 0;
}

void UIWindowBase::AnimThread()
{
    int64 next = -1;
    while (!fAnimStop.load()) {
        bool empty;
        {
            PMutexLocker locker(fAnimationLock);
            empty = fAnimations.empty();
        }
        if (empty) {
            fAnimSemaphore.Acquire();
            next = SystemTime();
        } else if (next == -1) {
            next = SystemTime();
        }
        if (fAnimStop.load() || !LockWindow())
            return;
        RunAnimations();
        UnlockWindow();
        next += 16666;
        const int64 now = SystemTime();
        if (now >= next)
            next = now + 1000;
        SleepUntil(next);
    }
}

void UIWindowBase::stopAnimationThread()
{
    if (!fAnimStop.exchange(true))
        fAnimSemaphore.Release();
}

void UIWindowBase::joinAnimationThread()
{
    if (fAnimThread == nullptr || fAnimThread->ThreadId() == CurrentThreadId())
        return;
    uint32 exitCode;
    fAnimThread->WaitForExit(&exitCode);
}

UIAnimationEntry* UIWindowBase::queueEntry(std::unique_ptr<UIAnimationEntry> entry)
{
    PMutexLocker locker(fAnimationLock);
    if (!locker.IsLocked())
        return nullptr;
    StartAnimThread();
    if (UILayerAnimation* incoming = entry->layerAnimation.get()) {
        for (const std::unique_ptr<UIAnimationEntry>& queued : fAnimations) {
            UILayerAnimation* existing = queued->layerAnimation.get();
            if (existing == nullptr || existing->layer != incoming->layer || queued->end == 0
                || queued->start > entry->start || entry->start >= queued->end)
                continue;
            mergeLayerAnimation(*existing, *incoming);
            queued->start = entry->start;
            queued->end = entry->end;
            return queued.get();
        }
    }
    UIAnimationEntry* result = entry.get();
    fAnimations.push_back(std::move(entry));
    if (fAnimations.size() == 1)
        fAnimSemaphore.Release();
    return result;
}

void UIWindowBase::mergeLayerAnimation(UILayerAnimation& existing,
    const UILayerAnimation& incoming)
{
    UILayerRecord* layer = FindLayer(existing.layer);
    if (incoming.animateOpacity) {
        if (existing.animateOpacity)
            existing.fromOpacity = layer != nullptr ? layer->opacity : existing.fromOpacity;
        else
            existing.fromOpacity = incoming.fromOpacity;
        existing.animateOpacity = true;
        existing.toOpacity = incoming.toOpacity;
    }
    if (incoming.animateFrame) {
        if (existing.animateFrame) {
            if (layer != nullptr && layer->element != nullptr)
                existing.fromFrame = layer->element->Frame();
            existing.relayout = existing.relayout || incoming.relayout;
        } else {
            existing.fromFrame = incoming.fromFrame;
        }
        existing.animateFrame = true;
        existing.toFrame = incoming.toFrame;
    }
    existing.duration = incoming.duration;
    existing.closeAtEnd = existing.closeAtEnd || incoming.closeAtEnd;
    existing.deleteOnClose = existing.deleteOnClose || incoming.deleteOnClose;
}

UIAnimationEntry* UIWindowBase::ScheduleTaskAt(int64 start, int64 duration,
    std::function<bool(uint64)> function)
{
    auto entry = std::make_unique<UIAnimationEntry>();
    entry->task = std::move(function);
    entry->start = start;
    entry->end = duration != 0 ? start + duration : 0;
    return queueEntry(std::move(entry));
}

UIAnimationEntry* UIWindowBase::ScheduleTask(int64 duration,
    std::function<bool(uint64)> function)
{
    return ScheduleTaskAt(Now(), duration, std::move(function));
}

void UIWindowBase::CancelScheduledTask(UIAnimationEntry* entry)
{
    PMutexLocker locker(fAnimationLock);
    std::erase_if(fAnimations, [entry](const auto& queued) { return queued.get() == entry; });
}

UIAnimationEntry* UIWindowBase::AddAnimation(UIAnimationEntry::Callback callback, int64 start,
    int64 duration, void* data)
{
    auto entry = std::make_unique<UIAnimationEntry>();
    entry->callback = callback;
    entry->data = data;
    entry->start = start;
    entry->end = duration != 0 ? start + duration : 0;
    return queueEntry(std::move(entry));
}

UIAnimationEntry* UIWindowBase::StartAnimation(UIAnimationEntry::Callback callback,
    int64 duration, void* data)
{
    return AddAnimation(callback, Now(), duration, data);
}

UIAnimationEntry* UIWindowBase::AddAnimationIfIdle(UIAnimationEntry::Callback callback,
    int64 duration, void* data, UIAnimationEntry** running)
{
    // The lock is recursive: the check and the queueing are one step for other threads.
    PMutexLocker locker(fAnimationLock);
    if (!locker.IsLocked())
        return nullptr;
    if (!fAnimations.empty()) {
        if (running != nullptr)
            *running = fAnimations.front().get();
        return nullptr;
    }
    return StartAnimation(callback, duration, data);
}

UIAnimationEntry* UIWindowBase::FirstAnimation()
{
    PMutexLocker locker(fAnimationLock);
    return fAnimations.empty() ? nullptr : fAnimations.front().get();
}

bool UIWindowBase::IsAnimationQueued(const UIAnimationEntry* entry)
{
    PMutexLocker locker(fAnimationLock);
    return std::any_of(fAnimations.begin(), fAnimations.end(),
        [entry](const auto& queued) { return queued.get() == entry; });
}

int32 UIWindowBase::CountAnimations()
{
    PMutexLocker locker(fAnimationLock);
    return int32(fAnimations.size());
}

void UIWindowBase::RemoveLayerAnimations(const UILayerRecord* record)
{
    if (record != nullptr)
        removeLayerAnimations(record->id);
}

void UIWindowBase::removeLayerAnimations(layer_id id)
{
    PMutexLocker locker(fAnimationLock);
    std::erase_if(fAnimations, [id](const auto& queued) {
        return queued->layerAnimation != nullptr && queued->layerAnimation->layer == id;
    });
}

void UIWindowBase::AnimateLayerAt(layer_id id, int64 start, int64 duration,
    bool animateOpacity, float fromOpacity, float toOpacity, bool animateFrame, bool relayout,
    const PRect& fromFrame, const PRect& toFrame, bool closeAtEnd, bool deleteOnClose,
    bool easeOut)
{
    UILayerRecord* layer = FindLayer(id);
    if (layer == nullptr)
        return;
    auto animation = std::make_unique<UILayerAnimation>(UILayerAnimation{id, duration,
        animateOpacity, fromOpacity, toOpacity, animateFrame, relayout, fromFrame, toFrame,
        closeAtEnd, deleteOnClose, easeOut, 0});
    layer->animating = true;
    auto entry = std::make_unique<UIAnimationEntry>();
    entry->layerAnimation = std::move(animation);
    entry->start = start;
    entry->end = duration != 0 ? start + duration : 0;
    queueEntry(std::move(entry));
}

void UIWindowBase::AnimateLayer(layer_id id, int64 duration, bool animateOpacity,
    float fromOpacity, float toOpacity, bool animateFrame, bool relayout,
    const PRect& fromFrame, const PRect& toFrame, bool closeAtEnd, bool deleteOnClose,
    bool easeOut)
{
    AnimateLayerAt(id, Now(), duration, animateOpacity, fromOpacity, toOpacity, animateFrame,
        relayout, fromFrame, toFrame, closeAtEnd, deleteOnClose, easeOut);
}

bool UIWindowBase::callEntry(UIAnimationEntry& entry, int64 elapsed)
{
    if (entry.task)
        return entry.task(uint64(elapsed));
    if (entry.layerAnimation != nullptr)
        return LayerAnimationStep(*entry.layerAnimation, elapsed);
    return entry.callback != nullptr && entry.callback(entry.data, elapsed);
}

void UIWindowBase::RunAnimations()
{
    PMutexLocker locker(fAnimationLock);
    const int64 now = Now();
    for (size_t i = 0; i < fAnimations.size();) {
        UIAnimationEntry& entry = *fAnimations[i];
        if (now < entry.start) {
            i++;
            continue;
        }
        const bool last = entry.end != 0 && now >= entry.end;
        const bool more = callEntry(entry, last ? entry.end - entry.start : now - entry.start);
        // A step may have closed a layer, which drops that layer's entries.
        if (i >= fAnimations.size() || fAnimations[i].get() != &entry)
            continue;
        if (last || !more)
            fAnimations.erase(fAnimations.begin() + ptrdiff_t(i));
        else
            i++;
    }
}

bool UIWindowBase::LayerAnimationStep(UILayerAnimation& animation, int64 elapsed)
{
    UILayerRecord* layer = FindLayer(animation.layer);
    if (layer == nullptr)
        return true;
    animation.steps++;
    PRect area;
    if (layer->element != nullptr)
        area = layer->element->Frame();
    else if ((layer->flags & LAYER_SHADE) != 0)
        area = Bounds();
    else
        return false;
    double p = animation.duration > 0 ? double(elapsed) / double(animation.duration) : 1.0;
    bool changed = false;
    if (animation.animateOpacity) {
        const float opacity = float(animation.fromOpacity
            + (animation.toOpacity - animation.fromOpacity) * p);
        changed = opacity != layer->opacity;
        layer->opacity = opacity;
        layer->fadeDirection = animation.toOpacity - animation.fromOpacity;
    }
    if (animation.animateFrame && layer->element != nullptr) {
        if (animation.easeOut)
            p = 1 - (1 - p) * (1 - p);
        auto edge = [p](float from, float to) {
            return float(std::floor(from + (to - from) * p + 0.5));
        };
        const PRect& from = animation.fromFrame;
        const PRect& to = animation.toFrame;
        const PRect frame(edge(from.left, to.left), edge(from.top, to.top),
            edge(from.right, to.right), edge(from.bottom, to.bottom));
        UIElement* element = layer->element;
        area = frame.Union(element->Frame());
        changed = changed || frame != element->Frame();
        if (LockWindow()) {
            if (animation.relayout) {
                const PRect before = element->Frame();
                element->MoveTo(frame.LeftTop(), false);
                element->LayoutAtSize(frame.Width(), frame.Height());
                InvalidateLayerArea(layer, before);
            } else {
                element->MoveTo(frame.LeftTop(), false);
                element->ResizeTo(frame.Width(), frame.Height(), false);
            }
            UnlockWindow();
        }
    }
    if (elapsed == animation.duration) {
        if (animation.closeAtEnd) {
            if (LockWindow()) {
                if ((layer->flags & LAYER_MODAL) != 0)
                    area = Bounds();
                RemoveLayerRecord(layer, animation.deleteOnClose);
                Invalidate(area, 1);
                UnlockWindow();
            }
            return false;
        }
        layer->animating = false;
        Invalidate(area, 1);
        return true;
    }
    if (changed)
        Invalidate(area, 1);
    return true;
}
