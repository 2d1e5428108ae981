// The presses and releases being delivered, and the deletion of removed elements. A window
// calls an element's press and release handlers on its mouse thread without the window lock
// (a handler may wait for a thread that needs that lock), so a tree change on another thread
// can remove the element while its handler runs: the removed element then goes to the
// delivery, which deletes it once its handler has returned.
#include <atomic>
#include <mutex>
#include <vector>

#include "core/PThread.h"
#include "ui/UIElement.h"

namespace {

struct Delivery {
    const UIElement* element; // not owned; compared, never reached through
    uint32 thread;
    std::vector<UIElement*> handedOver; // owned: removed while the handler ran
};

// Guards the deliveries. Taken inside a window lock, never around one; nothing runs
// element code while holding it.
std::mutex& deliveriesLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<Delivery>& deliveries()
{
    static std::vector<Delivery> list;
    return list;
}

// How many deliveries run, so that a deletion while none runs takes no lock. Each end
// stores with release and each deletion loads with acquire: a deletion comes after all
// that the handlers of ended deliveries did.
std::atomic<int32> gRunning{0};

bool holds(UIElement* tree, const UIElement* element)
{
    return tree->FindIf([element](UIElement* candidate) { return candidate == element; })
        != nullptr;
}

} // namespace

void UIElement::PinForDelivery(const UIElement* element)
{
    const std::lock_guard<std::mutex> locker(deliveriesLock());
    deliveries().push_back(Delivery{element, CurrentThreadId(), {}});
    gRunning.fetch_add(1, std::memory_order_acq_rel);
}

void UIElement::UnpinDelivery(const UIElement* element)
{
    std::vector<UIElement*> handedOver;
    {
        const std::lock_guard<std::mutex> locker(deliveriesLock());
        std::vector<Delivery>& list = deliveries();
        const uint32 thread = CurrentThreadId();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->element == element && it->thread == thread) {
                handedOver = std::move(it->handedOver);
                list.erase(std::next(it).base());
                gRunning.fetch_sub(1, std::memory_order_acq_rel);
                break;
            }
        }
    }
    for (UIElement* removed : handedOver)
        DeleteRemoved(removed);
}

// The deleting thread owns the removed tree, so it is walked downwards; the delivered
// element itself is never reached through. A delivery on the deleting thread is its own
// handler at work, which deletes what it removes at once, as it always did.
void UIElement::DeleteRemoved(UIElement* element)
{
    if (element == nullptr)
        return;
    if (gRunning.load(std::memory_order_acquire) > 0) {
        const std::lock_guard<std::mutex> locker(deliveriesLock());
        const uint32 thread = CurrentThreadId();
        for (Delivery& delivery : deliveries()) {
            if (delivery.thread == thread || !holds(element, delivery.element))
                continue;
            element->fParent = nullptr;
            element->FindIf([](UIElement* inside) {
                inside->setWindow(nullptr);
                return false;
            });
            delivery.handedOver.push_back(element);
            return;
        }
    }
    delete element;
}
