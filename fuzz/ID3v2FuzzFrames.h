// Fuzz helper: whether two ID3v2 tags hold the same frames (ids, flags, data) in order.
#pragma once

#include <cstring>

#include "extract/ID3v2Tag.h"

inline bool SameID3v2Frames(const ID3v2Tag& a, const ID3v2Tag& b)
{
    if (a.frames.Count() != b.frames.Count())
        return false;
    auto other = b.frames.begin();
    for (const ID3v2Frame& frame : a.frames) {
        if (std::memcmp(frame.id, other->id, 4) != 0 || std::memcmp(frame.flags, other->flags, 2) != 0
            || frame.data != other->data)
            return false;
        ++other;
    }
    return true;
}
