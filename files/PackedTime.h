// PackedTime: a 32-bit calendar stamp (seconds bits 0-5, minutes 6-11, hours 12-16,
// day 17-21, month 22-25, year - 1970 in 26-31) for file dates and date tags.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

using PackedTime = uint32;

// Shown as no date wherever a date is displayed.
constexpr PackedTime kNoPackedTime = 0xFFFFFFFF;

// Packs with every field clamped: years to 1970-2033, month and day to at least 1,
// month to 12, day to 31, hours to 0-23, minutes and seconds to 0-59.
PackedTime PackedTimeFromFields(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second);
// The calendar fields of a time in seconds since 1970 as UTC, packed.
PackedTime PackedTimeFromSeconds(int64 secondsSince1970);
// The local clock now, packed.
PackedTime PackedTimeNow();

inline int32 PackedTimeYear(PackedTime t) { return int32(t >> 26) + 1970; }
inline int32 PackedTimeMonth(PackedTime t) { return int32((t >> 22) & 0xF); }
inline int32 PackedTimeDay(PackedTime t) { return int32((t >> 17) & 0x1F); }
inline int32 PackedTimeHour(PackedTime t) { return int32((t >> 12) & 0x1F); }
inline int32 PackedTimeMinute(PackedTime t) { return int32((t >> 6) & 0x3F); }
inline int32 PackedTimeSecond(PackedTime t) { return int32(t & 0x3F); }

// Calendar days from b's date to a's date (negative when a is earlier).
int32 PackedTimeDaysBetween(PackedTime a, PackedTime b);
// Whole minutes from b to a when both fall on the same day, else -1.
int32 PackedTimeMinutesBetween(PackedTime a, PackedTime b);
// "YYYY-MM-DD hh:mm:ss".
PString PackedTimeToText(PackedTime stamp);

// The local wall-clock time read as if it were UTC, in seconds since 1970: what file
// dates (kept in UTC) are compared with for their day and minute counts.
int64 LocalNowAsUtcSeconds();
// Whole days and, under one day, minutes from a stamp (seconds since 1970) to now;
// minutes are 0xFFFF from one day on and for stamps in the future.
void AgeSince(int64 nowSeconds, int64 stampSeconds, int16& days, uint16& minutes);
