// The drag session: effect rule, hover over the window under the pointer, and the drop.
#include "ui/window/UIDragSession.h"

#include <cmath>
#include <functional>

#include "core/SystemTime.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Runs one drag at a time for a waiting thread while the main thread does the work. Run publishes
// the session in this pointer, queues begin on the main thread and blocks on a semaphore. Pointer
// and key events then choose the target, the effect and the hover feedback, and a release hands
// the message to the window under the pointer or to the platform. The session finishes in end,
// which stores the result, clears this pointer and wakes the waiting thread.
std::atomic<UIDragSession*> sCurrent{nullptr};

enum : int32 { kShift = 1, kControl = 2 };

// How long a drop may wait for its window's lock before it is refused.
constexpr int64 kBusyDropTimeout = 2000000;

// Hover feedback on the main thread, which never waits for a window lock: a window busy
// on another thread shows it at the next move.
void whenLockIsFree(UIWindowBase* window, const std::function<void()>& step)
{
    if (!window->TryLockWindow())
        return;
    step();
    window->UnlockWindow();
}

// Elements and hit tests work in whole pixels.
PPoint wholePixels(PPoint point)
{
    // Floor keeps points left of or above the origin outside: -0.5 becomes -1, where a cast to int
    // would give 0.
    return PPoint(std::floor(point.x), std::floor(point.y));
}

} // namespace

// Ctrl is tested first, so Shift counts only together with it: modifiers 2 give DROP_COPY, 3 give
// DROP_LINK, and 1 or 0 give DROP_MOVE. Without more effects the keys change nothing.
int32 DropEffectFor(bool moreEffects, int32 modifiers)
{
    if (!moreEffects)
        return DROP_COPY;
    if ((modifiers & kControl) != 0)
        return (modifiers & kShift) != 0 ? DROP_LINK : DROP_COPY;
    return DROP_MOVE;
}

namespace {

void markDrop(PMessage* message, PPoint point, int32 effect)
{
    if (message->ReplacePoint("drop_point", point) != P_OK)
        message->AddPoint("drop_point", point);
    if (message->ReplaceInt32("drop_effect", effect) != P_OK)
        message->AddInt32("drop_effect", effect);
}

// The caller holds the window lock; this releases it before posting.
bool deliverAndUnlock(UIWindowBase* window, PPoint point, PMessage* message)
{
    bool blocked = false;
    UIElement* target = window->FindDropTarget(point, message->what, &blocked);
    if (target != nullptr)
        target->MessageDropped(point, message);
    window->UnlockWindow();
    if (target != nullptr)
        return true;
    return !blocked && window->PostMessage(*message) == P_OK;
}

} // namespace

DropDelivery DeliverDrop(UIWindowBase* window, PPoint point, PMessage* message, int32 effect)
{
    markDrop(message, point, effect);
    // A failed try has two meanings: an open window is busy and worth another try, a closed one
    // refuses the drop.
    if (!window->TryLockWindow())
        return window->IsOpen() ? DropDelivery::kBusy : DropDelivery::kRefused;
    return deliverAndUnlock(window, point, message) ? DropDelivery::kTaken
                                                    : DropDelivery::kRefused;
}

bool DeliverDropWaiting(UIWindowBase* window, PPoint point, PMessage* message, int32 effect)
{
    markDrop(message, point, effect);
    return window->LockWindow() && deliverAndUnlock(window, point, message);
}

UIDragSession::UIDragSession(UIWindowBase* source, const PMessage& message, bool moreEffects,
    UIDragPlatform* platform)
    : fSource(source), fPlatform(platform), fMessage(message), fMoreEffects(moreEffects)
{
}

UIDragSession::~UIDragSession()
{
    UIDragSession* self = this;
    // Run may have returned early because another drag was published; the exchange clears the
    // pointer only when it still names this session.
    sCurrent.compare_exchange_strong(self, nullptr);
}

UIDragSession* UIDragSession::Current()
{
    return sCurrent.load();
}

