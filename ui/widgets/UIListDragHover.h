// ListDragHover: the timer of a list's drag hover. A drag that rests on one row for the
// hover delay toggles that row's expansion once; moving to another row starts the wait
// again, and leaving the list, dropping or detaching it ends it.
#pragma once

#include <atomic>
#include <memory>

#include "core/PTimer.h"

class UIList;
class UIListItem;
class UIWindowBase;

// Guarded by the list's window lock: the list changes it from its mouse handlers, and the
// timer's callback, on the thread of the window's timer service, takes the lock before it
// reads the link. The link outlives the record so that a callback already on its way finds
// the list gone instead of touching it.
class ListDragHover {
public:
    ListDragHover() = default;
    ListDragHover(const ListDragHover&) = delete;
    ListDragHover& operator=(const ListDragHover&) = delete;
    // A pending callback then does nothing; the timer is not touched, as the window's
    // timer service may already be gone.
    ~ListDragHover();

    void Enable(int64 delay)
    {
        fEnabled = true;
        fDelay = delay;
    }
    bool Enabled() const { return fEnabled; }
    int64 Delay() const { return fDelay; }
    UIListItem* Row() const { return fRow; }
    // The drag now hovers over row (null: over none): the old wait ends and, for a row, a
    // new one starts on the window's timer service.
    void Follow(UIList* list, UIWindowBase* window, UIListItem* row);
    // Ends the wait and forgets the row.
    void Stop();
    // Whether a callback of this generation is still the current one.
    bool IsCurrent(uint64 generation) const { return generation == fGeneration && fRow != nullptr; }

private:
    struct Link {
        std::atomic<UIList*> list{nullptr}; // not owned
    };

    std::shared_ptr<Link> fLink = std::make_shared<Link>();
    bool fEnabled = false;
    int64 fDelay = 1000000;
    UIListItem* fRow = nullptr; // not owned
    PTimer* fTimer = nullptr;   // the window's
    PTimerHandle fHandle;
    uint64 fGeneration = 0;
};
