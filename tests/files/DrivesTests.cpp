// Drives and shares of the running system.
#include "files/Drives.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs against the real mounts of the machine, so most checks state what must hold on any system
// rather than fixed lists. The drive list must start with the root and contain no network share;
// shares come from a separate call. Space updates and flag conversion are tested with made-up
// input.
TEST(Drives, RootComesFirstWithItsSpace)
{
    TArray<FileInfo> drives;
    GetDrives(drives);
    ASSERT_GE(drives.Count(), 1);
    const FileInfo& root = drives[0];
    EXPECT_STREQ(root.RootPath(), "/");
    EXPECT_STREQ(root.name, "File System");
    EXPECT_TRUE(root.flags & kFileDrive);
    EXPECT_GT(root.size, 0u);
    EXPECT_LE(root.size_on_disk, root.size);
    for (const FileInfo& drive : drives) {
        EXPECT_EQ(drive.RootPath()[0], '/');
        EXPECT_EQ(drive.flags & kFileNetwork, 0u) << drive.RootPath();
        EXPECT_NE(std::strncmp(drive.RootPath(), "/proc", 5), 0);
        EXPECT_FALSE(drive.DriveKindText().IsEmpty());
    }
}

TEST(Drives, UpdateDriveSpaceKeepsFailedEntries)
{
    TArray<FileInfo> drives;
    FileInfo gone{};
    gone.SetNameAndRoot("Gone", "/no/such/mount");
    gone.flags = kFileDrive | kFileRemovableDrive;
    gone.size = 77;
    drives.Add(gone);
    FileInfo network = gone;
    // The root / exists, so a size that stays 0 shows that network entries are not queried.
    network.SetNameAndRoot("server:/x", "/");
    network.flags = kFileDrive | kFileNetwork;
    network.size = 0;
    drives.Add(network);
    UpdateDriveSpace(drives);
    EXPECT_EQ(drives[0].size, 77u);
    EXPECT_EQ(drives[1].size, 0u);
}

TEST(Drives, VolumesAndShares)
{
    TArray<VolumeInfo> volumes;
    bool any = ReadVolumeInfo(volumes);
    // A system that reports no volumes passes: the result only has to agree with the list.
    EXPECT_EQ(any, volumes.Count() > 0);
    for (const VolumeInfo& volume : volumes) {
        EXPECT_TRUE(volume.mountPath.StartsWith("/"));
        EXPECT_TRUE(volume.flags & kVolumeMounted);
    }
    EXPECT_EQ(FileFlagsFromVolumeFlags(kVolumeSolidState | kVolumeReadable), kFileSSD | kFileMediumReadable);
    // Seven bits go in and seven come out, as bits 18 to 24.
    EXPECT_EQ(FileFlagsFromVolumeFlags(0x1F | 0x20 | 0x80), 0x1FC0000u);

    TArray<FileInfo> shares;
    // Already set, so the call must give up before adding a share.
    std::atomic<bool> cancel{true};
    GetNetworkDrives(shares, &cancel);
    EXPECT_EQ(shares.Count(), 0);
    GetNetworkDrives(shares, nullptr);
    for (const FileInfo& share : shares) {
        EXPECT_EQ(share.flags, uint32(kFileDrive | kFileNetwork));
        EXPECT_STREQ(share.type, "Network share point");
        EXPECT_EQ(share.size, kSizeNotShown);
    }
}

} // namespace