// Only the main thread ends a session, and the waiting thread frees it only after that:
// a session still published here is alive.
void UIDragSession::CancelFrom(UIWindowBase* source)
{
    UIDragSession* session = sCurrent.load();
    if (session == nullptr || session->fSource != source)
        return;
    // Before begin has run, a flag is all that may be set: begin is still queued with a pointer to
    // this session, and ending it now would let the waiting thread free it first.
    if (session->fBegun.load())
        session->Cancel();
    else
        session->fCancelled = true;
}

int32 UIDragSession::Run()
{
    UIDragSession* none = nullptr;
    if (!sCurrent.compare_exchange_strong(none, this))
        return DROP_NONE;
    std::shared_ptr<Semaphore> done = fDone;
    fSource->RunOnMainThread([this] { begin(); });
    done->Acquire();
    return fResult;
}

void UIDragSession::begin()
{
    fBegun.store(true);
    if (fCancelled) {
        end(DROP_NONE);
        return;
    }
    if (!fPlatform->Begin(this) && !fEnded.load())
        end(DROP_NONE);
}

int32 UIDragSession::effectOver(UIWindowBase* window, int32 modifiers) const
{
    // Each window reads only its own flag: a drag from another window copies.
    return DropEffectFor(fMoreEffects && window == fSource, modifiers);
}

void UIDragSession::setEffect(int32 effect)
{
    // fEffect starts at -1, which no effect equals, so the first call shows a cursor.
    if (effect == fEffect)
        return;
    fEffect = effect;
    fPlatform->ShowCursor(effect);
}

void UIDragSession::leaveTarget()
{
    // The target may have closed under the pointer, so it is checked before it is touched.
    // Clearing both fields afterwards keeps a second call from reporting the leave again.
    if (fTarget != nullptr && fPlatform->IsLive(fTarget)) {
        UIWindowBase* target = fTarget;
        whenLockIsFree(target, [target] { target->MouseMoved(-1, -1, 0, nullptr); });
    } else if (fOutside) {
        fPlatform->LeaveOutside();
    }
    fTarget = nullptr;
    fOutside = false;
}

void UIDragSession::PointerMoved(PPoint screen, int32 modifiers)
{
    if (!Tracking())
        return;
    fLastPoint = screen;
    fModifiers = modifiers;
    UIWindowBase* window = fPlatform->WindowAt(screen);
    // Entering a window from outside also passes here, since fTarget is null then, and so
    // LeaveOutside is called. Moving within the same target or staying outside does not leave.
    if (window != fTarget || (window == nullptr && !fOutside))
        leaveTarget();
    if (window == nullptr) {
        fOutside = true;
        setEffect(DropEffectFor(fMoreEffects, modifiers));
        fPlatform->Outside(screen, fEffect);
        return;
    }
    fTarget = window;
    setEffect(effectOver(window, modifiers));
    const PPoint local = wholePixels(window->ConvertFromScreen(screen));
    whenLockIsFree(window, [this, window, local] {
        window->MouseMoved(int32(local.x), int32(local.y), 1, &fMessage);
    });
}

void UIDragSession::ModifiersChanged(int32 modifiers)
{
    if (!Tracking() || modifiers == fModifiers)
        return;
    fModifiers = modifiers;
    if (fTarget == nullptr) {
        if (fOutside)
            PointerMoved(fLastPoint, modifiers);
        return;
    }
    setEffect(effectOver(fTarget, modifiers));
    if (fPlatform->IsLive(fTarget)) {
        UIWindowBase* target = fTarget;
        whenLockIsFree(target, [this, target] { target->RefreshHover(&fMessage); });
    }
}

void UIDragSession::PointerReleased(PPoint screen, int32 modifiers)
{
    if (!Tracking())
        return;
    PointerMoved(screen, modifiers);
    if (fTarget != nullptr) {
        // Tracking is false from here on, so later moves and keys cannot alter the target, point
        // or effect while the drop waits.
        fDropping.store(true);
        fDropWaiting = true;
        fDropEffect = effectOver(fTarget, modifiers);
        fDropPoint = wholePixels(fTarget->ConvertFromScreen(screen));
        fDropSince = SystemTime();
        RetryDrop();
        return;
    }
    // True leaves the session open: Run keeps waiting until Finish or Cancel ends it.
    if (fOutside && fPlatform->DropOutside(fEffect)) {
        fDropping.store(true);
        return;
    }
    leaveTarget();
    end(DROP_NONE);
}

