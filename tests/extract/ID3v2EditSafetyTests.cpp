// A tag edit among other programs: a file replaced, removed, appended to or saved in place
// while it is edited keeps the other program's bytes (the edit answers -1); names of any
// length take an edit; a file of another owner keeps owner, group and user attributes; and
// what a killed edit left beside the file goes at the next edit of that file.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "TagBytes.h"
#include "extract/ID3v2Content.h"
#include "extract/ID3v2Tag.h"
#include "extract/ID3v2Writer.h"
#include "extract/MP3MetadataWriter.h"
#include "files/MetadataValue.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace tag_bytes;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Edits the title of small tagged files and disturbs the edit at chosen moments to see which bytes
// survive. retitle goes through the public writer and titleOf loads the file again, so results are
// judged by what is on disk. EditHook reaches into the middle of an edit through a process-wide
// hook; the killed edit sets that hook in a forked child, so the parent's stays clear. Checks for
// hidden entries show whether an edit left its working file beside the song.
int32 retitle(const std::string& path, const char* title = "New")
{
    MetadataValue value("Title", int64(0));
    value.type = 0;
    value.value.text = const_cast<char*>(title);
    return WriteMP3Metadata(path.c_str(), &value);
}

std::string titleOf(const std::string& path)
{
    std::unique_ptr<ID3v2Tag> tag = LoadID3v2Tag(path.c_str());
    const std::optional<ID3v2TextContent> text = ParseID3v2TextFrame(tag != nullptr ? tag->FindFrame("TIT2") : nullptr);
    return text ? text->Text() : "<none>";
}

// Runs the action once, at the moment, for the duration of the scope.
class EditHook {
public:
    EditHook(ID3v2EditMoment moment, std::function<void(const std::string&)> action)
    {
        // The moment and the action are captured by value because the hook is called after the
        // constructor has returned. The lambda is mutable so that it can keep its own done flag
        // between calls.
        SetID3v2EditHook([moment, action, done = false](ID3v2EditMoment now, const char* path) mutable {
            if (now == moment && !done) {
                done = true;
                action(path);
            }
        });
    }
    // Clearing the hook keeps later edits from running an action whose captured references may be
    // gone.
    ~EditHook() { SetID3v2EditHook(nullptr); }
};

TEST(ID3v2EditSafety, AnotherProgramsChangeDuringTheEditWins)
{
    // The explicit length of 6 is needed because the text begins with a NUL, the encoding byte,
    // where a plain literal would end.
    const std::string otherFile = Tag(3, 0, Frame3("TIT2", std::string("\0Other", 6))) + "other audio";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        // The file at the path afterwards; empty: no file there.
        std::string after;
    };
    const Case changes[] = {
        {"replaced by rename",
            [&](const std::string& path) {
                // The new file is written beside the old one and renamed over it, so the path then
                // leads to a different file rather than to changed bytes in the same one.
                WriteFile(path + ".new", otherFile);
                std::filesystem::rename(path + ".new", path);
            },
            otherFile},
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }, ""},
        {"appended to",
            [](const std::string& path) {
                std::ofstream out(path, std::ios::binary | std::ios::app);
                out << "appended";
            },
            TaggedFile() + "appended"},
        {"saved in place, same size",
            [](const std::string& path) {
                // Only the last byte differs, so the file's size does not give the change away.
                std::string bytes = TaggedFile();
                bytes.back() = 'X';
                // Opening with in as well as out keeps the stream from truncating the file, so the
                // bytes are overwritten in place.
                std::ofstream out(path, std::ios::binary | std::ios::in);
                out << bytes;
            },
            TaggedFile().substr(0, TaggedFile().size() - 1) + "X"},
    };
    // Four changes at two moments make eight edits, each in a folder of its own.
    for (const ID3v2EditMoment moment : {kID3v2EditOpened, kID3v2EditWritten}) {
        for (const Case& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (moment == kID3v2EditOpened ? " after the open" : " before the rename"));
            TempFolder folder;
            const std::string path = folder / "song.mp3";
            WriteFile(path, TaggedFile());
            {
                // The inner scope removes the hook before the results are checked.
                EditHook hook(moment, c.change);
                EXPECT_EQ(retitle(path), -1);
            }
            if (c.after.empty())
                EXPECT_FALSE(std::filesystem::exists(path));
            else
                EXPECT_EQ(ReadFile(path), c.after);
            // An edit that gives up also has to remove the file it was preparing.
            EXPECT_TRUE(HiddenEntries(folder.Path()).empty());
        }
    }
    // Untouched meanwhile, the same edit goes through.
    TempFolder folder;
    const std::string path = folder / "song.mp3";
    WriteFile(path, TaggedFile());
    EXPECT_EQ(retitle(path), 0);
    EXPECT_EQ(titleOf(path), "New");
    EXPECT_TRUE(ReadFile(path).ends_with(kAudio));
}

TEST(ID3v2EditSafety, NamesOfEveryLengthTakeAnEdit)
{
    TempFolder folder;
    // The extension takes 4 of the characters. 255 is the usual limit for a file name on Linux, so
    // a working name made by adding to the song's name would not fit there.
    for (const size_t length : {size_t(5), size_t(248), size_t(255)}) {
        const std::string path = folder / (std::string(length - 4, 'a') + ".mp3");
        WriteFile(path, TaggedFile());
        EXPECT_EQ(retitle(path), 0) << length;
        EXPECT_EQ(titleOf(path), "New") << length;
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(HiddenEntries(folder.Path()).empty());
}

TEST(ID3v2EditSafety, AFileOfAnotherOwnerKeepsOwnerGroupAndAttributes)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to edit a file of another owner";
    TempFolder folder;
    const std::string path = folder / "song.mp3";
    WriteFile(path, TaggedFile());
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.c_str(), 0664), 0);
    // The result is remembered instead of asserted, so that owner, group and mode are still
    // checked where user attributes are not supported.
    const bool attributes = setxattr(path.c_str(), "user.plimo.test", "kept", 4, 0) == 0;
    ASSERT_EQ(retitle(path), 0);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    // The mask drops the file type bits, which st_mode holds besides the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    if (!attributes)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    char value[16] = {};
    // The attribute is stored without a terminator, 4 bytes in all; the zeroed buffer supplies the
    // end for the string comparison.
    EXPECT_EQ(getxattr(path.c_str(), "user.plimo.test", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
}

TEST(ID3v2EditSafety, WhatAKilledEditLeftGoesAtTheNextEdit)
{
    TempFolder folder;
    const std::string path = folder / "song.mp3";
    WriteFile(path, TaggedFile());
    const pid_t child = fork();
    if (child == 0) {
        // SIGKILL cannot be caught, so no cleanup code runs in the child and its working file
        // stays behind.
        SetID3v2EditHook([](ID3v2EditMoment moment, const char*) {
            if (moment == kID3v2EditWritten)
                raise(SIGKILL);
        });
        retitle(path);
        // Reached only if the hook did not fire; the parent then sees a normal exit and its
        // assertion fails. _exit also skips the child's copy of the test's cleanup.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The whole new file was written beside the old one, which is as it was.
    const std::vector<std::string> left = HiddenEntries(folder.Path());
    ASSERT_EQ(left.size(), 1u);
    // More bytes than the audio alone means that the tag was written too.
    EXPECT_GT(std::filesystem::file_size(folder / left[0]), kAudio.size());
    EXPECT_EQ(ReadFile(path), TaggedFile());

    EXPECT_EQ(retitle(path), 0);
    EXPECT_EQ(titleOf(path), "New");
    EXPECT_TRUE(HiddenEntries(folder.Path()).empty());
}

} // namespace
