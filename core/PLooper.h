// PLooper: a named thread with a queue of posted messages and a lock. Any thread posts a
// copy of a message; the looper's thread dispatches the copies one by one under the
// looper lock: to the message's reply function, its callback, the Context it names, or
// the handlers registered for its code, in that order. '_QRQ' asks the looper to quit.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "core/PMessage.h"
#include "core/PMutex.h"
#include "core/Semaphore.h"

class Context;
class PThread;

// One name and value of PLooper::PostFields. The name's prefix chooses the field: "s:"
// string (value: a C string), "b:" bool, "p:" pointer, "f:" 32-bit float (value: a pointer
// to it), "i:" or "i32:" 32-bit integer, "i16:" 16-bit, "i8:" 8-bit; any other prefix adds
// nothing.
struct PostField {
    template <typename T>
        requires std::is_integral_v<T>
    PostField(const char* fieldName, T integer) : name(fieldName), value(int64(integer))
    {
    }
    PostField(const char* fieldName, const void* pointer)
        : name(fieldName), value(int64(reinterpret_cast<intptr_t>(pointer)))
    {
    }

    const char* name;
    int64 value;
};

// Locks: fQueueLock (never bound) guards fQueue; fLooperLock is held by every dispatch
// and by other threads that work on the looper's objects. Handlers are changed only
// before Run or on the looper's own thread. The name is the owner's.
class PLooper {
public:
    using HandlerCallback = bool (*)(void* userData, PMessage* message);
    // Hands a message that names a Context to that context; installed by the context code.
    using ContextDelivery = void (*)(Context* context, PMessage* message);

    static constexpr int32 kMaxNameLength = 63;
    static constexpr int32 kMaxPostFields = 7;

    // Created with new: Quit deletes the looper unless it is named "APP".
    explicit PLooper(const char* name = nullptr);
    PLooper(const PLooper&) = delete;
    PLooper& operator=(const PLooper&) = delete;
    // Entries still queued are freed undispatched. A quit looper whose thread is still
    // ending is waited for (unless this runs on that thread).
    virtual ~PLooper();

    // Ends the thread (joining it when called from another thread), drops every pending
    // entry and deletes the looper unless it is "APP". Called once.
    virtual void Quit();
    // Starts the thread at priority 10 and answers its id; 0 when already running.
    virtual uint32 Run();
    // False while quitting or when the lock is bound to another thread.
    virtual bool Lock();
    virtual void Unlock();
    // Binds the looper lock to a thread (0 unbinds).
    virtual void SetLockThread(uint32 threadId);
    // True only when the looper has quit and its thread must end.
    virtual bool DispatchMessage(PMessage* message);

    const char* Name() const { return fName; }
    void SetName(const char* name);
    uint32 LockThread() const { return fLooperLock.BoundThread(); }
    void SetOwnerValue(intptr_t value) { fOwnerValue = value; }
    intptr_t OwnerValue() const { return fOwnerValue; }

    void AcquireReference();
    // Quits the looper when the count reaches 0 and answers true then.
    bool ReleaseReference();

    // Posting never blocks on the looper lock; the caller keeps its message.
    status_t PostMessage(const PMessage& message);
    status_t PostWhat(uint32 what);
    // A message that names no context and has no callback first gets the context.
    status_t PostMessageFrom(PMessage& message, Context* context);
    status_t PostWhatFrom(uint32 what, Context* context);
    // At most kMaxPostFields pairs, read up to the first null name.
    status_t PostFields(uint32 what, std::initializer_list<PostField> fields);
    status_t PostFields(uint32 what, PMessage::Callback callback, void* userData,
        std::initializer_list<PostField> fields);
    status_t PostMessageWithFunction(PMessage& message, PMessage::ReplyFunction function,
        void* userData);
    // A 'temp' message whose reply function is the function.
    status_t PostFunction(PMessage::ReplyFunction function);
    // Runs the function once on the looper thread; a function whose message is dropped
    // (the looper quit first) is destroyed without running.
    status_t PostLambda(std::function<void()> function);

    // Newest first; an exact duplicate is ignored.
    status_t AddHandler(uint32 what, HandlerCallback callback, void* userData);
    // 0, or -1 when there is no such handler.
    status_t RemoveHandler(uint32 what, HandlerCallback callback, void* userData);
    bool HasPendingMessage(uint32 what);
    // Asks the first '_QRQ' handler; true when there is none.
    bool QuitRequested();

    static void SetContextDelivery(ContextDelivery delivery);

private:
    struct QueueEntry {
        uint32 kind;
        PMessage* message; // owned
    };
    struct Handler {
        uint32 what;
        HandlerCallback callback;
        void* userData; // not owned
    };

    static uint32 threadEntry(void* argument);
    void loop();
    void queue(QueueEntry entry);
    const Handler* firstQuitHandler() const;
    bool quitFromRequest();
    static void freeEntry(QueueEntry& entry);

    char fName[kMaxNameLength + 1];
    Semaphore fWake;
    PMutex fQueueLock;
    std::deque<QueueEntry> fQueue;
    mutable PMutex fLooperLock;
    PThread* fThread = nullptr; // owned
    std::atomic<uint32> fThreadId{0};
    std::atomic<bool> fQuitting{false};
    std::atomic<bool> fRunning{false};
    intptr_t fOwnerValue = 0;
    std::vector<Handler> fHandlers;
    std::atomic<int32> fReferences{1};
    // The looper thread's own: whether its loop holds the looper lock for a dispatch, and
    // where to tell the loop that a dispatch deleted the looper.
    bool fLoopHoldsLock = false;
    bool* fDeletedDuringDispatch = nullptr;
};