void UIDragSession::Cancel()
{
    if (fEnded.load())
        return;
    if (!fDropping.load())
        leaveTarget();
    end(DROP_NONE);
}

void UIDragSession::Finish(int32 effect)
{
    if (!fEnded.load())
        end(effect);
}

void UIDragSession::RetryDrop()
{
    if (!fDropWaiting || fEnded.load())
        return;
    if (!fPlatform->IsLive(fTarget)) {
        end(DROP_NONE);
        return;
    }
    // DeliverDrop writes the drop fields into what it is given, so it gets a copy and fMessage
    // stays as the source made it.
    PMessage dropped(fMessage);
    switch (DeliverDrop(fTarget, fDropPoint, &dropped, fDropEffect)) {
        case DropDelivery::kTaken:
            end(fDropEffect);
            return;
        case DropDelivery::kRefused:
            end(DROP_NONE);
            return;
        case DropDelivery::kBusy:
            break;
    }
    // The limit counts from the release, not from the last try: a drop begun at 5000000 is retried
    // at 7000000 and given up at 7000001.
    if (SystemTime() - fDropSince > kBusyDropTimeout)
        end(DROP_NONE);
    else
        fPlatform->RetryLater();
}

void UIDragSession::Poll()
{
    if (fDropWaiting) {
        RetryDrop();
        return;
    }
    PPoint local;
    int32 buttons = 0;
    fSource->GetMouse(&local, &buttons);
    const PPoint screen = fSource->ConvertToScreen(local);
    const int32 modifiers = int32(fSource->ModifierKeysNow());
    if ((buttons & 3) != 0)
        PointerMoved(screen, modifiers);
    else
        PointerReleased(screen, modifiers);
}

// The waiting thread may delete the session as soon as it wakes: nothing here touches
// the session after the release.
void UIDragSession::end(int32 result)
{
    fDropWaiting = false;
    fEnded.store(true);
    fResult = result;
    // The platform hears End while the waiting thread still sleeps; once that thread runs, the
    // platform can be destroyed.
    fPlatform->End();
    // Cleared before the release, so the waiting thread can start another drag as soon as it
    // wakes.
    sCurrent.store(nullptr);
    std::shared_ptr<Semaphore> done = fDone;
    done->Release(1);
}

namespace {

// A drag that stays in its own window: no other window and nothing outside.
class SingleWindowDrag : public UIDragPlatform {
public:
    explicit SingleWindowDrag(UIWindowBase* window) : fWindow(window) {}
    UIWindowBase* WindowAt(PPoint screen) override
    {
        // Outside the frame gives null, and the base class's DropOutside returns false, so a
        // release there ends with DROP_NONE.
        return fWindow->ScreenFrame().Contains(screen) ? fWindow : nullptr;
    }
    bool IsLive(UIWindowBase* window) override { return window == fWindow; }

private:
    UIWindowBase* fWindow; // not owned
};

} // namespace

std::unique_ptr<UIDragPlatform> UIWindowBase::CreateDragPlatform(const PMessage&, PBitmap*,
    PPoint, PBitmap*, PBitmap*)
{
    return std::make_unique<SingleWindowDrag>(this);
}

int32 UIWindowBase::StartFileDrag(PMessage* message, PBitmap* mainImage, PPoint hotSpot,
    PBitmap* copyImage, PBitmap* linkImage)
{
    if (message == nullptr)
        return DROP_NONE;
    // Declared before the session and so destroyed after it; the session keeps just a raw pointer.
    std::unique_ptr<UIDragPlatform> platform =
        CreateDragPlatform(*message, mainImage, hotSpot, copyImage, linkImage);
    if (platform == nullptr)
        return DROP_NONE;
    UIDragSession session(this, *message, copyImage != nullptr, platform.get());
    return session.Run();
}
