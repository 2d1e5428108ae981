// Size, count, date and attribute texts against the user's display preferences.
#include "files/DisplayFormats.h"

#include <gtest/gtest.h>

#include "files/FileInfo.h"
#include "tests/files/PreferencesScope.h"

namespace {

// Compares the texts of the size, count, date and attribute formatters with tables of expected
// strings. Tests that depend on GetDisplayPreferences open a PreferencesScope before they change a
// preference, as the preferences are shared state. For sizes and dates, format 0 hands the choice
// to the stored preference. A value with nothing to show, such as an unknown size, gives an empty
// text rather than a placeholder.
constexpr uint64 kKiB = 1024;
constexpr uint64 kMiB = kKiB * 1024;
constexpr uint64 kGiB = kMiB * 1024;
constexpr uint64 kTiB = kGiB * 1024;
constexpr uint64 kPiB = kTiB * 1024;

struct SizeCase {
    const char* name;
    uint64 size;
    // 2 and 3 pick the unit automatically, decimal and binary; 4 is plain bytes; 5 to 12 fix the
    // unit, alternating decimal and binary from KB up to TiB.
    int32 format;
    int32 commas;
    // Governs the B after a byte count: with 0, format 4 gives 1536 without a unit, but format 3
    // still gives 1.5 KB.
    int32 suffix;
    // With a binary format this changes just the name of the unit: 1536 in format 3 is 1.5 KB or
    // 1.5 KiB.
    bool si;
    const char* text;
};

class FormatSizeTest : public testing::TestWithParam<SizeCase> {
protected:
    PreferencesScope fPreferences;
};

TEST_P(FormatSizeTest, ShowsTheSizeInItsUnit)
{
    const SizeCase& c = GetParam();
    GetDisplayPreferences().useSIForSizes = c.si ? 1 : 0;
    EXPECT_STREQ(FormatSize(c.size, c.format, c.commas, c.suffix).String(), c.text);
}

// Decimals shrink as the number grows: three below 10, two from 10, one from 100, none from 1000.
// Trailing zeros go, so 10000 bytes in format 5 are 10 KB. At three places and at none the rest is
// cut: 1048576 / 1000000 = 1.048576 gives 1.048, and 1234.567 gives 1,234. The automatic formats
// change unit at powers of 1024 even when they divide by 1000, hence 1000000 bytes stay 1000 KB.
// From 2 to the 50 they give an empty text, while the fixed TB and TiB go on.
INSTANTIATE_TEST_SUITE_P(Cases, FormatSizeTest,
    testing::Values(
        // The common cases.
        SizeCase{"binary_auto", 1536, 3, 0, 0, false, "1.5 KB"},
        SizeCase{"binary_auto_SI_names", 1536, 3, 0, 0, true, "1.5 KiB"},
        SizeCase{"decimal_auto", 1536, 2, 0, 0, false, "1.536 KB"},
        SizeCase{"bytes_with_commas_and_suffix", 1536, 4, 1, 1, false, "1,536 B"},
        SizeCase{"bytes_plain", 1536, 4, 0, 0, false, "1536"},
        SizeCase{"decimal_below_binary_MB_commas_off", 1000000, 2, 0, 0, false, "1000 KB"},
        SizeCase{"decimal_below_binary_MB_commas_on", 1000000, 2, 1, 0, false, "1,000 KB"},
        SizeCase{"cached_value", kSizeCachedBit | 1536, 3, 0, 0, false, "1.5 KB"},
        SizeCase{"unknown", kSizeUnknown, 3, 1, 1, false, ""},
        SizeCase{"not_shown", kSizeNotShown, 3, 1, 1, false, ""},
        // The automatic units at their boundaries (the thresholds are binary for both).
        SizeCase{"auto_last_byte", 1023, 3, 1, 1, false, "1,023 B"},
        SizeCase{"auto_first_KiB", kKiB, 3, 1, 1, false, "1 KB"},
        SizeCase{"auto_first_KB", kKiB, 2, 1, 1, false, "1.024 KB"},
        SizeCase{"auto_last_KiB", kMiB - 1, 3, 1, 1, false, "1,023 KB"},
        SizeCase{"auto_first_MiB", kMiB, 3, 1, 1, false, "1 MB"},
        SizeCase{"auto_first_MB", kMiB, 2, 1, 1, false, "1.048 MB"},
        SizeCase{"auto_last_MiB", kGiB - 1, 3, 1, 1, false, "1,023 MB"},
        SizeCase{"auto_first_GiB", kGiB, 3, 1, 1, false, "1 GB"},
        SizeCase{"auto_first_TiB", kTiB, 3, 1, 1, false, "1 TB"},
        SizeCase{"auto_last_TiB", kPiB - 1, 3, 1, 1, false, "1,023 TB"},
        SizeCase{"auto_from_2_to_the_50", kPiB, 3, 1, 1, false, ""},
        SizeCase{"auto_decimal_from_2_to_the_50", kPiB, 2, 1, 1, false, ""},
        // The fixed units at their precision steps.
        SizeCase{"KB_three_places", 9999, 5, 1, 1, false, "9.999 KB"},
        SizeCase{"KB_two_places", 10000, 5, 1, 1, false, "10 KB"},
        SizeCase{"KB_one_place", 123456, 5, 1, 1, false, "123.5 KB"},
        SizeCase{"KB_whole", 1234567, 5, 1, 1, false, "1,234 KB"},
        SizeCase{"KiB_three_places", 10239, 6, 1, 1, false, "9.999 KB"},
        SizeCase{"KiB_two_places", 10240, 6, 1, 1, false, "10 KB"},
        SizeCase{"KiB_whole", 1024000, 6, 1, 1, false, "1,000 KB"},
        SizeCase{"MB", 2500000, 7, 1, 1, false, "2.5 MB"},
        SizeCase{"MiB", 3 * kMiB / 2, 8, 1, 1, true, "1.5 MiB"},
        SizeCase{"GB", 7000000000ull, 9, 1, 1, false, "7 GB"},
        SizeCase{"GiB", 5 * kGiB / 4, 10, 1, 1, false, "1.25 GB"},
        SizeCase{"TB", 2000000000000ull, 11, 1, 1, false, "2 TB"},
        SizeCase{"TiB_SI", 3 * kTiB, 12, 1, 1, true, "3 TiB"},
        SizeCase{"TB_at_2_to_the_50", kPiB, 11, 1, 1, false, "1,125 TB"},
        SizeCase{"TiB_at_2_to_the_50", kPiB, 12, 0, 1, false, "1024 TB"},
        SizeCase{"unknown_format", 1536, 13, 1, 1, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatSize, FollowsThePreferences)
{
    PreferencesScope scope;
    DisplayPreferences& preferences = GetDisplayPreferences();
    preferences.sizeFormat = 4;
    EXPECT_STREQ(FormatSize(123456, 0, -1, -1).String(), "123,456 B");
    preferences.sizeUseCommas = 0;
    preferences.sizeUseBForBytes = 0;
    EXPECT_STREQ(FormatSize(123456, 0, -1, 255).String(), "123456");
    // Format 1 is automatic by the SI setting.
    preferences.sizeFormat = 1;
    EXPECT_STREQ(FormatSize(1536, 0, -1, -1).String(), "1.5 KB");
    preferences.useSIForSizes = 1;
    // The setting that only renames the unit in format 3 makes format 1 divide by 1000, so 1536
    // bytes become 1.536 KB.
    EXPECT_STREQ(FormatSize(1536, 0, -1, -1).String(), "1.536 KB");
}

TEST(FormatSize, TellsWhenShownInBytes)
{
    PreferencesScope scope;
    bool inBytes = false;
    FormatSize(1023, kSizeFormatAutoBinary, 1, 1, &inBytes);
    EXPECT_TRUE(inBytes);
    FormatSize(1024, kSizeFormatAutoBinary, 1, 1, &inBytes);
    EXPECT_FALSE(inBytes);
    // Set to true first, so the check shows that the flag is written even when the text is empty.
    inBytes = true;
    FormatSize(kSizeUnknown, kSizeFormatBytes, 1, 1, &inBytes);
    EXPECT_FALSE(inBytes);
    FormatSize(5 * kGiB, kSizeFormatBytes, 1, 1, &inBytes);
    EXPECT_TRUE(inBytes);
}

TEST(FormatCount, GroupsDigits)
{
    const struct {
        uint64 count;
        bool commas;
        const char* text;
    } cases[] = {{1234567, true, "1,234,567"}, {1234567, false, "1234567"}, {999, true, "999"},
        {1000, true, "1,000"}, {0, true, "0"}, {kSizeUnknown, true, ""}, {kSizeUnknown - 2, true, "18,446,744,073,709,551,613"}};
    // The last count lies two below the unknown value and still prints in full, with no high bit
    // masked off as kSizeCachedBit is for sizes.
    for (const auto& c : cases)
        EXPECT_STREQ(FormatCount(c.count, c.commas).String(), c.text) << c.count;
}

TEST(FormatDate, EveryFormat)
{
    PreferencesScope scope;
    GetDisplayPreferences().dateFormat = 3;
    const PackedTime stamp = PackedTimeFromFields(2024, 3, 5, 7, 8, 9);
    const struct {
        int32 format;
        int16 days;
        // Used by format 11: below 60 it gives minutes, below 1440 whole hours (150 / 60 = 2), and
        // from 1440 or at -1 the day count decides.
        int16 minutes;
        const char* text;
    } cases[] = {
        {1, 0, 0, "2024-03-05 07:08:09"},
        {2, 0, 0, "2024/03/05 07:08:09"},
        {3, 0, 0, "03-05-2024 07:08:09"},
        {4, 0, 0, "03/05/2024 07:08:09"},
        {5, 0, 0, "05-03-2024 07:08:09"},
        {6, 0, 0, "05/03/2024 07:08:09"},
        {0, 0, 0, "03-05-2024 07:08:09"}, // the preference
        {7, 0, 0, " 07:08:09"},
        {10, 0, 5, "Today"},
        {10, 1, -1, "Yesterday"},
        {10, 12, -1, "-12 days"},
        {11, 1, -1, "Yesterday"},
        {11, 0, 59, "59 minutes ago"},
        {11, 0, 150, "2 hours ago"},
        {11, 0, 1439, "23 hours ago"},
        {11, 1, 1440, "Yesterday"},
        {11, 0, -1, "Today"},
        {11, 3, -1, "3 days ago"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatDate(stamp, c.days, c.minutes, c.format).String(), c.text) << c.format;
    EXPECT_STREQ(FormatDate(kNoPackedTime, 0, 0, 1).String(), "");
    // An entry's minute count is stored unsigned: 0xFFFF is unknown.
    FileInfo entry{};
    entry.last_modified_days = 2;
    entry.last_modified_minutes = 0xFFFF;
    // The cast turns 0xFFFF into -1, so the text falls back to the two days.
    EXPECT_STREQ(FormatDate(stamp, entry.last_modified_days, int16(entry.last_modified_minutes), 11).String(),
        "2 days ago");
}

TEST(FormatAttributes, LettersAndConditions)
{
    EXPECT_STREQ(FormatAttributeLetters(0xFFFFFFFF).String(), "RHSDACE");
    EXPECT_STREQ(FormatAttributeLetters(kFileFolder | kFileReadOnly).String(), "RD");
    EXPECT_STREQ(FormatAttributeLetters(kFileLink | kFileIndexed).String(), "");

    const struct {
        uint32 mask;
        uint32 values;
        // Matters just for a folder bit that must be clear: mask 0x9 with values 0 gives "not
        // Archive", and adds "& not Folder" when this is true.
        bool showNotFolder;
        const char* text;
    } cases[] = {
        {0, 0xFFFF, true, ""},
        {0x9, 0x1, false, "not Archive & Folder"},
        {0x9, 0x0, false, "not Archive"},
        {0x9, 0x0, true, "not Archive & not Folder"},
        {0x1, 0x0, false, ""},
        {0x11BF, 0x11BF, false, "Archive & Read-Only & Hidden & System & Folder & Drive & Symbolic Link & Compressed & Encrypted"},
        {0x104, 0x100, false, "not Read-Only & Symbolic Link"},
    };
    // The mask picks the attributes and the values say which must be set: 0x104 with 0x100 wants
    // 0x4 clear and 0x100 set. An empty mask gives no text, whatever the values.
    for (const auto& c : cases)
        EXPECT_STREQ(FormatAttributeConditions(c.mask, c.values, c.showNotFolder).String(), c.text) << c.mask;
}

} // namespace
