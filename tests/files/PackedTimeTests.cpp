// PackedTime packing, day and minute differences, text, and ages against local now.
#include "files/PackedTime.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/support/TempFolder.h"

namespace {

// Packs calendar fields into single PackedTime values and checks their text, their bits and the
// differences between them. Two tables drive parameterised tests, and each row's name becomes part
// of the test name, so it may hold only letters, digits and underscores. The tests that read the
// clock set TZ first and call tzset, because the C library keeps the zone it last read.
struct PackCase {
    const char* name;
    int32 year, month, day, hour, minute, second;
    const char* text;
};

class PackTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackTest, ClampsAndPacks)
{
    const PackCase& c = GetParam();
    PackedTime t = PackedTimeFromFields(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_STREQ(PackedTimeToText(t).String(), c.text);
}

// Each field is clamped on its own and nothing carries over: month 13, day 32 and hour 24 become
// 12, 31 and 23, without moving into the next year.
INSTANTIATE_TEST_SUITE_P(Cases, PackTest,
    testing::Values(PackCase{"plain", 2024, 3, 1, 10, 5, 30, "2024-03-01 10:05:30"},
        PackCase{"year_above_range", 2040, 12, 31, 0, 0, 0, "2033-12-31 00:00:00"},
        PackCase{"year_below_range", 1960, 1, 1, 0, 0, 0, "1970-01-01 00:00:00"},
        PackCase{"month_and_day_zero", 2000, 0, 0, 0, 0, 0, "2000-01-01 00:00:00"},
        PackCase{"fields_above", 2000, 13, 32, 24, 60, 60, "2000-12-31 23:59:59"},
        PackCase{"negative_time", 2000, 5, 5, -1, -5, -9, "2000-05-05 00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedTime, BitLayout)
{
    PackedTime t = PackedTimeFromFields(1971, 2, 3, 4, 5, 6);
    // The year is stored from 1970, so 1971 is 1. Seconds and minutes take 6 bits each, hours and
    // days 5, the month 4, which leaves 6 bits for the year: at most 63, hence the upper limit of
    // 2033.
    EXPECT_EQ(t, (1u << 26) | (2u << 22) | (3u << 17) | (4u << 12) | (5u << 6) | 6u);
    EXPECT_EQ(PackedTimeFromSeconds(0), PackedTimeFromFields(1970, 1, 1, 0, 0, 0));
    // The seconds are split as UTC, with no zone applied.
    EXPECT_EQ(PackedTimeFromSeconds(1709287530), PackedTimeFromFields(2024, 3, 1, 10, 5, 30));
}

struct DaysCase {
    const char* name;
    PackedTime a, b;
    int32 days;
};

class DaysBetweenTest : public testing::TestWithParam<DaysCase> {};

TEST_P(DaysBetweenTest, CountsCalendarDays)
{
    const DaysCase& c = GetParam();
    EXPECT_EQ(PackedTimeDaysBetween(c.a, c.b), c.days);
    // The result is a minus b, so swapping the two only changes the sign.
    EXPECT_EQ(PackedTimeDaysBetween(c.b, c.a), -c.days);
}

// Only dates count: one minute across midnight is 1 day, while 23 hours within a day are 0. The
// whole range is 63 * 365 days plus 16 leap days, 23011.
INSTANTIATE_TEST_SUITE_P(Cases, DaysBetweenTest,
    testing::Values(DaysCase{"month_end", PackedTimeFromFields(2023, 2, 1, 0, 0, 0), PackedTimeFromFields(2023, 1, 31, 23, 59, 0), 1},
        DaysCase{"leap_february", PackedTimeFromFields(2024, 3, 1, 0, 0, 0), PackedTimeFromFields(2024, 2, 28, 0, 0, 0), 2},
        DaysCase{"plain_february", PackedTimeFromFields(2023, 3, 1, 0, 0, 0), PackedTimeFromFields(2023, 2, 28, 0, 0, 0), 1},
        DaysCase{"new_year", PackedTimeFromFields(2025, 1, 1, 0, 0, 0), PackedTimeFromFields(2024, 12, 31, 12, 0, 0), 1},
        DaysCase{"same_day", PackedTimeFromFields(2025, 6, 1, 23, 0, 0), PackedTimeFromFields(2025, 6, 1, 0, 0, 0), 0},
        DaysCase{"whole_range", PackedTimeFromFields(2033, 1, 1, 0, 0, 0), PackedTimeFromFields(1970, 1, 1, 0, 0, 0), 23011}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedTime, MinutesBetween)
{
    // Partial minutes are cut towards zero: 4 minutes 45 seconds give 4, and -4 the other way
    // round. The pair two minutes apart across midnight gives -1, not 2.
    const struct {
        PackedTime a, b;
        int32 minutes;
    } cases[] = {
        {PackedTimeFromFields(2024, 5, 5, 10, 5, 30), PackedTimeFromFields(2024, 5, 5, 10, 0, 45), 4},
        {PackedTimeFromFields(2024, 5, 5, 10, 0, 45), PackedTimeFromFields(2024, 5, 5, 10, 5, 30), -4},
        {PackedTimeFromFields(2024, 5, 6, 0, 1, 0), PackedTimeFromFields(2024, 5, 5, 23, 59, 0), -1},
        {PackedTimeFromFields(2024, 5, 5, 12, 0, 0), PackedTimeFromFields(2024, 5, 5, 12, 0, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackedTimeMinutesBetween(c.a, c.b), c.minutes);
}

TEST(PackedTime, AgesCompareLocalNowWithUtcStamps)
{
    testing_support::ScopedEnv zone("TZ", "XXX-3"); // three hours east of UTC
    tzset();
    const int64 utcNow = int64(time(nullptr));
    const int64 localNow = LocalNowAsUtcSeconds();
    // The local clock reading is counted as if it were UTC, so it runs 10800 seconds ahead; the
    // tolerance covers a tick between the two calls.
    EXPECT_NEAR(double(localNow - utcNow), 3 * 3600.0, 2.0);

    int16 days;
    uint16 minutes;
    // 605 seconds are 10 whole minutes.
    AgeSince(localNow, localNow - 10 * 60 - 5, days, minutes);
    EXPECT_EQ(days, 0);
    EXPECT_EQ(minutes, 10);
    AgeSince(localNow, localNow - 3 * 86400 - 100, days, minutes);
    EXPECT_EQ(days, 3);
    // 0xFFFF is no count of minutes: it appears for an age of three days and, below, for a stamp
    // that lies in the future.
    EXPECT_EQ(minutes, 0xFFFF);
    AgeSince(localNow, localNow + 600, days, minutes);
    EXPECT_EQ(days, 0);
    EXPECT_EQ(minutes, 0xFFFF);
    unsetenv("TZ");
    tzset();
}

TEST(PackedTime, NowIsLocal)
{
    testing_support::ScopedEnv zone("TZ", "XXX+5");
    tzset();
    // Expected fields come from shifting UTC by hand, since XXX+5 is five hours west, and not from
    // the zone conversion under test.
    time_t now = time(nullptr) - 5 * 3600;
    struct tm fields;
    gmtime_r(&now, &fields);
    PackedTime packed = PackedTimeNow();
    EXPECT_EQ(PackedTimeHour(packed), fields.tm_hour);
    EXPECT_EQ(PackedTimeDay(packed), fields.tm_mday);
    unsetenv("TZ");
    tzset();
}

} // namespace
