// Taking a reference to a shared object that others may be giving back at the same time.
#pragma once

#include <atomic>

#include "core/Types.h"

// Adds a reference only while the count is above 0: at 0 the object's last holder is
// destroying it, and it must not come back to life.
inline bool AddReferenceIfHeld(std::atomic<int32>& count)
{
    int32 seen = count.load();
    while (seen > 0) {
        if (count.compare_exchange_weak(seen, seen + 1))
            return true;
    }
    return false;
}
