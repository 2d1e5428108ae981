// Temporary files for a replace-by-rename: a name that fits beside any file, the leftovers of
// a writer that was killed removed at the next write of the same file (and only those, never
// a temporary another writer has just made), the owner, group and user attributes of the
// file carried over to its replacement, and a new file's mode from the umask.
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/WritersAtOnce.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A temporary as a writer leaves it when it is killed: made, written, never renamed.
std::string leftTemporary(const std::string& path)
{
    char temp[4096];
    const int handle = platform::CreateTempFileBeside(path.c_str(), temp, sizeof temp);
    EXPECT_GE(handle, 0);
    platform::WriteFile(handle, "partial", 7);
    platform::CloseFile(handle);
    return temp;
}

TEST(TempFile, FitsBesideANameOfAnyLength)
{
    TempFolder folder;
    for (const size_t length : {size_t(1), size_t(200), size_t(248), size_t(255)}) {
        const std::string path = folder / std::string(length, 'n');
        WriteFile(path, "x");
        char temp[4096];
        const int handle = platform::CreateTempFileBeside(path.c_str(), temp, sizeof temp);
        ASSERT_GE(handle, 0) << length;
        const std::string name = std::filesystem::path(temp).filename().string();
        EXPECT_TRUE(name.starts_with(".plimo-")) << name;
        EXPECT_EQ(std::filesystem::path(temp).parent_path(), folder.Path());
        EXPECT_TRUE(platform::RenameFile(temp, path.c_str()));
        platform::CloseFile(handle);
    }
    // A name without a folder is made in the current one.
    char temp[4096];
    const std::string current = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const int handle = platform::CreateTempFileBeside("bare", temp, sizeof temp);
    std::filesystem::current_path(current);
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(std::string(temp).starts_with(".plimo-")) << temp;
    platform::CloseFile(handle);
    // A buffer too small for the path is refused.
    EXPECT_EQ(platform::CreateTempFileBeside((folder / "x").c_str(), temp, 8), -1);
}

