// The local date and time as text, for time stamps in logs and file names.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

// "2026-12-16", "21:05:09" and "2026-12-16 21:05:09" for a time in seconds since 1970 UTC,
// in the local time zone.
PString FormatDate(int64 secondsSince1970);
PString FormatClock(int64 secondsSince1970);
PString FormatDateTime(int64 secondsSince1970);
// Any strftime format in the local time zone; empty when the time cannot be converted.
PString FormatLocalTime(int64 secondsSince1970, const char* format);

// The same for the current time.
PString FormatCurrentDate();
PString FormatCurrentClock();
PString FormatCurrentTime();
