// Packing, comparing and printing PackedTime stamps.
#include "files/PackedTime.h"

#include <ctime>

namespace {

// Packs calendar times into one 32-bit word and counts the days and minutes between such words or
// between plain second counts. PackedTimeFromSeconds and PackedTimeNow both go through
// PackedTimeFromFields, whose clamping keeps each field within its bits. A stamp from elsewhere
// may hold any bits, kNoPackedTime included.
int32 clampTo(int32 value, int32 low, int32 high)
{
    return value < low ? low : (value > high ? high : value);
}

bool isLeapYear(int32 year)
{
    // Every fourth year is exact within the packed range 1970-2033.
    return year % 4 == 0;
}

int32 dayNumber(PackedTime t)
{
    static const int32 kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int32 year = PackedTimeYear(t);
    // The four month bits can hold 0 and 13 to 15, which would index outside the table.
    int32 month = clampTo(PackedTimeMonth(t), 1, 12);
    // 1973-03-01 gives 3 * 365 + 1 for the leap day of 1972, then 59 and 1: 1156. The count starts
    // at 1 for 1970-01-01.
    int32 days = (year - 1970) * 365 + (year - 1969) / 4; // leap days of the years before
    days += kDaysBeforeMonth[month - 1];
    if (month > 2 && isLeapYear(year))
        ++days;
    return days + PackedTimeDay(t);
}

} // namespace

PackedTime PackedTimeFromFields(int32 year, int32 month, int32 day, int32 hour, int32 minute, int32 second)
{
    // The range is the 64 years that six bits hold. An earlier year becomes 1970 while the other
    // fields stay.
    uint32 y = uint32(clampTo(year, 1970, 2033) - 1970);
    uint32 mo = uint32(clampTo(month, 1, 12));
    uint32 d = uint32(clampTo(day, 1, 31));
    uint32 h = uint32(clampTo(hour, 0, 23));
    uint32 mi = uint32(clampTo(minute, 0, 59));
    uint32 s = uint32(clampTo(second, 0, 59));
    return (y << 26) | (mo << 22) | (d << 17) | (h << 12) | (mi << 6) | s;
}

PackedTime PackedTimeFromSeconds(int64 secondsSince1970)
{
    time_t seconds = time_t(secondsSince1970);
    struct tm fields;
    if (gmtime_r(&seconds, &fields) == nullptr)
        return kNoPackedTime;
    return PackedTimeFromFields(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
        fields.tm_min, fields.tm_sec);
}

PackedTime PackedTimeNow()
{
    time_t now = time(nullptr);
    struct tm fields;
    localtime_r(&now, &fields);
    return PackedTimeFromFields(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
        fields.tm_min, fields.tm_sec);
}

int32 PackedTimeDaysBetween(PackedTime a, PackedTime b)
{
    return dayNumber(a) - dayNumber(b);
}

int32 PackedTimeMinutesBetween(PackedTime a, PackedTime b)
{
    // Shifting out the 17 time bits leaves year, month and day to compare.
    if ((a >> 17) != (b >> 17))
        return -1;
    int32 seconds = ((PackedTimeHour(a) - PackedTimeHour(b)) * 60 + (PackedTimeMinute(a) - PackedTimeMinute(b))) * 60
        + (PackedTimeSecond(a) - PackedTimeSecond(b));
    return seconds / 60;
}

PString PackedTimeToText(PackedTime stamp)
{
    return PString::Format("%04u-%02u-%02u %02u:%02u:%02u", unsigned(PackedTimeYear(stamp)),
        unsigned(PackedTimeMonth(stamp)), unsigned(PackedTimeDay(stamp)), unsigned(PackedTimeHour(stamp)),
        unsigned(PackedTimeMinute(stamp)), unsigned(PackedTimeSecond(stamp)));
}

int64 LocalNowAsUtcSeconds()
{
    time_t now = time(nullptr);
    struct tm fields;
    localtime_r(&now, &fields);
    // At two hours east of UTC this adds 7200.
    return int64(now) + fields.tm_gmtoff;
}

void AgeSince(int64 nowSeconds, int64 stampSeconds, int16& days, uint16& minutes)
{
    int64 elapsed = nowSeconds - stampSeconds;
    int64 wholeDays = elapsed / 86400;
    days = int16(wholeDays < -32768 ? -32768 : (wholeDays > 32767 ? 32767 : wholeDays));
    // Division drops the fraction towards zero, so a stamp one hour ahead gives 0 days; the sign
    // test is what marks it with 0xFFFF. An age of 90000 seconds gives 1 day and 0xFFFF, one of
    // 3600 gives 0 days and 60 minutes.
    minutes = elapsed >= 0 && wholeDays < 1 ? uint16(elapsed / 60) : uint16(0xFFFF);
}
