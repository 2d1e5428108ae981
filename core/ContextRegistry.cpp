// The context registry: one process-wide list and its lock.
#include "core/ContextRegistry.h"

#include <algorithm>

size_t ContextRegistry::FirstAfter(uint64 serial) const
{
    const auto found = std::upper_bound(contexts.begin(), contexts.end(), serial,
        [](uint64 value, const Entry& entry) { return value < entry.serial; });
    return size_t(found - contexts.begin());
}

ContextRegistry& TheContextRegistry()
{
    static ContextRegistry* registry = new ContextRegistry;
    return *registry;
}
