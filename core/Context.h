// Context: a node of the application's state tree. It keeps ordered children and a state
// message that survives restarts through its ancestors, binds preference values
// (PArchivable), delivers messages to itself on an optional own looper, and publishes
// events by topic to every registered context whose pattern matches.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "core/PArchivable.h"
#include "core/PString.h"
#include "core/Types.h"
#include "core/PRect.h"

class PBuffer;
class PLooper;
class PMessage;

// Threads: the tree (children, parent, state values, object names) is changed by one
// thread at a time and takes no lock. The process-wide registry lock (recursive, never
// bound to a thread) guards the registry and every context's subscriptions, so contexts
// register, unregister, subscribe and publish from any thread. The reference count and
// the looper pointer are atomic. MessageReceived runs on the own looper's thread for
// messages delivered through it.
class Context : public PArchivable {
public:
    // Called with the publishing context; data may be null.
    using SubscriptionCallback = void (*)(void* cookie, Context* publisher, void* object,
        int32 state, const PMessage* data);
    using MessageCallback = std::function<bool(Context* context, PMessage* message)>;

    static constexpr int32 kMaxPatternLength = 63;
    static constexpr int32 kMaxTopicLength = 511;
    // The longest wait of an asynchronous delivery; longer waits are not waited.
    static constexpr int32 kMaxDeliveryWait = 4999999;
    // Children of this order or above are released by their parent; others only detached.
    static constexpr int32 kReleasedOrder = 10;

    // A child: takes its saved state out of the nearest ancestor that keeps one.
    Context(Context* parent, const char* name, bool ownLooper, int32 order);
    // A root over a state message it does not own (null: one is made on first use).
    Context(PMessage* state, const char* name, bool ownLooper, int32 order);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    // Prefer ReleaseReference: a publication in progress keeps its subscriber alive only
    // through the count. Deleting directly is for owners of children below
    // kReleasedOrder that no other thread can still reach.
    ~Context() override;

    void AcquireReference();
    // Deletes the context when the count reaches 0 and answers true then.
    bool ReleaseReference();
    int32 CountReferences() const { return fReferences.load(); }

    // Tree.
    const char* Name() const { return fName.String(); }
    int32 Order() const { return fOrder; }
    Context* Parent() const { return fParent; }
    int32 CountChildren() const { return int32(fChildren.size()); }
    // Null when out of range.
    Context* ChildAt(int32 index) const;
    // Appends and re-sorts the children by order, highest first; equal siblings keep
    // their insertion order.
    void AddChild(Context* child);
    void RemoveChild(Context* child);
    // Detaches every child (last first) after storing its state in the nearest ancestor;
    // drops one reference of those of order kReleasedOrder and above.
    void ReleaseChildren();
    // Depth first in child order; null when none has the name.
    Context* FindChild(const char* name) const;
    Context* Root();
    void SetTransient(bool transient) { fTransient = transient; }
    bool IsTransient() const { return fTransient; }

    // Registry.
    // The first registered context whose name equals the text exactly, or null.
    static Context* FindRegistered(const char* name);
    // Takes the registry lock and releases it at once.
    static void LockRegistry();

    // State values. The state message is created empty on first use. Setters remove
    // every field of the name first.
    void SetStateString(const char* name, const char* text);
    void SetStateInt32(const char* name, int32 value);
    void SetStateInt16(const char* name, int16 value);
    void SetStateInt8(const char* name, int8 value);
    void SetStateUInt8(const char* name, uint8 value);
    void SetStateInt64(const char* name, int64 value);
    void SetStateFloat(const char* name, float value);
    void SetStateRect(const char* name, const PRect& rect);
    void SetStateMessage(const char* name, const PMessage& message);
    // The buffer's bytes up to its position.
    void SetStateBuffer(const char* name, const PBuffer& buffer);
    // The stored value of that name and type; otherwise the default is stored and
    // answered. A null default text answers null and stores nothing.
    const char* GetStateString(const char* name, const char* defaultText);
    int32 GetStateInt32(const char* name, int32 defaultValue);
    int16 GetStateInt16(const char* name, int16 defaultValue);
    int8 GetStateInt8(const char* name, int8 defaultValue);
    uint8 GetStateUInt8(const char* name, uint8 defaultValue);
    int64 GetStateInt64(const char* name, int64 defaultValue);
    float GetStateFloat(const char* name, float defaultValue);
    PRect GetStateRect(const char* name, const PRect& defaultValue);
    // Empties the message, then copies the nested message in; 0, or -1 when absent.
    status_t GetStateMessage(const char* name, PMessage& message);
    // The bytes with the position at their count; 0, or -1 when absent.
    status_t GetStateBuffer(const char* name, PBuffer& buffer);
    // Kept in the parent's state as the name followed by "_shared". -1 without a parent
    // (and, when reading, when nothing is stored).
    status_t SetSharedState(const PMessage* message);
    status_t GetSharedState(PMessage& message) const;
    // Null until first needed; owned unless given to the root constructor.
    PMessage* State() const { return fState; }

