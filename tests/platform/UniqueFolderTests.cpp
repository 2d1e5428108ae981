// Folders of their own for one run each: new, private, never the same twice.
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include "tests/support/TempFolder.h"

namespace {

// Makes twenty folders under one temporary parent and checks each on disk, gathering the paths in
// a set so that a repeated name would leave fewer than twenty entries.
TEST(UniqueFolder, NewPrivateAndDistinct)
{
    testing_support::TempFolder temp;
    std::set<std::string> made;
    for (int i = 0; i < 20; ++i) {
        const std::string folder = platform::MakeUniqueFolder(temp.Path(), "run-");
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.rfind(temp.Path() + "/run-", 0), 0u) << folder;
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type bits, so the owner has full access and neither the group
        // nor others have any.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        made.insert(folder);
    }
    EXPECT_EQ(made.size(), 20u);
    EXPECT_EQ(platform::MakeUniqueFolder(temp / "missing", "run-"), "");
}

} // namespace
