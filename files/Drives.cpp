// Drives, volumes and shares from the mount table and sysfs.
#include "files/Drives.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DirectoryReader.h"
#include "platform/MountTable.h"
#include "platform/StandardFolders.h"

using platform::MountEntry;

namespace {

// Mounts the system makes for itself (runtime folders, device nodes) are no drives.
bool isSystemMountPoint(const std::string& point)
{
    // A prefix counts only as whole path components: "/dev" and "/dev/shm" match, "/development"
    // doesn't. The comparison comes first and fails for shorter paths, which keeps the index after
    // it within the text.
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run", "/boot/efi"})
        if (point.compare(0, std::strlen(prefix), prefix) == 0
            && (point.size() == std::strlen(prefix) || point[std::strlen(prefix)] == '/'))
            return true;
    return false;
}

// Makes a share entry from names alone, without touching the share. The network flag is what keeps
// UpdateDriveSpace from querying it later, and the not-shown sizes and missing dates come out as
// empty texts in FormatSize and FormatDate.
FileInfo shareEntry(const char* name, const char* mountPoint)
{
    FileInfo share{};
    share.SetNameAndRoot(name, mountPoint);
    share.SetType("Network share point");
    share.flags = kFileDrive | kFileNetwork;
    share.size = share.size_on_disk = kSizeNotShown;
    share.created_date = share.last_modified_date = share.last_accessed_date = kNoPackedTime;
    return share;
}

// The shares "gio mount" made live as folders of the desktop's own file system in the
// user's runtime folder. They are named by their folders and never entered: a share
// whose server went away would hang whoever looks inside.
void addDesktopShares(TArray<FileInfo>& shares, const std::atomic<bool>* cancel)
{
    const std::string runtime = platform::RuntimeFolder();
    if (runtime.empty())
        return;
    const std::string folder = runtime + "/gvfs";
    platform::DirectoryReader reader;
    if (reader.Open(folder.c_str()) != 0)
        return;
    platform::DirEntry entry;
    // Only the names are read: a kind the file system does not give would take a stat.
    while (reader.Next(entry, false) == 1) {
        // Asked before each entry; shares added up to then stay in the array.
        if (cancel != nullptr && cancel->load())
            return;
        const std::string name(entry.name);
        if (name.empty() || name[0] == '.')
            continue;
        shares.Add(shareEntry(name.c_str(), (folder + "/" + name).c_str()));
    }
}

// Linux can mount onto a single file as well as a folder; GetDrives uses this to drop such mounts.
// A path whose query fails counts as no folder.
bool isFolder(const std::string& path)
{
    platform::EntryStat stat;
    return platform::StatPath(path.c_str(), stat) == 0 && stat.kind == platform::EntryKind::Folder;
}

// The mounts that are visible at their mount point (a later mount hides an earlier one).
std::vector<MountEntry> visibleMounts()
{
    std::vector<MountEntry> table = platform::ReadMountTable();
    std::vector<MountEntry> visible;
    for (size_t i = 0; i < table.size(); ++i) {
        bool hidden = false;
        // Only later entries are compared: of "/mnt/a", "/mnt/b", "/mnt/a" the first is dropped
        // and the other two stay, in table order.
        for (size_t k = i + 1; k < table.size() && !hidden; ++k)
            hidden = table[k].mountPoint == table[i].mountPoint;
        if (!hidden)
            visible.push_back(table[i]);
    }
    return visible;
}

// The last path component, "usb" for "/media/usb". The root has none and would get an empty name,
// hence its fixed text.
PString displayNameOf(const std::string& mountPoint)
{
    if (mountPoint == "/")
        return PString("File System");
    return PString(mountPoint.substr(mountPoint.rfind('/') + 1));
}

// The text must be a string literal or live as long as one, since the struct is returned by value
// and only carries the pointer.
struct DriveKind {
    FileFlags flags;
    const char* typeText;
};

// The first match wins, so the order is part of the result: a memory file system is known by its
// type before a device is asked, and a device with both the optical and the removable bit is a CD
// drive. One with none of the tested bits counts as a local disk.
DriveKind driveKindOf(const MountEntry& mount)
{
    if (platform::IsMemoryFileSystem(mount.fsType))
        return {kFileDrive | kFileRAMDisk, "RAM Disk"};
    uint32 device = platform::QueryBlockDevice(mount.major, mount.minor);
    if (device & platform::kBlockRamDisk)
        return {kFileDrive | kFileRAMDisk, "RAM Disk"};
    if (device & platform::kBlockOptical)
        return {kFileDrive | kFileCDROM, "CD Drive"};
    if (device & (platform::kBlockRemovable | platform::kBlockHotplug))
        return {kFileDrive | kFileRemovableDrive, "Removable Disk"};
    return {kFileDrive | kFileFixedDrive, "Local Disk"};
}

// For a drive, size holds the total and size_on_disk the free bytes. The query fills local
// variables, so a failure leaves the entry's former values in place.
void fillSpace(FileInfo& drive)
{
    uint64_t total = 0, free = 0;
    if (platform::QueryVolumeSpace(drive.RootPath(), total, free) == 0) {
        drive.size = total;
        drive.size_on_disk = free;
    }
}

} // namespace

