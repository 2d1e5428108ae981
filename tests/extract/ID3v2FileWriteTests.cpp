// How tags reach the file: through a new file beside it, so a denied write, a full disk or a
// damaged tag leaves the original as it was; links and permissions are kept; and taking the
// tag off.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "TagBytes.h"
#include "extract/ID3v2Edit.h"
#include "extract/ID3v2Tag.h"
#include "extract/ID3v2Writer.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace tag_bytes;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Loads the file's tag, sets a new title and writes it back; the status.
int32 retitle(const std::string& path)
{
    std::unique_ptr<ID3v2Tag> tag = LoadID3v2Tag(path.c_str());
    // No status that these tests expect from the writer is -100, so a tag that fails to load
    // cannot pass for a refused write.
    if (tag == nullptr)
        return -100;
    SetID3v2TextFrame("TIT2", "New", 0, tag.get());
    return WriteID3v2Tag(path.c_str(), tag.get());
}

// Turns the status positive for use as a child's result. A refused write's -1 becomes 1 and a
// failed load's -100 becomes 100, so the 1 expected below also proves that the user could read the
// tag.
int retitleAsChild(void* path)
{
    return -retitle(static_cast<const char*>(path));
}

TEST(ID3v2FileWrite, RefusedWritesLeaveTheFileAsItWas)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    TempFolder temp;
    // The unprivileged user must be able to pass through the outer folder; otherwise the load
    // would fail before any write is tried.
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
    };
    // The first folder would let anyone put a new file in place of the old one, so the refusal has
    // to come from the file's own mode. In the second the file itself is writable, but no new file
    // can be made beside it.
    const Case cases[] = {
        {"read-only file in a writable folder", 0777, 0444},
        {"writable file in a read-only folder", 0755, 0666},
    };
    for (const Case& c : cases) {
        const std::string folder = temp / c.name;
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        std::string path = folder + "/song.mp3";
        WriteFile(path, TaggedFile());
        // The modes are set with chmod after the file is written, since the umask can strip bits
        // from a mode given to mkdir but not from this one.
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        EXPECT_EQ(testing_support::RunAsNobody(retitleAsChild, path.data()), 1) << c.name;
        EXPECT_EQ(ReadFile(path), TaggedFile()) << c.name;
        EXPECT_TRUE(HiddenEntries(folder).empty()) << c.name;
    }
}

// Each failed step returns its own number, so the result compared in the test names the step.
int retitleOnFullVolume(const std::string&, const std::string& volume)
{
    // The volume holds 1 MiB: the file fits once, not twice.
    const std::string path = volume + "/song.mp3";
    // The audio is 614,400 bytes. Two copies need 1,228,800, more than the volume's 1,048,576.
    const std::string bytes = Tag(3, 0, Frame3("TIT2", std::string("\0Old", 4))) + std::string(600 << 10, '\x42');
    WriteFile(path, bytes);
    // Reading the file back proves that the first copy fitted, so the later -1 comes from the
    // rewrite.
    if (ReadFile(path) != bytes)
        return 10;
    if (retitle(path) != -1)
        return 11;
    if (ReadFile(path) != bytes)
        return 12;
    return HiddenEntries(volume).empty() ? 0 : 13;
}

TEST(ID3v2FileWrite, AFullDiskLeavesTheFileAsItWas)
{
    TempFolder temp;
    const int result = testing_support::RunWithPrivateVolume(temp.Path(), retitleOnFullVolume);
    if (result == testing_support::kNoPrivateVolume)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(result, 0);
}

TEST(ID3v2FileWrite, LinksStayLinksAndPermissionsStay)
{
    TempFolder temp;
    const std::string target = temp / "target.mp3";
    const std::string link = temp / "link.mp3";
    WriteFile(target, TaggedFile());
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // The link's target is relative, so it resolves from the link's own folder and not from the
    // working directory.
    ASSERT_EQ(symlink("target.mp3", link.c_str()), 0);
    ASSERT_EQ(retitle(link), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const std::string written = ReadFile(target);
    EXPECT_NE(written.find(Frame3("TIT2", std::string("\0New", 4))), std::string::npos);
    EXPECT_TRUE(written.ends_with(kAudio));
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(HiddenEntries(temp.Path()).empty());
}

TEST(ID3v2FileWrite, RemoveID3v2Tag)
{
    TempFolder temp;
    const std::string path = temp / "song.mp3";
    const std::string title = Frame3("TIT2", std::string("\0T", 2));
    struct Case {
        const char* name;
        std::string before;
        int32 status;
        std::string after;
    };
    // A footer adds 10 bytes that the tag size in the header leaves out, so removal must take them
    // too or "3DI" would stay before the audio. A file without a tag counts as success, while a
    // size of 5000 that the file cannot hold gives -1 and changes nothing.
    const Case cases[] = {
        {"ID3v2.3 tag with padding", Tag(3, 0, title, 300) + kAudio, 0, kAudio},
        {"ID3v2.4 tag with a footer", Tag(4, 0x10, title) + std::string("3DI\x04\x00\x10", 6) + Synchsafe(uint32(title.size())) + kAudio, 0,
            kAudio},
        {"ID3v2.2 tag", Tag(2, 0, "TT2\x00\x00\x02\x00T") + kAudio, 0, kAudio},
        {"no tag", kAudio, 0, kAudio},
        {"tag claims more than the file holds", Header(3, 0, 5000) + kAudio, -1, Header(3, 0, 5000) + kAudio},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.before);
        EXPECT_EQ(RemoveID3v2Tag(path.c_str()), c.status) << c.name;
        EXPECT_EQ(ReadFile(path), c.after) << c.name;
    }
    EXPECT_EQ(RemoveID3v2Tag((temp / "missing.mp3").c_str()), -1);
    EXPECT_TRUE(HiddenEntries(temp.Path()).empty());
}

} // namespace