TEST(TempFile, LeftoversOfTheSameFileGoWhenItsNextWriteStarts)
{
    TempFolder folder;
    const std::string song = folder / "song.mp3";
    const std::string other = folder / "other.mp3";
    WriteFile(song, "song");
    WriteFile(other, "other");
    const std::string stale = leftTemporary(song);
    const std::string otherStale = leftTemporary(other);
    // A file the user named like ours, but not of our form, is theirs.
    WriteFile(folder / ".plimo-notes", "mine");

    // A writer still at work holds its temporary: it stays.
    char busy[4096];
    const int busyHandle = platform::CreateTempFileBeside(song.c_str(), busy, sizeof busy);
    ASSERT_GE(busyHandle, 0);
    EXPECT_FALSE(std::filesystem::exists(stale));

    // So does one whose writer runs in another process.
    const pid_t child = fork();
    if (child == 0) {
        char temp[4096];
        const int handle = platform::CreateTempFileBeside(song.c_str(), temp, sizeof temp);
        _exit(handle >= 0 && std::filesystem::exists(busy) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_TRUE(std::filesystem::exists(busy));
    EXPECT_TRUE(std::filesystem::exists(otherStale));
    EXPECT_TRUE(std::filesystem::exists(folder / ".plimo-notes"));
    platform::CloseFile(busyHandle);

    char temp[4096];
    const int handle = platform::CreateTempFileBeside(other.c_str(), temp, sizeof temp);
    ASSERT_GE(handle, 0);
    platform::CloseFile(handle);
    std::filesystem::remove(temp);
    // The child's temporary and the closed one of this process are left over too: gone now.
    const int last = platform::CreateTempFileBeside(song.c_str(), temp, sizeof temp);
    ASSERT_GE(last, 0);
    platform::CloseFile(last);
    std::filesystem::remove(temp);
    EXPECT_EQ(namesIn(folder.Path()), (std::set<std::string>{"song.mp3", "other.mp3", ".plimo-notes"}));
}

// Writers of one file at the same time (the settings saved from two threads, a damaged file's
// copy kept twice at once) each clear the others' leftovers as they start: a temporary just
// made and not yet locked, or written and waiting for its rename, must not be taken for one.
TEST(TempFile, WritersOfOneFileAtOnceKeepTheirOwnTemporaries)
{
    constexpr int kWriters = 8;
    TempFolder folder;
    const std::string target = folder / "settings";
    WriteFile(target, "settings");
    for (int w = 0; w < kWriters; ++w)
        WriteFile(folder / ("source" + std::to_string(w)), std::string(64, char('a' + w)));
    const struct {
        const char* name;
        std::function<bool(int writer)> write;
    } writers[] = {
        {"a temporary made beside the file stays its writer's",
            [&](int) {
                char temp[4096];
                const int handle = platform::CreateTempFileBeside(target.c_str(), temp, sizeof temp);
                struct stat opened;
                struct stat named;
                const bool own = handle >= 0 && fstat(handle, &opened) == 0 && stat(temp, &named) == 0
                    && opened.st_ino == named.st_ino;
                platform::RemoveFile(temp);
                platform::CloseFile(handle);
                return own;
            }},
        {"a copy onto the file is renamed into place",
            [&](int writer) {
                const std::string source = folder / ("source" + std::to_string(writer));
                return platform::CopyFile(source.c_str(), target.c_str(), false) == 0;
            }},
    };
    for (const auto& [name, write] : writers) {
        EXPECT_EQ(testing_support::FailuresOfWritersAtOnce(kWriters, 300, write), 0) << name;
        EXPECT_EQ(namesIn(folder.Path()).size(), size_t(kWriters + 1)) << name;
    }
    // The file holds one writer's bytes, whole.
    const std::string copied = testing_support::ReadFile(target);
    EXPECT_EQ(copied, std::string(64, copied.empty() ? '?' : copied[0]));
}

TEST(TempFile, ReplacementKeepsOwnerGroupAndUserAttributes)
{
    TempFolder folder;
    const std::string path = folder / "take.wav";
    WriteFile(path, "take");
    chmod(path.c_str(), 0640);
    const bool attributes = setxattr(path.c_str(), "user.rating", "5", 1, 0) == 0;
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }

    const int original = platform::OpenFile(path.c_str(), platform::kOpenRead);
    ASSERT_GE(original, 0);
    char temp[4096];
    const int handle = platform::CreateTempFileBeside(path.c_str(), temp, sizeof temp);
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(platform::CopyOwnerAndAttributes(original, handle));
    platform::CloseFile(original);
    platform::CloseFile(handle);

    struct stat copied;
    ASSERT_EQ(stat(temp, &copied), 0);
    EXPECT_EQ(copied.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(copied.st_uid, 65534u);
        EXPECT_EQ(copied.st_gid, 65534u);
    } else {
        GTEST_LOG_(INFO) << "not root: owners cannot be given away, only the mode and attributes are checked";
    }
    if (attributes) {
        char value[8] = {};
        EXPECT_EQ(getxattr(temp, "user.rating", value, sizeof value), 1);
        EXPECT_STREQ(value, "5");
    } else {
        GTEST_LOG_(INFO) << "the temporary folder's file system keeps no user attributes";
    }
    std::filesystem::remove(temp);
}

// What a replacement takes from the path: a file's mode (even one this process may write but
// not read), or for a new file the mode the umask leaves of 0666.
struct ReplacementCase {
    const char* name;
    int existingMode; // -1: no file there
    mode_t umask;
    unsigned expected;
};

int checkReplacementMode(void* argument)
{
    const auto& c = *static_cast<const std::pair<std::string, ReplacementCase>*>(argument);
    const mode_t old = ::umask(c.second.umask);
    char temp[4096];
    const int handle = platform::CreateTempFileBeside(c.first.c_str(), temp, sizeof temp);
    const bool given = handle >= 0 && platform::GiveReplacementAttributes(c.first.c_str(), handle);
    ::umask(old);
    struct stat info;
    const bool ok = given && ::fstat(handle, &info) == 0 && (info.st_mode & 07777) == c.second.expected;
    platform::CloseFile(handle);
    std::filesystem::remove(temp);
    return ok ? 0 : 1;
}

TEST(TempFile, ReplacementTakesTheModeOfTheFileOrOfTheUmask)
{
    const ReplacementCase cases[] = {
        {"a new file under umask 022", -1, 022, 0644},
        {"a new file under umask 077", -1, 077, 0600},
        {"a new file under umask 002", -1, 002, 0664},
        {"a file of mode 0604", 0604, 077, 0604},
        {"a file its writer may not read", 0200, 022, 0200},
    };
    const bool root = ::geteuid() == 0;
    for (const ReplacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "take.mid";
        if (c.existingMode >= 0) {
            WriteFile(path, "take");
            ASSERT_EQ(::chmod(path.c_str(), mode_t(c.existingMode)), 0);
        }
        std::pair<std::string, ReplacementCase> argument{path, c};
        if ((c.existingMode & 0400) == 0 && c.existingMode >= 0) {
            // Root reads every file: the unreadable case runs as another user, who owns the
            // file and its folder.
            if (!root) {
                EXPECT_EQ(checkReplacementMode(&argument), 0);
                continue;
            }
            ASSERT_EQ(::chown(folder.Path().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            const int result = testing_support::RunAsNobody(checkReplacementMode, &argument);
            if (result == -1) {
                GTEST_LOG_(INFO) << "cannot switch to the user nobody";
                continue;
            }
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_EQ(checkReplacementMode(&argument), 0);
    }
}

} // namespace
