// The mounted file systems: the mount table, the kind of device behind a mount, its
// space, and a wait for changes of the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MountEntry {
    std::string mountPoint;   // unescaped
    std::string root;         // the folder of the file system mounted there ("/" for a whole one)
    std::string fsType;
    std::string source;
    uint32_t major = 0;
    uint32_t minor = 0;
    bool readOnly = false;
};

// Parses one line of /proc/self/mountinfo. False for a malformed line.
bool ParseMountInfoLine(std::string_view line, MountEntry& entry);

// Every line of /proc/self/mountinfo that parses, in table order. Empty when unreadable.
std::vector<MountEntry> ReadMountTable();

// Kernel and virtual file systems that hold no user files (proc, sysfs, cgroup, ...).
bool IsPseudoFileSystem(std::string_view fsType);
// NFS, SMB/CIFS, SSHFS and other file systems reached over the network.
bool IsNetworkFileSystem(std::string_view fsType);
// File systems kept in memory (tmpfs, ramfs).
bool IsMemoryFileSystem(std::string_view fsType);

// The mount whose mount point holds the path (longest prefix); null when none does.
const MountEntry* FindMountFor(const std::vector<MountEntry>& table, std::string_view absolutePath);

// Total and free bytes of the file system holding path. 0 or -errno. Never call it on a
// network mount from a thread that must not block: a dead server makes it hang.
int QueryVolumeSpace(const char* path, uint64_t& totalBytes, uint64_t& freeBytes);

// What sysfs says about the block device major:minor (a partition answers for its disk).
enum BlockDeviceBits : uint32_t {
    kBlockRemovable = 0x1,   // removable medium
    kBlockHotplug = 0x2,     // on a hot-pluggable bus (USB, MMC, FireWire)
    kBlockRotational = 0x4,
    kBlockOptical = 0x8,
    kBlockReadOnly = 0x10,
    kBlockRamDisk = 0x20,    // brd or zram
    kBlockKnown = 0x80000000 // sysfs has the device
};
uint32_t QueryBlockDevice(uint32_t major, uint32_t minor);

// Reports changes of the mount table: the kernel marks /proc/self/mountinfo with POLLPRI.
class MountChangeMonitor {
public:
    MountChangeMonitor() = default;
    ~MountChangeMonitor();
    MountChangeMonitor(const MountChangeMonitor&) = delete;
    MountChangeMonitor& operator=(const MountChangeMonitor&) = delete;

    int Open(); // 0 or -errno
    int Fd() const { return fFd; }
    // Call after poll() saw POLLPRI: rereads the table so that the next change is seen.
    std::vector<MountEntry> Acknowledge();

private:
    int fFd = -1;
};

} // namespace platform
