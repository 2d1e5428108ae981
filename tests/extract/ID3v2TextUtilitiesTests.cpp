// The UTF-16 helpers and the folder part of a path.
#include <gtest/gtest.h>

#include "extract/ID3v2TextUtilities.h"

namespace {

TEST(ID3v2TextUtilities, MarksCopiesAndFolders)
{
    EXPECT_TRUE(HasUTF16ByteOrderMark(0xFEFF));
    // This is the same mark as it reads in the opposite byte order.
    EXPECT_TRUE(HasUTF16ByteOrderMark(0xFFFE));
    EXPECT_FALSE(HasUTF16ByteOrderMark(0x0041));

    const uint8 bytes[] = {1, 2, 3};
    // Three zeros follow the bytes, so even an odd count ends in a whole zero unit: 1 2, 3 0, 0 0.
    // A count of 0 gives no terminator.
    EXPECT_EQ(CopyUTF16Text(bytes, 3), (std::vector<uint8>{1, 2, 3, 0, 0, 0}));
    EXPECT_TRUE(CopyUTF16Text(bytes, 0).empty());

    const std::pair<const char*, const char*> folders[] = {
        {"/music/set/a.mp3", "/music/set/"}, {"a.mp3", ""}, {"/a.mp3", "/"}, {"/music/", "/music/"}, {"", ""},
    };
    for (const auto& [path, folder] : folders)
        EXPECT_EQ(PathFolderPart(path), folder) << path;
}

TEST(ID3v2TextUtilities, PrintsAfterTheMarkUpToTheLimit)
{
    // The limit counts UTF-16 units after the mark, not printed bytes: 2 gives T and the two-byte
    // ü. 0 and -1 set no limit, and 10 stops at the final zero.
    const char16_t text[] = {0xFEFF, 'T', 0x00FC, 0x6771, 'x', 0};
    const std::pair<int32, const char*> cases[] = {
        {0, "T\xC3\xBC\xE6\x9D\xB1x\n"}, {-1, "T\xC3\xBC\xE6\x9D\xB1x\n"}, {2, "T\xC3\xBC\n"}, {10, "T\xC3\xBC\xE6\x9D\xB1x\n"},
    };
    for (const auto& [limit, printed] : cases) {
        testing::internal::CaptureStdout();
        PrintUTF16Text(text, limit);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), printed) << limit;
    }
}

} // namespace
