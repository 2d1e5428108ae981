// The process-wide registry of live contexts, in registration order, that publishing
// walks. Used by the context code only.
#pragma once

#include <vector>

#include "core/PMutex.h"
#include "core/Types.h"

class Context;

// lock (recursive, never bound to a thread) guards contexts, nextSerial and every
// context's subscriptions. Serials grow with each registration, so the list is sorted
// by them and a walk that lets go of the lock can find where it stopped.
struct ContextRegistry {
    struct Entry {
        Context* context; // not owned
        uint64 serial;
    };

    PMutex lock;
    std::vector<Entry> contexts;
    uint64 nextSerial = 1;

    // Under the lock: the index of the first context registered after serial.
    size_t FirstAfter(uint64 serial) const;
};

// Lives for the whole process (never destroyed), so contexts that outlive static
// destruction can still unregister.
ContextRegistry& TheContextRegistry();
