// UIDragSession: a drag of a message that a window started, over every window of the
// program and, through the platform, over other programs' windows. It chooses the drop
// effect, lets the window under the pointer show where the drop would land, and hands the
// drop to the element that takes it.
#pragma once

#include <atomic>
#include <memory>

#include "core/PMessage.h"
#include "core/Semaphore.h"
#include "core/PPoint.h"

class UIWindowBase;
class UIDragSession;

// Drop effects as receivers read them from "drop_effect".
enum : int32 { DROP_NONE = 0, DROP_COPY = 1, DROP_MOVE = 2, DROP_LINK = 4 };

// The effect of a drop: a drag that the receiving window started with more effects moves,
// copies with Ctrl, links with Ctrl and Shift; every other drag copies. Modifier bits as in
// '_KYD': 1 Shift, 2 Ctrl.
int32 DropEffectFor(bool moreEffects, int32 modifiers);

// How a drop went: an element or the window got it; nothing took it (a layer covers the
// point); or another thread held the window lock and nothing was delivered.
enum class DropDelivery { kTaken, kRefused, kBusy };

// Adds "drop_point" and "drop_effect" and gives the message to the element at the point
// that takes its kind (MessageDropped, under the window lock); posts a copy to the window
// when no element takes it and no layer covers the point. Main thread, which never waits
// for a window lock: kBusy when another thread holds it.
DropDelivery DeliverDrop(UIWindowBase* window, PPoint point, PMessage* message, int32 effect);
// The same on any other thread, waiting for the window lock; true when delivered.
bool DeliverDropWaiting(UIWindowBase* window, PPoint point, PMessage* message, int32 effect);

// What a platform adds to a drag: which of the program's windows lies under a point, the
// targets of other programs and the drag cursors. All calls on the main thread.
class UIDragPlatform {
public:
    virtual ~UIDragPlatform() = default;
    // The session begins; false refuses the drag.
    virtual bool Begin(UIDragSession*) { return true; }
    // The program's window under the screen point, null over another program or nothing.
    virtual UIWindowBase* WindowAt(PPoint screen) = 0;
    // Whether the window still exists (it may close while the pointer is over it).
    virtual bool IsLive(UIWindowBase* window) = 0;
    // The pointer is outside the program's windows; offer the data to what lies there.
    virtual void Outside(PPoint, int32) {}
    virtual void LeaveOutside() {}
    // Drops on what lies outside. True when the drop went out: the platform then ends the
    // session with Finish once the other program answered.
    virtual bool DropOutside(int32) { return false; }
    virtual void ShowCursor(int32) {}
    // The drop waits for the target window's lock: have the session's RetryDrop called on
    // the main thread a little later. Without it the owner's Poll retries.
    virtual void RetryLater() {}
    // The session is over; called once, before the waiting thread wakes.
    virtual void End() {}
};

// Threads: the thread that starts the drag waits in Run until the session ends; every
// other call is the main thread's (the platform feeds it pointer and key events). The
// current session is published through an atomic pointer; only the main thread ends it.
class UIDragSession {
public:
    UIDragSession(UIWindowBase* source, const PMessage& message, bool moreEffects,
        UIDragPlatform* platform);
    ~UIDragSession();

    // Runs the drag from the calling thread: the main thread begins it (through the source
    // window's RunOnMainThread) and the caller waits until it ends. Returns the effect of
    // the drop, DROP_NONE when it was cancelled or nothing took it; at once with DROP_NONE
    // when another drag runs.
    int32 Run();

    // The running session, or null.
    static UIDragSession* Current();
    // Main thread: ends the running drag, as cancelled, when it started in the window
    // (which is closing); one not yet begun ends as it begins.
    static void CancelFrom(UIWindowBase* source);

    // Main thread.
    void PointerMoved(PPoint screen, int32 modifiers);
    void PointerReleased(PPoint screen, int32 modifiers);
    void ModifiersChanged(int32 modifiers);
    void Cancel();
    // Ends a drop that went to another program with the effect it reported.
    void Finish(int32 effect);
    // Tries again to hand a drop to a window whose lock was busy; the drop is refused when
    // the window stays busy for two seconds or closed.
    void RetryDrop();
    // Reads the source window's mouse (position, buttons) and keys and feeds the session:
    // a move while a button is held, else the release; retries a waiting drop. For
    // platforms without events.
    void Poll();

    UIWindowBase* Source() const { return fSource; }
    const PMessage& Message() const { return fMessage; }
    bool MoreEffects() const { return fMoreEffects; }
    int32 Effect() const { return fEffect; }
    bool Ended() const { return fEnded.load(); }
    // Whether the pointer and keys reach the session: begun and not yet dropped.
    bool Tracking() const { return fBegun.load() && !fEnded.load() && !fDropping.load(); }

private:
    void begin();
    void leaveTarget();
    void setEffect(int32 effect);
    int32 effectOver(UIWindowBase* window, int32 modifiers) const;
    void end(int32 result);

    UIWindowBase* fSource;      // not owned
    UIDragPlatform* fPlatform;  // not owned
    PMessage fMessage;
    bool fMoreEffects;
    // Main thread while the session runs.
    UIWindowBase* fTarget = nullptr; // not owned
    bool fOutside = false;
    PPoint fLastPoint = PPoint(-100000, -100000);
    int32 fModifiers = 0;
    int32 fEffect = -1;
    bool fCancelled = false;
    // A drop that waits for its window's lock.
    bool fDropWaiting = false;
    PPoint fDropPoint;
    int32 fDropEffect = DROP_NONE;
    int64 fDropSince = 0;
    int32 fResult = DROP_NONE;
    std::atomic<bool> fBegun{false};
    std::atomic<bool> fDropping{false}; // written by the main thread, read by any
    std::atomic<bool> fEnded{false};
    // Shared so that the main thread's release outlives a session deleted at once.
    std::shared_ptr<Semaphore> fDone = std::make_shared<Semaphore>();
};
