// Publisher: subscribers register an event mask and a callable object and are told of
// every event that shares a bit with their mask; bit 0x80000000 asks for the publisher's
// destruction.
#pragma once

#include <functional>

#include "core/TObjectList.h"

// No lock: subscribing, unsubscribing and notifying happen on the thread that owns the
// publisher. Callbacks may subscribe and unsubscribe while they are being notified.
class Publisher {
public:
    using Callback = std::function<void(Publisher* publisher, uint32 events, void* data, int32 value)>;

    static constexpr uint32 kDestroyedEvent = 0x80000000;
    static constexpr int32 kNoFilter = -1;

    Publisher();
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;
    // Tells the subscriptions that asked for kDestroyedEvent, in order.
    virtual ~Publisher();

    // A subscription with the same subscriber and mask gets the new callback.
    void Subscribe(const void* subscriber, uint32 mask, Callback callback);
    // The same, matching the filter too.
    void SubscribeFiltered(const void* subscriber, uint32 mask, int32 filter, Callback callback);
    // Every subscription of the subscriber; a null subscriber removes them all.
    void Unsubscribe(const void* subscriber);

    // Each subscription whose mask shares a bit with the events gets (mask AND events).
    void Notify(uint32 events, int32 value);
    void NotifyWithData(uint32 events, void* data, int32 value);
    // Only subscriptions without a filter or with this filter value.
    void NotifyFiltered(uint32 events, int32 filter, void* data, int32 value);

    int32 CountSubscriptions() const;

private:
    struct Subscription;

    void subscribe(const void* subscriber, uint32 mask, int32 filter, bool matchFilter,
        Callback callback);
    void notify(uint32 events, bool filtered, int32 filter, void* data, int32 value);
    void removeCancelled();

    TObjectList<Subscription*> fSubscriptions;
    // Above 0 while callbacks run: removals then only cancel, and are swept afterwards.
    int32 fNotifyDepth = 0;
};
