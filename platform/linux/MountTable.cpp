// Mount table on Linux: /proc/self/mountinfo, statvfs and the block devices in sysfs.
#include "platform/MountTable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// The next space-separated field of a mountinfo line; empty at the end.
std::string_view nextField(std::string_view& line)
{
    size_t start = line.find_first_not_of(' ');
    // Clearing the line makes further calls return empty fields too, so a parser can ask for all
    // its fields first and check them afterwards.
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    size_t end = line.find(' ');
    std::string_view field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

// Mountinfo writes space, tab, newline and backslash as three octal digits after '\'.
std::string unescapeOctal(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // All three digits must lie inside the text. "\040" gives 4 * 8 = 32, a space.
        if (text[i] == '\\' && i + 3 < text.size()) {
            bool octal = true;
            int value = 0;
            for (size_t k = 1; k <= 3; ++k) {
                char c = text[i + k];
                if (c < '0' || c > '7') {
                    octal = false;
                    break;
                }
                value = value * 8 + (c - '0');
            }
            // Zero and values over 255 are no escaped byte; such text, like "\777" (511), is
            // copied as it stands.
            if (octal && value > 0 && value < 256) {
                out.push_back(char(value));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

bool parseUnsigned(std::string_view text, uint32_t& value)
{
    // Nine digits are at most 999999999, which fits in 32 bits, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint32_t(c - '0');
    }
    return true;
}

bool hasOption(std::string_view options, std::string_view option)
{
    while (!options.empty()) {
        size_t comma = options.find(',');
        // Options are compared whole, so "ro" is not found in "errors=remount-ro".
        if (options.substr(0, comma) == option)
            return true;
        if (comma == std::string_view::npos)
            break;
        options.remove_prefix(comma + 1);
    }
    return false;
}

bool inList(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view candidate : names)
        if (name == candidate)
            return true;
    return false;
}

// One read of up to 256 bytes, enough for the one-character sysfs flags it is used for. The line
// end is trimmed, so "1\n" compares equal to "1"; a file that can't be opened gives an empty
// string.
std::string readSmallFile(const std::string& path)
{
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[256];
    ssize_t got = read(fd, buffer, sizeof(buffer));
    if (got > 0)
        text.assign(buffer, size_t(got));
    close(fd);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The names of the file systems a root is commonly on, by their statfs magic.
std::string fileSystemNameOf(long magic)
{
    // Where long has 32 bits, a magic such as 0x9123683E arrives as a negative number; the cast
    // makes it match its case.
    switch (static_cast<unsigned long>(magic)) {
    // ext2 and ext3 share this magic and therefore also get this name.
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x858458F6: return "ramfs";
    case 0x794C7630: return "overlay";
    case 0x9123683E: return "btrfs";
    case 0x58465342: return "xfs";
    default: return "unknown";
    }
}

// Inside a chroot the mount holding "/" lies outside the process's root and the kernel
// leaves it out of mountinfo. Every path still lies on some file system, so the root is
// described from stat and statfs of "/" itself.
void addUnlistedRoot(std::vector<MountEntry>& table)
{
    for (const MountEntry& entry : table)
        if (entry.mountPoint == "/")
            return;
    struct stat rootStat;
    struct statfs rootFs;
    if (stat("/", &rootStat) != 0 || statfs("/", &rootFs) != 0)
        return;
    MountEntry root;
    root.mountPoint = "/";
    root.root = "/";
    root.fsType = fileSystemNameOf(rootFs.f_type);
    // major and minor are function-like macros from sys/sysmacros.h, so they expand only before a
    // parenthesis and leave the members of the same name alone.
    root.major = major(rootStat.st_dev);
    root.minor = minor(rootStat.st_dev);
    root.readOnly = (rootFs.f_flags & ST_RDONLY) != 0;
    // At the front, as the mount below all others. The source stays at its default, since stat and
    // statfs don't tell it.
    table.insert(table.begin(), std::move(root));
}

std::vector<MountEntry> readTableFrom(int fd)
{
    std::vector<MountEntry> table;
    std::string text;
    char buffer[16 * 1024];
    // Rewinding lets MountChangeMonitor read the table again through the descriptor it keeps open.
    if (lseek(fd, 0, SEEK_SET) < 0)
        return table;
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
    }
    // Parsing waits until the whole text is in, because a line may be split between two reads.
    // Lines that don't parse are left out.
    std::string_view rest(text);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        MountEntry entry;
        if (ParseMountInfoLine(rest.substr(0, end), entry))
            table.push_back(std::move(entry));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    // An empty table stays empty, so callers can tell a failed read from a system with mounts.
    if (!table.empty())
        addUnlistedRoot(table);
    return table;
}

} // namespace

// For "29 1 8:2 / /home rw,relatime shared:1 - ext4 /dev/sda2 rw" the result is device 8:2, root
// "/", mount point "/home" and type ext4, not read-only. On false the entry may be partly filled
// and should be dropped.
bool ParseMountInfoLine(std::string_view line, MountEntry& entry)
{
    std::string_view mountId = nextField(line);
    std::string_view parentId = nextField(line);
    std::string_view device = nextField(line);
    std::string_view root = nextField(line);
    std::string_view mountPoint = nextField(line);
    std::string_view mountOptions = nextField(line);
    uint32_t unused;
    if (!parseUnsigned(mountId, unused) || !parseUnsigned(parentId, unused) || root.empty()
        || mountPoint.empty() || mountOptions.empty())
        return false;
    size_t colon = device.find(':');
    if (colon == std::string_view::npos || !parseUnsigned(device.substr(0, colon), entry.major)
        || !parseUnsigned(device.substr(colon + 1), entry.minor))
        return false;
    // Optional fields ("shared:1", "master:2" ...) run up to a lone "-".
    for (;;) {
        std::string_view field = nextField(line);
        // The line ended before the lone "-", so the type is missing.
        if (field.empty())
            return false;
        if (field == "-")
            break;
    }
    std::string_view fsType = nextField(line);
    std::string_view source = nextField(line);
    std::string_view superOptions = nextField(line);
    if (fsType.empty())
        return false;
    entry.root = unescapeOctal(root);
    entry.mountPoint = unescapeOctal(mountPoint);
    entry.fsType = unescapeOctal(fsType);
    entry.source = unescapeOctal(source);
    // Read-only can be set on this mount alone or on the file system as a whole; either is enough.
    entry.readOnly = hasOption(mountOptions, "ro") || hasOption(superOptions, "ro");
    return entry.mountPoint[0] == '/';
}

std::vector<MountEntry> ReadMountTable()
{
    int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::vector<MountEntry> table = readTableFrom(fd);
    close(fd);
    return table;
}

bool IsPseudoFileSystem(std::string_view fsType)
{
    // The names are compared whole, including the part after "fuse.", so a plain "fuse" is in
    // neither this list nor the network one.
    return inList(fsType, {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs",
        "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "pstore", "bpf",
        "binfmt_misc", "autofs", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs", "nfsd",
        "fuse.gvfsd-fuse", "fuse.portal"});
}

bool IsNetworkFileSystem(std::string_view fsType)
{
    return inList(fsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
        "glusterfs", "fuse.sshfs", "fuse.glusterfs", "fuse.s3fs", "fuse.rclone", "davfs",
        "fuse.davfs2", "lustre", "gfs2", "ocfs2"});
}

