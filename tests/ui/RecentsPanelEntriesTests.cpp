// The recents panel's entries: reading them from the caller's message, newest first and
// cut to the maximum count, the row label with its remark and the "Last opened" line in
// local time.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/PMessage.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/RecentEntriesMessage.h"
#include "ui/window/RecentsPanelEntries.h"

namespace {

std::vector<std::string> infos(const std::vector<std::unique_ptr<recent_item>>& items)
{
    std::vector<std::string> result;
    for (const auto& item : items)
        result.push_back(item->info.String());
    return result;
}

// Sets TZ for the test and back afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : fEnv("TZ", zone) { tzset(); }
    ~ScopedTimeZone() { tzset(); }

private:
    testing_support::ScopedEnv fEnv;
};

} // namespace

TEST(RecentsPanelEntriesTests, NewestFirstCutToTheMaximum)
{
    const PMessage message = RecentEntriesMessage({
        {"Drums", 300, "", "", "/music/drums"},
        {"Pads", 500, "", "", "/music/pads"},
        {"Bass", 100, "", "", "/music/bass"},
        {"Vox", 400, "", "", "/music/vox"},
        {"Keys", 200, "", "", "/music/keys"},
    });
    struct Case {
        int32 maxCount;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {3, {"Pads", "Vox", "Drums"}},
        {10, {"Pads", "Vox", "Drums", "Keys", "Bass"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxCount);
        const auto items = ReadRecentItems(message, c.maxCount);
        EXPECT_EQ(infos(items), c.shown);
    }
    const auto items = ReadRecentItems(message, 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items[0]->path.String(), "/music/pads");
    EXPECT_EQ(items[0]->date, 500);
}

TEST(RecentsPanelEntriesTests, DatesCompareUnsigned)
{
    // A date with the top bit set is a very large unsigned value: the newest.
    const PMessage message =
        RecentEntriesMessage({{"Old", 10, "", "", ""}, {"Far", int64(-5), "", "", ""}});
    EXPECT_EQ(infos(ReadRecentItems(message, 5)), (std::vector<std::string>{"Far", "Old"}));
}

TEST(RecentsPanelEntriesTests, MissingFieldsLeaveEmptyTextsAndDateZero)
{
    PMessage message('RcNt');
    message.AddString("info", "Session A");
    message.AddString("info", "Session B");
    message.AddInt64("date", 50);
    message.AddString("info3", "Tempo 120");
    const auto items = ReadRecentItems(message, 5);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[0]->info.String(), "Session A");
    EXPECT_EQ(items[0]->date, 50);
    EXPECT_STREQ(items[0]->info3.String(), "Tempo 120");
    EXPECT_STREQ(items[1]->info.String(), "Session B");
    EXPECT_EQ(items[1]->date, 0);
    EXPECT_TRUE(items[1]->path.IsEmpty());
    EXPECT_TRUE(items[1]->info2.IsEmpty());
    EXPECT_TRUE(items[1]->info3.IsEmpty());

    PMessage noInfo('RcNt');
    noInfo.AddString("path", "/music");
    EXPECT_TRUE(ReadRecentItems(noInfo, 5).empty());
}

TEST(RecentsPanelEntriesTests, LabelShowsTheRemarkInParentheses)
{
    recent_item item;
    item.info = "Drum kit";
    EXPECT_STREQ(RecentItemLabel(item).String(), "Drum kit");
    item.info2 = "edited";
    EXPECT_STREQ(RecentItemLabel(item).String(), "Drum kit  (edited)");
}

TEST(RecentsPanelEntriesTests, LastOpenedIsLocalTime)
{
    struct Case {
        const char* zone;
        int64 date;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"UTC0", 0, "Last opened 1970-01-01 00:00:00"},
        {"EST5", 0, "Last opened 1969-12-31 19:00:00"},
        {"CET-1", 1781730000, "Last opened 2026-06-17 22:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone zone(c.zone);
        recent_item item;
        item.date = c.date;
        EXPECT_STREQ(RecentItemDateLine(item).String(), c.line);
    }
}
