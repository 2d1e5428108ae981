// A duration in seconds as the text of one unit of the duration editor and the duration
// columns, and the text read back. The unit codes are those a column keeps in the upper
// four bits of its visualization byte.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

enum : int32 {
    kDurationSeconds = 1, // code 0 reads and writes as 1
    kDurationMilliseconds = 2,
    kDurationMicroseconds = 3,
    kDurationNanoseconds = 4,
    kDurationClockMilliseconds = 5, // "hh:mm:ss.ttt"
    kDurationClockHundredths = 6,   // "hh:mm:ss.hh"
    kDurationTimecode24 = 8,
    kDurationTimecode25 = 9,
    kDurationTimecode30DropFrame = 10,
    kDurationTimecode30 = 11,
};

// The text of a duration in a unit; with the unit name the plain units append " sec",
// " msec", " usec" or " nsec". An unknown unit gives an empty text. A NaN duration reads
// as 0 and one past the 64-bit millisecond range is clamped to it.
PString FormatDurationValue(double seconds, int32 unit, bool withUnitName);
// Seconds from a text of a unit (any text: what is not a number counts as 0). Drop-frame
// timecodes read back to within a frame of what FormatDurationValue showed; a leading '-'
// makes clock and timecode texts negative, as they are written.
double ParseDurationValue(const char* text, int32 unit);