bool IsMemoryFileSystem(std::string_view fsType)
{
    // Neither name is in the list of IsPseudoFileSystem: these file systems hold files of users
    // and programs.
    return fsType == "tmpfs" || fsType == "ramfs";
}

// Picks the longest mount point that holds the path. The result points into the table and is valid
// only while the table is unchanged; it is null when no entry holds the path.
const MountEntry* FindMountFor(const std::vector<MountEntry>& table, std::string_view absolutePath)
{
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : table) {
        std::string_view point = entry.mountPoint;
        // The character after the prefix must be '/', so "/home" holds "/home/a" but not
        // "/homework". The size test comes first and keeps the index inside the path.
        bool holds = point == "/"
            || (absolutePath.substr(0, point.size()) == point
                && (absolutePath.size() == point.size() || absolutePath[point.size()] == '/'));
        // Later lines mount over earlier ones at the same point.
        if (holds && (best == nullptr || point.size() >= best->mountPoint.size()))
            best = &entry;
    }
    return best;
}

int QueryVolumeSpace(const char* path, uint64_t& totalBytes, uint64_t& freeBytes)
{
    struct statvfs info;
    if (statvfs(path, &info) != 0)
        return -errno;
    // Widened before multiplying, so large volumes don't overflow where the block counts have 32
    // bits. On failure both outputs are left untouched.
    totalBytes = uint64_t(info.f_blocks) * info.f_frsize;
    // f_bavail leaves out the blocks reserved for the superuser, so free plus used space can be
    // less than the total.
    freeBytes = uint64_t(info.f_bavail) * info.f_frsize;
    return 0;
}

uint32_t QueryBlockDevice(uint32_t major, uint32_t minor)
{
    char link[64];
    std::snprintf(link, sizeof(link), "/sys/dev/block/%u:%u", major, minor);
    // The link leads to the device's real folder, whose path also names the buses above it; the
    // hotplug test below needs that. realpath allocates the result, which has to be freed.
    char* resolved = realpath(link, nullptr);
    if (resolved == nullptr)
        return 0;
    std::string device(resolved);
    std::free(resolved);
    // A partition's own folder lacks the disk's attributes; they live one level up.
    if (access((device + "/partition").c_str(), F_OK) == 0)
        device.erase(device.rfind('/'));
    std::string name = device.substr(device.rfind('/') + 1);

    uint32_t bits = kBlockKnown;
    // An attribute that can't be read gives an empty string and so leaves its bit unset.
    if (readSmallFile(device + "/removable") == "1")
        bits |= kBlockRemovable;
    if (readSmallFile(device + "/queue/rotational") == "1")
        bits |= kBlockRotational;
    if (readSmallFile(device + "/ro") == "1")
        bits |= kBlockReadOnly;
    if (name.compare(0, 2, "sr") == 0 || major == 11)
        bits |= kBlockOptical;
    // "zram0" does not begin with "ram", so it needs a test of its own.
    if (name.compare(0, 3, "ram") == 0 || name.compare(0, 4, "zram") == 0)
        bits |= kBlockRamDisk;
    // Searched in the whole path and as the start of a folder name, so "/usb" also finds a
    // controller's "/usb1".
    for (const char* bus : {"/usb", "/mmc", "/firewire", "/ieee1394"})
        if (device.find(bus) != std::string::npos)
            bits |= kBlockHotplug;
    return bits;
}

MountChangeMonitor::~MountChangeMonitor()
{
    if (fFd >= 0)
        close(fFd);
}

int MountChangeMonitor::Open()
{
    // A second call keeps the descriptor already open and succeeds.
    if (fFd >= 0)
        return 0;
    fFd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fFd < 0)
        return -errno;
    // Reading the table once arms the change mark.
    readTableFrom(fFd);
    return 0;
}

// Reads the current table through the monitor's own descriptor; before a successful Open the
// result is empty.
std::vector<MountEntry> MountChangeMonitor::Acknowledge()
{
    return fFd >= 0 ? readTableFrom(fFd) : std::vector<MountEntry>{};
}

} // namespace platform
