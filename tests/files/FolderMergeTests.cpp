// MoveOrMergeFolder: a rename when the target is missing, else a merge of the newer files
// that removes the source only when everything in it came over.
#include "files/FolderMerge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

void writeFile(const std::string& path, const char* text, int64_t ageSeconds)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
    std::filesystem::last_write_time(path, when);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FolderMerge, RenamesOrMergesNewerFilesAndKeepsWhatCannotBeMerged)
{
    TempFolder folder;
    std::string source = folder / "Public/Samples";
    std::string target = folder / "Documents/Samples";

    // Nothing to move.
    EXPECT_EQ(MoveOrMergeFolder(source.c_str(), target.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(target));

    // The target is missing: a rename.
    writeFile(source + "/kick.wav", "kick", 0);
    std::filesystem::create_directories(folder / "Documents");
    ASSERT_EQ(MoveOrMergeFolder(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(readFile(target + "/kick.wav"), "kick");
    EXPECT_FALSE(std::filesystem::exists(source));

    // Both exist: newer files win, older ones are left, the source goes.
    writeFile(source + "/kick.wav", "old kick", 1000);
    writeFile(source + "/loops/new.wav", "new", 0);
    writeFile(target + "/snare.wav", "snare", 0);
    ASSERT_EQ(MoveOrMergeFolder(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(readFile(target + "/kick.wav"), "kick");
    EXPECT_EQ(readFile(target + "/loops/new.wav"), "new");
    EXPECT_EQ(readFile(target + "/snare.wav"), "snare");
    EXPECT_FALSE(std::filesystem::exists(source));

    // What cannot be merged (a link) keeps the source.
    writeFile(source + "/link-target", "t", 0);
    std::filesystem::create_symlink("link-target", source + "/link");
    EXPECT_EQ(MoveOrMergeFolder(source.c_str(), target.c_str()), -1);
    EXPECT_TRUE(std::filesystem::exists(source + "/link-target"));
    EXPECT_EQ(readFile(target + "/link-target"), "t");
}

} // namespace
