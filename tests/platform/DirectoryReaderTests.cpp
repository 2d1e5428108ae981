// The directory reader against real folders: every kind of entry, links never followed.
#include "platform/DirectoryReader.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"

using namespace platform;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Real files, folders, pipes and links are created in a temporary folder and read back through
// DirectoryReader, whose results are compared with what was made or with stat. A reader is opened
// once and then asked for entries until Next returns 0; a negative status is an error, which is
// why readAll checks the last one after its loop. readAll collects the entries by name, since a
// directory gives them in no fixed order. Later tests cover reading ahead, opening a child folder
// and probing access.
std::map<std::string, EntryStat> readAll(const std::string& path, bool withStat = true)
{
    DirectoryReader reader;
    EXPECT_EQ(reader.Open(path.c_str()), 0);
    std::map<std::string, EntryStat> entries;
    DirEntry entry;
    int status;
    while ((status = reader.Next(entry, withStat)) > 0)
        entries[std::string(entry.name)] = entry.stat;
    EXPECT_EQ(status, 0);
    return entries;
}

TEST(DirectoryReader, ReadsEveryKindOfEntry)
{
    TempFolder temp;
    WriteFile(temp / "sample.wav", std::string(5000, 'x'));
    WriteFile(temp / ".hidden", "h");
    ASSERT_EQ(mkdir((temp / ".config").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("sample.wav", (temp / "to-file").c_str()), 0);
    ASSERT_EQ(symlink(".config", (temp / "to-folder").c_str()), 0);
    // This link points to itself, so following it would fail; it must still be listed as a link,
    // and not as one to a folder.
    ASSERT_EQ(symlink("loop", (temp / "loop").c_str()), 0);

    // The kind has to be right even when no metadata is asked for, so callers can tell folders
    // from files in the cheaper mode. The seven entries include the hidden ones but not "." and
    // "..".
    for (bool withStat : {true, false}) {
        auto entries = readAll(temp.Path(), withStat);
        ASSERT_EQ(entries.size(), 7u) << "withStat " << withStat;
        EXPECT_EQ(entries.count("."), 0u);
        EXPECT_EQ(entries.count(".."), 0u);
        EXPECT_EQ(entries["sample.wav"].kind, EntryKind::File);
        EXPECT_EQ(entries[".config"].kind, EntryKind::Folder);
        EXPECT_EQ(entries["pipe"].kind, EntryKind::Fifo);
        EXPECT_EQ(entries["to-file"].kind, EntryKind::Link);
        EXPECT_EQ(entries["loop"].kind, EntryKind::Link);
    }
    auto entries = readAll(temp.Path());
    EXPECT_EQ(entries["sample.wav"].size, 5000u);
    // Space on disk is given out in blocks, so just a lower bound is checked for the 5000 bytes.
    EXPECT_GE(entries["sample.wav"].sizeOnDisk, 4096u);
    EXPECT_GT(entries["sample.wav"].modifiedTime, 1600000000);
    EXPECT_TRUE(entries["to-folder"].linkToFolder);
    EXPECT_FALSE(entries["to-file"].linkToFolder);
    EXPECT_FALSE(entries["loop"].linkToFolder);
    // The link itself is described, not its target.
    EXPECT_EQ(entries["to-file"].size, std::string("sample.wav").size());

    // Device and inode name the file: the reader's are those of the entry (the link
    // itself), StatFollowingLinks gives the target's.
    struct stat config;
    // The system's stat follows links, but this path is the folder itself, so its numbers serve as
    // the reference both for the entry and for the target of "to-folder".
    ASSERT_EQ(stat((temp / ".config").c_str(), &config), 0);
    EXPECT_EQ(entries[".config"].inode, uint64_t(config.st_ino));
    EXPECT_EQ(entries[".config"].device, uint64_t(config.st_dev));
    EXPECT_NE(entries["to-folder"].inode, uint64_t(config.st_ino));
    EntryStat followed;
    ASSERT_EQ(StatFollowingLinks((temp / "to-folder").c_str(), followed), 0);
    EXPECT_EQ(followed.inode, uint64_t(config.st_ino));
    EXPECT_EQ(followed.device, uint64_t(config.st_dev));
}

TEST(DirectoryReader, EmptyFolderAndErrors)
{
    TempFolder temp;
    EXPECT_TRUE(readAll(temp.Path()).empty());
    DirectoryReader reader;
    // Failures come back as negative errno values, and the same reader can be used for another
    // Open after one.
    EXPECT_EQ(reader.Open((temp / "missing").c_str()), -ENOENT);
    WriteFile(temp / "file", "x");
    EXPECT_EQ(reader.Open((temp / "file").c_str()), -ENOTDIR);
}

TEST(DirectoryReader, OpenChildRefusesLinks)
{
    TempFolder temp;
    ASSERT_EQ(mkdir((temp / "real").c_str(), 0755), 0);
    ASSERT_EQ(symlink("real", (temp / "link").c_str()), 0);
    DirectoryReader parent, child;
    ASSERT_EQ(parent.Open(temp.Path().c_str()), 0);
    EXPECT_EQ(child.OpenChild(parent, "real"), 0);
    // The name is looked up inside the parent that is already open. Systems differ in which error
    // they give when a link is met where a folder is required, so both are accepted.
    int status = child.OpenChild(parent, "link");
    EXPECT_TRUE(status == -ELOOP || status == -ENOTDIR) << status;
}

TEST(DirectoryReader, ListsManyEntriesCompletely)
{
    TempFolder temp;
    // Enough entries for the metadata read ahead to be shared between threads.
    const int count = 9000;
    const std::string prefix = "file with a fairly long name number ";
    // Each size follows from the number in the name, for example 9 % 7 = 2 bytes for file 9, so
    // metadata handed to the wrong entry is found out below.
    for (int i = 0; i < count; ++i)
        WriteFile(temp / (prefix + std::to_string(i)), std::string(size_t(i % 7), 'x'));
    EXPECT_EQ(readAll(temp.Path()).size(), size_t(count));

    // Reading ahead, at the start or after some entries (more than one buffer remains), with
    // or without the metadata, counts what is left and then gives each remaining entry once
    // with its own metadata.
    for (bool withStats : {false, true}) {
        for (int walkedFirst : {0, 1, 700}) {
            SCOPED_TRACE(std::string(withStats ? "with" : "without") + " metadata after " + std::to_string(walkedFirst));
            DirectoryReader reader;
            ASSERT_EQ(reader.Open(temp.Path().c_str()), 0);
            std::map<std::string, int> seen;
            DirEntry entry;
            for (int i = 0; i < walkedFirst; ++i) {
                // The first entries are taken without metadata, so the reading ahead starts in the
                // middle of the directory. After 700 of them it must report 8300 left.
                ASSERT_EQ(reader.Next(entry, false), 1);
                ++seen[std::string(entry.name)];
            }
            EXPECT_EQ(withStats ? reader.ReadAheadWithStats(4) : reader.ReadAhead(), count - walkedFirst);
            int status;
            // Metadata is wanted here in both modes: after the plain ReadAhead it has to be
            // fetched now, and after ReadAheadWithStats it must be the one already read for this
            // entry.
            while ((status = reader.Next(entry)) > 0) {
                EXPECT_EQ(entry.stat.kind, EntryKind::File);
                const int number = std::stoi(std::string(entry.name.substr(prefix.size())));
                ASSERT_EQ(entry.stat.size, uint64_t(number % 7)) << entry.name;
                ++seen[std::string(entry.name)];
            }
            EXPECT_EQ(status, 0);
            // The number of names shows that none is missing, and the count of 1 for each shows
            // that none was given twice, also across the change from walking to reading ahead.
            EXPECT_EQ(seen.size(), size_t(count));
            for (const auto& [name, times] : seen)
                ASSERT_EQ(times, 1) << name;
            EXPECT_EQ(reader.ReadAhead(), 0);
        }
    }
}

// The status is turned into a small positive code: 1 for denied, 2 for opened and 3 for any other
// result.
int probeAsChild(void* path)
{
    int status = ProbeFolder(static_cast<const char*>(path));
    return status == -EACCES ? 1 : (status == 0 ? 2 : 3);
}

TEST(DirectoryReader, ProbeFolderTellsDeniedFromMissing)
{
    TempFolder temp;
    // The other user must be able to pass through the temporary folder itself, or "open" would be
    // denied just like "locked".
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir((temp / "locked").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((temp / "open").c_str(), 0755), 0);
    EXPECT_EQ(ProbeFolder((temp / "open").c_str()), 0);
    EXPECT_EQ(ProbeFolder((temp / "missing").c_str()), -ENOENT);
    // Permission bits do not hold root back, and other users cannot switch identity, so the denied
    // case needs root that gives up its rights. The checks above run for any user.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    std::string locked = temp / "locked";
    std::string open = temp / "open";
    EXPECT_EQ(testing_support::RunAsNobody(probeAsChild, locked.data()), 1);
    EXPECT_EQ(testing_support::RunAsNobody(probeAsChild, open.data()), 2);
}

} // namespace
