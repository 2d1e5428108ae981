// SynthEventQueue: the synthesiser's time-stamped channel events, ordered by time on its own
// sample clock, at most 1,024 of them.
#pragma once

#include <array>
#include <mutex>

#include "core/Types.h"

struct SynthEvent {
    // 64-bit: a 32-bit sample clock wraps after a day at 48 kHz and reorders events.
    int64 time;
    uint8 status;
    uint8 channel;
    uint8 data1;
    uint8 data2;
};

// Thread-safe: every operation takes fMutex (the render thread takes due events while the
// song player and the interface queue new ones).
class SynthEventQueue {
public:
    static constexpr int32 kCapacity = 1024;

    // After the events of the same time. A full queue refuses the newest event and counts it;
    // nothing queued is overwritten.
    bool Insert(const SynthEvent& event);
    // Moves the events due at the clock (time <= clock), in order, into out; their number.
    int32 TakeDue(int64 clock, SynthEvent* out, int32 capacity);
    // The time of the earliest event; the largest time when none is queued.
    int64 FirstTime() const;
    // Drops the events later than the time.
    void DropAfter(int64 time);
    void Clear();
    int32 Count() const;
    int64 Refused() const;

private:
    mutable std::mutex fMutex;
    std::array<SynthEvent, kCapacity> fEvents;
    int32 fCount = 0;
    int64 fRefused = 0;
};
