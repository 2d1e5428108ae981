// Mount table parsing and queries.
#include "platform/MountTable.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. With parses false the fields after it are not looked at.
struct MountLineCase {
    const char* name;
    const char* line;
    bool parses;
    const char* mountPoint;
    const char* fsType;
    uint32_t major, minor;
    bool readOnly;
};

class MountInfoLineTest : public testing::TestWithParam<MountLineCase> {};

TEST_P(MountInfoLineTest, Parses)
{
    const MountLineCase& c = GetParam();
    MountEntry entry;
    ASSERT_EQ(ParseMountInfoLine(c.line, entry), c.parses);
    if (!c.parses)
        return;
    EXPECT_EQ(entry.mountPoint, c.mountPoint);
    EXPECT_EQ(entry.fsType, c.fsType);
    EXPECT_EQ(entry.major, c.major);
    EXPECT_EQ(entry.minor, c.minor);
    EXPECT_EQ(entry.readOnly, c.readOnly);
}

// A lone "-" ends the optional fields, of which there may be none or several; a line without it is
// refused. Special characters are written as octal escapes: \040 is a space and \134 a backslash.
// A mount counts as read-only when "ro" stands on either side of the separator: the escaped_space
// line has it in the mount's own options, the escaped_backslash line in the file system's.
INSTANTIATE_TEST_SUITE_P(Cases, MountInfoLineTest,
    testing::Values(
        MountLineCase{"root", "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard", true, "/", "ext4", 254, 0, false},
        MountLineCase{"optional_fields", "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 shared:7 - ext3 /dev/root rw,errors=continue", true, "/mnt2", "ext3", 98, 0, false},
        MountLineCase{"escaped_space", "40 27 8:17 / /media/My\\040Disk ro,nosuid - vfat /dev/sdb1 rw", true, "/media/My Disk", "vfat", 8, 17, true},
        MountLineCase{"escaped_backslash", "40 27 8:17 / /mnt/a\\134b rw - vfat /dev/sdb1 ro", true, "/mnt/a\\b", "vfat", 8, 17, true},
        MountLineCase{"network", "50 27 0:52 / /srv/share rw - nfs4 host:/export rw,vers=4.2", true, "/srv/share", "nfs4", 0, 52, false},
        MountLineCase{"no_separator", "27 1 254:0 / / rw,relatime ext4 /dev/vda rw", false, "", "", 0, 0, false},
        MountLineCase{"bad_device", "27 1 254-0 / / rw - ext4 /dev/vda rw", false, "", "", 0, 0, false},
        MountLineCase{"relative_point", "27 1 254:0 / mnt rw - ext4 /dev/vda rw", false, "", "", 0, 0, false},
        MountLineCase{"truncated", "27 1 254:0 /", false, "", "", 0, 0, false},
        MountLineCase{"empty", "", false, "", "", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MountTable, ReadsTheRunningSystem)
{
    std::vector<MountEntry> table = ReadMountTable();
    ASSERT_FALSE(table.empty());
    const MountEntry* root = FindMountFor(table, "/");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->mountPoint, "/");
    // /proc/self is no mount point itself, so the answer is the nearest mount above it.
    const MountEntry* proc = FindMountFor(table, "/proc/self");
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc->mountPoint, "/proc");
    EXPECT_TRUE(IsPseudoFileSystem(proc->fsType));
}

TEST(MountTable, FindMountForMatchesWholeComponents)
{
    std::vector<MountEntry> table(3);
    table[0].mountPoint = "/";
    table[1].mountPoint = "/media/disk";
    table[2].mountPoint = "/media/disk2";
    EXPECT_EQ(FindMountFor(table, "/media/disk/x")->mountPoint, "/media/disk");
    EXPECT_EQ(FindMountFor(table, "/media/disk2")->mountPoint, "/media/disk2");
    // "/media/diskette" begins with the letters of "/media/disk", but the next character is not a
    // slash, so just the root holds it.
    EXPECT_EQ(FindMountFor(table, "/media/diskette")->mountPoint, "/");
}

TEST(MountTable, KindsOfFileSystems)
{
    EXPECT_TRUE(IsNetworkFileSystem("nfs"));
    EXPECT_TRUE(IsNetworkFileSystem("cifs"));
    EXPECT_TRUE(IsNetworkFileSystem("fuse.sshfs"));
    EXPECT_FALSE(IsNetworkFileSystem("ext4"));
    EXPECT_TRUE(IsPseudoFileSystem("cgroup2"));
    // tmpfs holds real files, though in memory, so it is kept apart from kernel views such as
    // cgroup2.
    EXPECT_FALSE(IsPseudoFileSystem("tmpfs"));
    EXPECT_TRUE(IsMemoryFileSystem("tmpfs"));
}

TEST(MountTable, VolumeSpace)
{
    uint64_t total = 0, free = 0;
    ASSERT_EQ(QueryVolumeSpace("/", total, free), 0);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    // Failure is a negative errno value in the result, as with the folder watcher.
    EXPECT_EQ(QueryVolumeSpace("/no/such/folder", total, free), -ENOENT);
}

TEST(MountTable, BlockDeviceOfRootIsKnownOrAbsent)
{
    std::vector<MountEntry> table = ReadMountTable();
    const MountEntry* root = FindMountFor(table, "/");
    ASSERT_NE(root, nullptr);
    uint32_t bits = QueryBlockDevice(root->major, root->minor);
    // Containers may mount an overlay (no block device); a real disk is known to sysfs.
    if (root->major != 0) {
        EXPECT_TRUE(bits & kBlockKnown);
    }
    // An unknown device gives no bits at all, so kBlockKnown separates "not known" from a known
    // device that has no other property.
    EXPECT_EQ(QueryBlockDevice(4095, 4095), 0u);
}

} // namespace
