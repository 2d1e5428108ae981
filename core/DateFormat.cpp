// Local date and time texts through the C library's time conversion and formatting.
#include "core/DateFormat.h"

#include <ctime>

PString FormatLocalTime(int64 secondsSince1970, const char* format)
{
    const time_t seconds = time_t(secondsSince1970);
    struct tm local;
    if (localtime_r(&seconds, &local) == nullptr)
        return PString();
    char buffer[80];
    const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return PString(buffer, int32(length));
}

namespace {

int64 now()
{
    return int64(std::time(nullptr));
}

} // namespace

// "%H:%M:%S" is what "%X" gives in the C locale, whatever locale the program runs in.
PString FormatDate(int64 secondsSince1970)
{
    return FormatLocalTime(secondsSince1970, "%Y-%m-%d");
}

PString FormatClock(int64 secondsSince1970)
{
    return FormatLocalTime(secondsSince1970, "%H:%M:%S");
}

PString FormatDateTime(int64 secondsSince1970)
{
    return FormatLocalTime(secondsSince1970, "%Y-%m-%d %H:%M:%S");
}

PString FormatCurrentDate()
{
    return FormatDate(now());
}

PString FormatCurrentClock()
{
    return FormatClock(now());
}

PString FormatCurrentTime()
{
    return FormatDateTime(now());
}
