// Local date and time texts in two time zones.
#include "core/DateFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for one test and puts the old value back.
class TimeZone {
public:
    // TZ belongs to the whole process, and tzset makes the C library take up the new value. The
    // old text is copied before setenv, which may invalidate the pointer from getenv.
    explicit TimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        fHadOld = old != nullptr;
        if (fHadOld)
            fOld = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone()
    {
        // A TZ that was not set has to be removed again, because an empty value is not the same as
        // none.
        if (fHadOld)
            setenv("TZ", fOld.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool fHadOld;
    std::string fOld;
};

TEST(DateFormat, FormatsInTheLocalZone)
{
    struct Case {
        const char* zone;
        int64 seconds;
        const char* date;
        const char* clock;
    };
    // In a TZ text a negative offset lies east of UTC. For IST-5:30, 21:25:09 plus 5:30 is
    // 26:55:09, which is 02:55:09 on the next day. CET is one hour ahead in December and two in
    // June.
    const Case cases[] = {
        {"UTC", 0, "1970-01-01", "00:00:00"},
        {"UTC", 1797369909, "2026-12-15", "21:25:09"},
        {"IST-5:30", 1797369909, "2026-12-16", "02:55:09"},         // past midnight east of UTC
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1782000000, "2026-06-21", "02:00:00"}, // summer time
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1797369909, "2026-12-15", "22:25:09"},
    };
    for (const auto& c : cases) {
        TimeZone zone(c.zone);
        EXPECT_STREQ(FormatDate(c.seconds).String(), c.date) << c.zone;
        EXPECT_STREQ(FormatClock(c.seconds).String(), c.clock) << c.zone;
        EXPECT_EQ(std::string(FormatDateTime(c.seconds).String()), std::string(c.date) + " " + c.clock) << c.zone;
    }
}

TEST(DateFormat, CurrentTimeHasTheStampShape)
{
    for (const char* zoneName : {"UTC", "IST-5:30"}) {
        TimeZone zone(zoneName);
        // The time itself is unknown, so only the shape is tested: 10 characters of date, a space
        // and 8 of clock make 19.
        const PString stamp = FormatCurrentTime();
        EXPECT_EQ(stamp.Length(), 19);
        EXPECT_STREQ(stamp.FindPattern(PString("####-##-## ##:##:##")).String(), stamp.String());
        EXPECT_STREQ(FormatCurrentDate().FindPattern(PString("####-##-##")).String(), FormatCurrentDate().String());
        EXPECT_EQ(FormatCurrentClock().Length(), 8);
    }
}

} // namespace
