// The ".trashinfo" parser and writer.
#include "platform/TrashInfo.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The fields after parses count only when it is true, and the numbers only when hasDate is true.
// The text is a string_view so that it can contain a zero byte.
struct TrashInfoCase {
    const char* name;
    std::string_view text;
    bool parses;
    const char* path;
    bool hasDate;
    int year, month, day, hour, minute, second;
};

class TrashInfoParseTest : public testing::TestWithParam<TrashInfoCase> {};

TEST_P(TrashInfoParseTest, Parses)
{
    const TrashInfoCase& c = GetParam();
    TrashInfo info;
    // Stops here on a mismatch, so the fields of a failed parse are never compared.
    ASSERT_EQ(ParseTrashInfo(c.text, info), c.parses);
    if (!c.parses)
        return;
    EXPECT_EQ(info.path, c.path);
    EXPECT_EQ(info.hasDate, c.hasDate);
    if (c.hasDate) {
        EXPECT_EQ(info.year, c.year);
        EXPECT_EQ(info.month, c.month);
        EXPECT_EQ(info.day, c.day);
        EXPECT_EQ(info.hour, c.hour);
        EXPECT_EQ(info.minute, c.minute);
        EXPECT_EQ(info.second, c.second);
    }
}

// Only the group and a usable path are required: a bad date still parses, with hasDate false. The
// time is taken as written, so "+01:00" shifts nothing. For raw_zero the length is given as 13
// bytes of header line plus 10 of path line; without it the view would end at the zero byte and
// leave the valid path "/a".
INSTANTIATE_TEST_SUITE_P(Cases, TrashInfoParseTest,
    testing::Values(
        TrashInfoCase{"plain", "[Trash Info]\nPath=/home/u/kick.wav\nDeletionDate=2024-03-01T10:05:30\n", true, "/home/u/kick.wav", true, 2024, 3, 1, 10, 5, 30},
        TrashInfoCase{"encoded", "[Trash Info]\nPath=/home/u/My%20Loops/caf%C3%A9%25.wav\nDeletionDate=2024-03-01T10:05:30\n", true, "/home/u/My Loops/caf\xC3\xA9%.wav", true, 2024, 3, 1, 10, 5, 30},
        TrashInfoCase{"relative", "[Trash Info]\nPath=loops/a.wav\nDeletionDate=2020-12-31T23:59:59", true, "loops/a.wav", true, 2020, 12, 31, 23, 59, 59},
        TrashInfoCase{"crlf_and_comments", "# note\r\n[Trash Info]\r\nPath=/x\r\nDeletionDate=2021-01-02T03:04:05\r\n", true, "/x", true, 2021, 1, 2, 3, 4, 5},
        TrashInfoCase{"fraction_kept_out", "[Trash Info]\nPath=/x\nDeletionDate=2021-01-02T03:04:05.123+01:00\n", true, "/x", true, 2021, 1, 2, 3, 4, 5},
        TrashInfoCase{"bad_date", "[Trash Info]\nPath=/x\nDeletionDate=yesterday\n", true, "/x", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"first_path_wins", "[Trash Info]\nPath=/a\nPath=/b\n", true, "/a", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"later_group_ignored", "[Trash Info]\nPath=/a\n[Other]\nPath=/b\n", true, "/a", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"no_group", "Path=/x\n", false, "", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"wrong_group", "[Desktop Entry]\nPath=/x\n", false, "", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"no_path", "[Trash Info]\nDeletionDate=2021-01-02T03:04:05\n", false, "", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"empty_path", "[Trash Info]\nPath=\n", false, "", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"broken_escape", "[Trash Info]\nPath=/a%2\n", false, "", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"encoded_zero", "[Trash Info]\nPath=/a%00b\n", false, "", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"raw_zero", std::string_view("[Trash Info]\nPath=/a\0b\n", 23), false, "", false, 0, 0, 0, 0, 0, 0},
        TrashInfoCase{"empty", "", false, "", false, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrashInfo, WritesWhatItReads)
{
    // The path has a percent sign of its own: "100%" has to be written as "100%25", or reading it
    // back would take the sign for the start of an escape.
    const std::string path = "/home/u/Drum Loops/100% [take 2] caf\xC3\xA9#?.wav";
    std::string text = FormatTrashInfo(path, 2026, 7, 4, 9, 8, 7);
    // The search starts at "Path=" because the header "[Trash Info]" contains a space itself.
    EXPECT_EQ(text.find(' ', text.find("Path=")), std::string::npos) << text;
    // One-digit values are padded to two digits, so month 7 is written as 07.
    EXPECT_NE(text.find("DeletionDate=2026-07-04T09:08:07\n"), std::string::npos);
    TrashInfo info;
    ASSERT_TRUE(ParseTrashInfo(text, info));
    EXPECT_EQ(info.path, path);
    EXPECT_EQ(info.year, 2026);
    EXPECT_EQ(info.second, 7);
}

TEST(TrashInfo, EncodingKeepsSlashesAndUnreserved)
{
    EXPECT_EQ(PercentEncodePath("/a-b_c.d~e/F 1"), "/a-b_c.d~e/F%201");
    // A raw newline would end the Path line early and cut the path, so it has to be escaped like
    // other reserved bytes.
    EXPECT_EQ(PercentEncodePath("\n\\"), "%0A%5C");
}

} // namespace
