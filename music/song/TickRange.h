// TickRange: a half-open span of song ticks [start, end), passed by value. The overlap rule
// the track and song renderers share lives here, so every caller treats a single-tick request
// (start equal to end) the same way.
#pragma once

#include "core/Types.h"

struct TickRange {
    TickRange() = default;
    TickRange(int32 from, int32 to) : start(from), end(to) {}
    virtual ~TickRange() = default;
    TickRange(const TickRange&) = default;
    TickRange& operator=(const TickRange&) = default;

    // This range as a point (start equal to end) overlaps another that holds the tick; any
    // other range overlaps another that shares a tick with it, or is a point inside it.
    bool Overlaps(TickRange other) const
    {
        if (start == end)
            return other.start <= start && start < other.end;
        // A point at this range's end lies outside it, as a tick there does.
        if (other.start == other.end)
            return start <= other.start && other.start < end;
        return (start <= other.start && other.start < end) || (start < other.end && other.end <= end)
            || (other.end > start && other.start < end);
    }

    int32 start = 0;
    int32 end = 0;
};
