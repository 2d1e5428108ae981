// Publisher: subscriptions and notification by event mask.
#include "core/Publisher.h"

// Keeps a list of callbacks and runs those whose mask shares a bit with the events sent. The
// public calls are thin fronts for subscribe() and notify(), which differ in whether the filter
// counts. fNotifyDepth ties them together: while it is above 0, entries are only marked cancelled,
// so list positions and running callbacks stay valid, and the outermost notify() sweeps the marked
// ones out at its end.
struct Publisher::Subscription {
    const void* subscriber; // only compared, never used
    uint32 mask;
    int32 filter;
    Callback callback;
    bool cancelled = false;
};

Publisher::Publisher() = default;

Publisher::~Publisher()
{
    // Raised and never lowered, so a callback that unsubscribes during destruction only marks its
    // entry and the loop's index stays right. Filters play no part here. The derived parts of the
    // object are already destroyed when these callbacks run.
    ++fNotifyDepth;
    for (int32 i = 0; i < fSubscriptions.Count(); ++i) {
        Subscription* subscription = fSubscriptions.ItemAt(i);
        if (!subscription->cancelled && (subscription->mask & kDestroyedEvent) && subscription->callback)
            subscription->callback(this, kDestroyedEvent, nullptr, 0);
    }
}

void Publisher::subscribe(const void* subscriber, uint32 mask, int32 filter, bool matchFilter,
    Callback callback)
{
    for (Subscription* subscription : fSubscriptions) {
        if (!subscription->cancelled && subscription->subscriber == subscriber
            && subscription->mask == mask && (!matchFilter || subscription->filter == filter)) {
            // A callback that is running may be the one replaced: keep it alive until the
            // notification ends.
            if (fNotifyDepth > 0) {
                // The old entry is retired and a new one is added below, instead of overwriting a
                // callable that may be executing.
                subscription->cancelled = true;
                break;
            }
            subscription->callback = std::move(callback);
            return;
        }
    }
    fSubscriptions.Add(new Subscription{subscriber, mask, filter, std::move(callback)});
}

void Publisher::Subscribe(const void* subscriber, uint32 mask, Callback callback)
{
    subscribe(subscriber, mask, kNoFilter, false, std::move(callback));
}

void Publisher::SubscribeFiltered(const void* subscriber, uint32 mask, int32 filter,
    Callback callback)
{
    subscribe(subscriber, mask, filter, true, std::move(callback));
}

void Publisher::Unsubscribe(const void* subscriber)
{
    // Backwards, so that removing an entry does not shift those still to be visited.
    for (int32 i = fSubscriptions.Count() - 1; i >= 0; --i) {
        Subscription* subscription = fSubscriptions.ItemAt(i);
        if (subscriber && subscription->subscriber != subscriber)
            continue;
        if (fNotifyDepth > 0)
            subscription->cancelled = true;
        else
            fSubscriptions.RemoveItemAt(i);
    }
}

void Publisher::notify(uint32 events, bool filtered, int32 filter, void* data, int32 value)
{
    ++fNotifyDepth;
    // By index: callbacks may add subscriptions, which then hear only later events.
    const int32 count = fSubscriptions.Count();
    for (int32 i = 0; i < count; ++i) {
        Subscription* subscription = fSubscriptions.ItemAt(i);
        // The callback is told only the bits it asked for: a mask of 0x6 and events 0x3 give 0x2.
        const uint32 shared = subscription->mask & events;
        if (subscription->cancelled || shared == 0 || !subscription->callback)
            continue;
        // An unfiltered notification skips this test and so reaches filtered subscriptions too.
        if (filtered && subscription->filter != kNoFilter && subscription->filter != filter)
            continue;
        subscription->callback(this, shared, data, value);
    }
    // A callback may notify again; the inner call must not sweep, because the outer loop still
    // relies on its indexes and count.
    if (--fNotifyDepth == 0)
        removeCancelled();
}

void Publisher::removeCancelled()
{
    for (int32 i = fSubscriptions.Count() - 1; i >= 0; --i)
        if (fSubscriptions.ItemAt(i)->cancelled)
            fSubscriptions.RemoveItemAt(i);
}

void Publisher::Notify(uint32 events, int32 value)
{
    notify(events, false, 0, nullptr, value);
}

void Publisher::NotifyWithData(uint32 events, void* data, int32 value)
{
    notify(events, false, 0, data, value);
}

void Publisher::NotifyFiltered(uint32 events, int32 filter, void* data, int32 value)
{
    notify(events, true, filter, data, value);
}

int32 Publisher::CountSubscriptions() const
{
    int32 count = 0;
    // Cancelled entries can still be in the list until the sweep, so they are left out of the
    // count.
    for (const Subscription* subscription : fSubscriptions)
        if (!subscription->cancelled)
            ++count;
    return count;
}
