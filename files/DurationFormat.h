// Durations as "hh:mm:ss.ttt" and as SMPTE timecode, for tag values and information cells.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

// "01:02:03.456" with milliseconds, "01:02:03.45" (hundredths) without. Hours take as many
// digits as they need; a negative time is the text of its magnitude after a minus sign.
PString FormatDuration(int64 milliseconds, bool withMilliseconds);
// "hh:mm:ss:ff" at 24, 25 or 30 frames per second; rate 29 is 29.97 drop-frame (real
// frames counted, then numbered by the SMPTE rule). An empty text for a rate below 1.
PString FormatTimecode(int64 milliseconds, int32 rate);
