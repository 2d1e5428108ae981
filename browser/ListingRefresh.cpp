// The refresh hook of the cells.
#include "browser/ListingRefresh.h"

#include <atomic>

#include "ui/UIElement.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Holds one process-wide function pointer through which cells ask for a new listing, so they need
// no knowledge of the editor.
std::atomic<ScheduleRefreshFunction> sScheduleRefresh{nullptr};

} // namespace

void SetScheduleRefreshHook(ScheduleRefreshFunction function)
{
    sScheduleRefresh.store(function);
}

void ScheduleListingRefresh(UIElement* element, int64 delayMicroseconds)
{
    // Loaded once, so the pointer tested is the one called even if the hook changes meanwhile.
    const ScheduleRefreshFunction function = sScheduleRefresh.load();
    UIWindowBase* window = element != nullptr ? element->Window() : nullptr;
    if (function == nullptr || window == nullptr || window->RootElement() == nullptr)
        return;
    function(window->RootElement()->UserData(), delayMicroseconds);
}
