// The 16-bit type word of a file's tag: value type, display subtype and state bits.
// Tag names beginning with '_' are the program's own and are never shown as user tags.
#pragma once

#include "core/Types.h"

enum : uint16 {
    kTagValueTypeMask = 0x000F,
    kTagNone = 0,    // an empty tag made for a column
    kTagText = 1,
    kTagInteger = 2,
    kTagDouble = 3,
    kTagBlob = 4,    // a 32-bit length followed by that many bytes

    kTagSubtypeMask = 0x03F0,
    kTagSubtypeCount = 0x010,
    kTagSubtypeByteSize = 0x020,
    kTagSubtypeDate = 0x030,       // a PackedTime in the integer
    kTagSubtypeDuration = 0x040,   // seconds
    kTagSubtypePath = 0x050,
    kTagSubtypeResolution = 0x080, // width in the upper 32 bits, height in the lower
    kTagSubtypeDistance = 0x090,   // metres
    kTagSubtypeFrequency = 0x0C0,  // Hz
    kTagSubtypeBitrate = 0x0D0,    // bits per second
    kTagSubtypeRating = 0x320,     // 0 to 5
    kTagSubtypeOnOff = 0x330,

    kTagStale = 0x0400,      // left from an earlier extraction, or its file cache is gone
    kTagExtracted = 0x0800,
    kTagOwnsValue = 0x1000,
    kTagOwnsName = 0x2000,
    kTagHidden = 0x4000,     // counted neither as extracted nor as a user tag
    kTagReadOnly = 0x8000,
    kTagOwnershipMask = kTagOwnsValue | kTagOwnsName,
};
