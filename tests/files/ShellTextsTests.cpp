// The shell's recycle-bin texts and the change-event names.
#include "files/ChangeWatcher.h"
#include "files/RecycleBin.h"

#include <gtest/gtest.h>

namespace {

// Pins down the parsing of size and date texts, the removal of characters from a string and the
// naming of change events. Each test is a table or a few direct calls without shared state. The
// tables include null, empty and unknown input, whose results are fixed as well.
TEST(ShellTexts, SizeText)
{
    // Units count in thousands and commas are dropped: "1,234 KB" is 1234 * 1000. The number
    // follows C prefixes, so "0x10" is 16 and "010" is octal 8.
    const struct {
        const char* text;
        int64 size;
    } cases[] = {{"1,234 KB", 1234000}, {"12 bytes", 12}, {"3 MB", 3000000}, {"2 GB", 2000000000},
        {"1 TB", 1000000000000}, {"512", 512}, {"0x10 KB", 16000}, {"010", 8}, {"", 0}, {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseShellSizeText(c.text), c.size) << (c.text ? c.text : "(null)");
}

TEST(ShellTexts, DateText)
{
    // Seconds are dropped, so 7:30:59 becomes 7:30:00. Text without a recognisable date gives 1
    // January 1980.
    const struct {
        const char* text;
        PackedTime date;
    } cases[] = {{"2024-03-01 10:05", PackedTimeFromFields(2024, 3, 1, 10, 5, 0)},
        {"3/1/2024 10:05 PM", PackedTimeFromFields(2024, 3, 1, 10, 5, 0)},
        {"2024/03/01 7:30:59", PackedTimeFromFields(2024, 3, 1, 7, 30, 0)},
        {"20240301", PackedTimeFromFields(1980, 1, 1, 0, 0, 0)},
        {"", PackedTimeFromFields(1980, 1, 1, 0, 0, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseShellDateText(c.text), c.date) << c.text;
}

TEST(ShellTexts, RemoveCharacters)
{
    // An array, not a pointer to a literal, because the characters are removed in place.
    char16_t text[] = u"\u200EC:\\Music\u202A\\x\u200F";
    RemoveCharacters(text, u"\u200E\u200F\u202A\u202B\u202C\u202D\u202E");
    EXPECT_EQ(std::u16string(text), u"C:\\Music\\x");
    char16_t none[] = u"abc";
    RemoveCharacters(none, u"");
    EXPECT_EQ(std::u16string(none), u"abc");
}

TEST(ChangeEvents, ShellEventNamePairs)
{
    // Only a single known bit has a name: 0x3 combines two and gives an empty text.
    const struct {
        uint32 value;
        const char* name;
    } pairs[] = {{0x1, "SHCNE_RENAMEITEM"}, {0x2, "SHCNE_CREATE"}, {0x4, "SHCNE_DELETE"}, {0x8, "SHCNE_MKDIR"},
        {0x10, "SHCNE_RMDIR"}, {0x20, "SHCNE_MEDIAINSERTED"}, {0x40, "SHCNE_MEDIAREMOVED"},
        {0x80, "SHCNE_DRIVEREMOVED"}, {0x100, "SHCNE_DRIVEADD"}, {0x200, "SHCNE_NETSHARE"},
        {0x400, "SHCNE_NETUNSHARE"}, {0x800, "SHCNE_ATTRIBUTES"}, {0x1000, "SHCNE_UPDATEDIR"},
        {0x2000, "SHCNE_UPDATEITEM"}, {0x4000, "SHCNE_SERVERDISCONNECT"}, {0x10000, "SHCNE_DRIVEADDGUI"},
        {0x20000, "SHCNE_RENAMEFOLDER"}, {0x40000, "SHCNE_FREESPACE"}, {0x8000, ""}, {0x3, ""}, {0, ""}};
    for (const auto& pair : pairs)
        EXPECT_STREQ(ShellEventName(pair.value), pair.name) << std::hex << pair.value;
}

TEST(ChangeEvents, EventText)
{
    EXPECT_STREQ(FSChangeEventText(0x2 | 0x8).String(), "CREATE MKDIR ");
    // Names follow the order of the bits, lowest first, each with a blank after it. 0x7FFFF below
    // sets all 19 bits.
    EXPECT_STREQ(FSChangeEventText(0x40000 | 0x1).String(), "RENAMEITEM FREESPACE ");
    EXPECT_STREQ(FSChangeEventText(0x7FFFF).String(),
        "RENAMEITEM CREATE DELETE MKDIR RMDIR MEDIAINSERTED MEDIAREMOVED DRIVEREMOVED DRIVEADD NETSHARE "
        "NETUNSHARE ATTRIBUTES UPDATEDIR UPDATEITEM SERVERDISCONNECT UPDATEIMAGE DRIVEADDGUI RENAMEFOLDER FREESPACE ");
    EXPECT_STREQ(FSChangeEventText(0).String(), "");
}

} // namespace