void GetDrives(TArray<FileInfo>& drives)
{
    std::vector<MountEntry> mounts = visibleMounts();
    // "/" leads even when the table lists it later.
    std::stable_partition(mounts.begin(), mounts.end(), [](const MountEntry& m) { return m.mountPoint == "/"; });
    bool haveRoot = false;
    for (const MountEntry& mount : mounts) {
        const bool isRoot = mount.mountPoint == "/";
        // The root is listed whatever its file system is. For the others the order matters:
        // isFolder queries the path itself, so it comes last, after network mounts are ruled out,
        // because a dead server could block it.
        if (!isRoot && (platform::IsPseudoFileSystem(mount.fsType) || platform::IsNetworkFileSystem(mount.fsType)
                           || isSystemMountPoint(mount.mountPoint) || !isFolder(mount.mountPoint)))
            continue;
        if (isRoot && haveRoot)
            continue;
        haveRoot = haveRoot || isRoot;
        FileInfo drive{};
        drive.SetNameAndRoot(displayNameOf(mount.mountPoint).String(), mount.mountPoint.c_str());
        DriveKind kind = driveKindOf(mount);
        drive.flags = kind.flags;
        drive.SetType(kind.typeText);
        drive.created_date = drive.last_modified_date = drive.last_accessed_date = kNoPackedTime;
        // Must follow SetNameAndRoot, as the query uses the entry's root path.
        fillSpace(drive);
        drives.Add(drive);
    }
}

void UpdateDriveSpace(TArray<FileInfo>& drives)
{
    for (FileInfo& drive : drives)
        if ((drive.flags & kFileNetwork) == 0)
            fillSpace(drive);
}

bool ReadVolumeInfo(TArray<VolumeInfo>& volumes)
{
    for (const MountEntry& mount : visibleMounts()) {
        // Linux gives major number 0 to mounts without a block device of their own, so there is
        // nothing to query for them.
        if (mount.major == 0 || platform::IsPseudoFileSystem(mount.fsType))
            continue;
        uint32 device = platform::QueryBlockDevice(mount.major, mount.minor);
        if ((device & platform::kBlockKnown) == 0)
            continue;
        int32 flags = kVolumeMounted | kVolumeReadable;
        // Writing needs both: a mount that isn't read-only and a device that isn't.
        if (!mount.readOnly && (device & platform::kBlockReadOnly) == 0)
            flags |= kVolumeWriteable;
        if (device & platform::kBlockRemovable)
            flags |= kVolumeRemovableMedium;
        if (device & platform::kBlockHotplug)
            flags |= kVolumeHotplug;
        // Solid state is concluded by exclusion: a known device that is neither rotational,
        // optical nor a RAM disk. A removable device can get this bit too.
        if ((device & (platform::kBlockRotational | platform::kBlockOptical | platform::kBlockRamDisk)) == 0)
            flags |= kVolumeSolidState;
        volumes.Add(VolumeInfo{PString(mount.source), PString(mount.mountPoint), flags});
    }
    return volumes.Count() > 0;
}

FileFlags FileFlagsFromVolumeFlags(int32 volumeFlags)
{
    static const struct {
        int32 volume;
        FileFlags flag;
    } kMap[] = {{kVolumeReadable, kFileMediumReadable}, {kVolumeWriteable, kFileMediumWriteable},
        {kVolumeErasable, kFileMediumErasable}, {kVolumeRemovableMedium, kFileRemovableMedium},
        {kVolumeHotplug, kFileHotplug}, {kVolumeSolidState, kFileSSD}, {kVolumeMounted, kFileMediumMounted}};
    FileFlags flags = 0;
    // The two sets of bits are numbered independently, so they are translated one by one: readable
    // and mounted (0x81) give kFileMediumReadable and kFileMediumMounted. A volume bit without a
    // row in the table is dropped.
    for (const auto& entry : kMap)
        if (volumeFlags & entry.volume)
            flags |= entry.flag;
    return flags;
}

void GetNetworkDrives(TArray<FileInfo>& shares, const std::atomic<bool>* cancel)
{
    // Asked before the mount table is read, then again for each mount and each desktop share, so a
    // cancelled call ends soon but may leave a partial list.
    if (cancel != nullptr && cancel->load())
        return;
    for (const MountEntry& mount : visibleMounts()) {
        if (cancel != nullptr && cancel->load())
            return;
        if (!platform::IsNetworkFileSystem(mount.fsType))
            continue;
        // Both texts come from the mount table, so no server is contacted.
        shares.Add(shareEntry(mount.source.c_str(), mount.mountPoint.c_str()));
    }
    addDesktopShares(shares, cancel);
}