    // Saves the children that are not transient, then this context's bound values; a
    // child puts its state into the nearest ancestor that keeps one, a root copies it
    // into the out message (when given and not its own state).
    virtual void SaveState(PMessage* out);
    // Called before the bound values are stored.
    virtual void WillSaveState() {}
    // The message callback's answer; false without one.
    virtual bool MessageReceived(PMessage* message);
    void SetMessageCallback(MessageCallback callback) { fMessageCallback = std::move(callback); }

    // Messages.
    // Runs an own looper named after the context (nothing when there is one already).
    void CreateLooper();
    PLooper* Looper() const { return fLooper.load(); }
    // With an own looper: a copy is posted, true. Without one: synchronous calls
    // MessageReceived and answer it; asynchronous ones create the looper, turn the
    // caller's message into 'Mssg' (with "sending_context", "original_what" and "wait",
    // waited on the looper thread when 1 to kMaxDeliveryWait microseconds) and answer false.
    bool DeliverMessage(PMessage* message, bool asynchronous, int32 wait);
    bool DeliverWhat(uint32 what, bool asynchronous, int32 wait);
    // The own looper's handler for '****'; userData is the context.
    static bool LooperDispatch(void* userData, PMessage* message);

    // Topics "%s:%s:%s" (context, object, event) or "%s:%s" without an object name.
    // Patterns are cut at kMaxPatternLength characters.
    void Subscribe(const char* pattern, SubscriptionCallback callback, void* cookie);
    void Unsubscribe(const char* pattern);
    bool SubscriptionAt(int32 index, PString& pattern) const;
    // Calls each matching subscriber's callback, or delivers it an 'Evnt' message, on
    // this thread. data stays the caller's.
    void Publish(const char* event, const char* objectName, void* object, int32 state,
        const PMessage* data, bool includeSelf);
    // The same publication later, on this context's own looper (created when missing).
    void PublishLater(const char* event, const char* objectName, void* object, int32 state,
        const PMessage* data, bool includeSelf);
    // The stored copy; valid until RemoveObjectName.
    const char* AddObjectName(const char* name);
    void RemoveObjectName(const char* name);
    bool ObjectNameAt(int32 index, PString& name) const;

private:
    struct Subscription {
        char pattern[kMaxPatternLength + 1];
        SubscriptionCallback callback; // may be null
        void* cookie;                  // not owned
    };

    void construct(bool ownLooper);
    PMessage& ensureState();
    Context* ancestorWithState() const;
    void storeStateInAncestor();
    void registerSelf();
    void unregisterSelf();
    bool tryAcquireReference();
    bool firstMatch(const char* topic, SubscriptionCallback& callback, void*& cookie,
        char (&matchedText)[kMaxTopicLength + 1]) const;
    void deliverEvent(Context* publisher, const char* matchedText, const char* objectName,
        void* object, int32 state, const PMessage* data, void* cookie);

    std::atomic<int32> fReferences{1};
    std::vector<std::unique_ptr<PString>> fObjectNames;
    std::vector<Subscription> fSubscriptions; // guarded by the registry lock
    Context* fParent = nullptr;                // not owned
    PMessage* fState = nullptr;
    int32 fOrder;
    bool fStateNotOwned = false;
    PString fName;
    std::atomic<PLooper*> fLooper{nullptr}; // owned; quit (and so deleted) on destruction
    std::vector<Context*> fChildren;        // not owned, except through the reference count
    bool fTransient = false;
    MessageCallback fMessageCallback;
    uint64 fRegistrationSerial = 0; // guarded by the registry lock
};
