// The freedesktop trash on Linux.
#include "platform/Trash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/MountTable.h"
#include "platform/TrashInfo.h"

namespace platform {

namespace {

// Moves items into a trash folder, lists them, restores them and deletes them for good. An item is
// stored as "files/<id>" with a description in "info/<id>.trashinfo", and the shared id ties the
// two together. MoveToTrash prefers the home trash and turns to one on the item's own volume when
// the devices differ, because items are moved by rename, which cannot cross file systems. The info
// file is made first when trashing and removed last when restoring or deleting, so a stored item
// keeps its description if a step fails. Status results are 0 or a negative errno value.
constexpr const char* kInfoSuffix = ".trashinfo";
// Leaves room for ".trashinfo" and a number within the 255 bytes of a file name.
constexpr size_t kMaxIdLength = 230;

std::string uidText()
{
    return std::to_string(unsigned(getuid()));
}

// "/a/b" gives "/a", "/a" gives "/", and "a" gives ".". The parent of "/" is "/" itself, which
// makeFolderPath uses to end its recursion.
std::string parentOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

int makeFolder(const std::string& path, mode_t mode)
{
    // EEXIST also comes back when a file or a link has the name, so success does not prove there
    // is a folder; prepareTrash checks that itself.
    if (mkdir(path.c_str(), mode) == 0 || errno == EEXIST)
        return 0;
    return -errno;
}

// Makes the missing parents first, from the top down, all with the same mode. An existing path is
// looked up with stat, so a link to a folder is accepted here, unlike in isOwnFolder.
int makeFolderPath(const std::string& path, mode_t mode)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : -ENOTDIR;
    std::string parent = parentOf(path);
    if (parent != path) {
        int status = makeFolderPath(parent, mode);
        if (status != 0)
            return status;
    }
    return makeFolder(path, mode);
}

// A real folder (not a link) owned by us: what a trash folder and its parts must be.
bool isOwnFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

// "$topdir/.Trash" is usable when an administrator made it a sticky folder, not a link.
bool isSharedTrashRoot(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
}

int prepareTrash(const std::string& trashDir)
{
    // The trash folder comes first because the other two lie in it.
    for (const char* part : {"", "/files", "/info"}) {
        std::string path = trashDir + part;
        int status = makeFolder(path, 0700);
        if (status != 0)
            return status;
        // makeFolder accepts whatever already has the name, so a link or a folder of another user
        // is turned away here.
        if (!isOwnFolder(path))
            return -EPERM;
    }
    return 0;
}

std::string topDirForVolume(const std::string& path)
{
    std::vector<MountEntry> table = ReadMountTable();
    const MountEntry* mount = FindMountFor(table, path);
    return mount != nullptr ? mount->mountPoint : std::string("/");
}

// The folder relative ".trashinfo" paths of a trash folder start from.
std::string topDirOfTrash(const std::string& trashDir)
{
    std::string parent = parentOf(trashDir);
    // "/mnt/usb/.Trash/1000" has the parent "/mnt/usb/.Trash" and so gives "/mnt/usb". The size
    // check keeps the subtraction from wrapping on short paths.
    if (parent.size() >= 7 && parent.compare(parent.size() - 7, 7, "/.Trash") == 0)
        return parentOf(parent);
    std::string leaf = trashDir.substr(trashDir.rfind('/') + 1);
    // "/mnt/usb/.Trash-1000" gives "/mnt/usb".
    if (leaf.compare(0, 7, ".Trash-") == 0)
        return parent;
    // Any other name, such as the home trash, falls back to the mount point it lies on.
    return topDirForVolume(trashDir);
}

// The text can be partial when status is not 0, so callers must look at status first. O_NOFOLLOW
// makes the open fail if the last part of the path is a link.
std::string readWholeFile(const std::string& path, int& status)
{
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        status = -errno;
        return text;
    }
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            status = got < 0 ? -errno : 0;
            break;
        }
        text.append(buffer, size_t(got));
        // A ".trashinfo" is a few lines; anything huge is not one.
        if (text.size() > 64 * 1024) {
            status = -EFBIG;
            break;
        }
    }
    close(fd);
    return text;
}

// A write may take only part of the text, so the loop goes on from where it stopped. A write of 0
// bytes becomes -EIO, as retrying it could loop forever.
int writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return wrote < 0 ? -errno : -EIO;
        done += size_t(wrote);
    }
    return 0;
}

// The id under which an item is stored: its leaf name cut to fit, then numbered.
std::string candidateId(const std::string& leaf, int attempt)
{
    // At most 230 bytes, plus ".9999" and ".trashinfo", make 245, within the limit of 255.
    std::string base = leaf.substr(0, kMaxIdLength);
    // Keep a cut name valid UTF-8 by not ending inside a sequence.
    while (base.size() < leaf.size() && !base.empty() && (static_cast<unsigned char>(leaf[base.size()]) & 0xC0) == 0x80)
        base.pop_back();
    // The first attempt keeps the plain name; the second turns "a.txt" into "a.txt.2".
    return attempt == 1 ? base : base + "." + std::to_string(attempt);
}

// Writes "info/<id>.trashinfo" under a fresh id, reserving the name with O_EXCL.
int reserveInfo(const std::string& trashDir, const std::string& leaf, const std::string& text,
    std::string& id)
{
    for (int attempt = 1; attempt < 10000; ++attempt) {
        id = candidateId(leaf, attempt);
        std::string infoPath = trashDir + "/info/" + id + kInfoSuffix;
        // O_EXCL makes creation the reservation: of two processes trying the same id, one gets the
        // file and the other sees EEXIST and goes on to the next number.
        int fd = open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -errno;
        }
        // A stored file without its info (left by a crash) also holds the name.
        struct stat st;
        // lstat also finds a stored link whose target is gone. The new info file is then removed
        // again, or it would describe somebody else's item.
        if (lstat((trashDir + "/files/" + id).c_str(), &st) == 0) {
            close(fd);
            unlink(infoPath.c_str());
            continue;
        }
        int status = writeAll(fd, text);
        // Some file systems report a failed write only at close, so that result counts too. An
        // info file that may be incomplete is removed.
        if (close(fd) != 0 && status == 0)
            status = -errno;
        if (status != 0)
            unlink(infoPath.c_str());
        return status;
    }
    return -EEXIST;
}

// Needs a prepared trash folder on the item's own file system. storedPath goes into the info file
// as given; itemPath is what gets renamed.
int trashInto(const std::string& trashDir, const std::string& itemPath, const std::string& storedPath,
    std::string* trashDirOut, std::string* idOut)
{
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    std::string text = FormatTrashInfo(storedPath, local.tm_year + 1900, local.tm_mon + 1,
        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string leaf = itemPath.substr(itemPath.rfind('/') + 1);
    std::string id;
    int status = reserveInfo(trashDir, leaf, text, id);
    if (status != 0)
        return status;
    std::string infoPath = trashDir + "/info/" + id + kInfoSuffix;
    // reserveInfo found no stored item with this id, so the rename has nothing to replace. If it
    // fails, the info file goes again, as it would describe an item that never arrived.
    if (rename(itemPath.c_str(), (trashDir + "/files/" + id).c_str()) != 0) {
        status = -errno;
        unlink(infoPath.c_str());
        return status;
    }
    if (trashDirOut != nullptr)
        *trashDirOut = trashDir;
    if (idOut != nullptr)
        *idOut = id;
    return 0;
}

// The per-volume trash of a top folder: the shared ".Trash/$uid" when an administrator
// set it up, else our own ".Trash-$uid". Empty when neither can be used.
std::string volumeTrashFor(const std::string& topDir, dev_t device)
{
    std::string shared = joinPath(topDir, ".Trash");
    if (isSharedTrashRoot(shared)) {
        std::string trashDir = shared + "/" + uidText();
        struct stat st;
        // The trash must lie on the item's device, or the later rename would fail with EXDEV. When
        // the shared folder fails a check, our own is tried next.
        if (prepareTrash(trashDir) == 0 && stat(trashDir.c_str(), &st) == 0 && st.st_dev == device)
            return trashDir;
    }
    std::string own = joinPath(topDir, ".Trash-" + uidText());
    struct stat st;
    if (prepareTrash(own) == 0 && stat(own.c_str(), &st) == 0 && st.st_dev == device)
        return own;
    return {};
}

// The mount a folder descriptor lies on; 0 when the kernel cannot say.
uint64_t mountOf(int fd)
{
    // Bind mounts of one file system share a device number, so the device alone cannot tell them
    // apart; the mount id can. The mask is checked because a kernel may succeed without filling in
    // that field.
    struct statx info;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID | STATX_INO, &info) != 0 || (info.stx_mask & STATX_MNT_ID) == 0)
        return 0;
    return info.stx_mnt_id;
}

// Removes name below dirFd and everything under it, never following a link and never
// entering another file system mounted below: a folder holding a mount point is refused
// (-EBUSY) with the mounted files untouched.
int removeAt(int dirFd, const char* name, dev_t device, uint64_t mount)
{
    // Files and links go with this one call. A folder is refused with EISDIR on Linux, or EPERM by
    // POSIX, and only then is it opened and emptied.
    if (unlinkat(dirFd, name, 0) == 0)
        return 0;
    if (errno != EISDIR && errno != EPERM)
        return -errno;
    DirectoryReader reader;
    int status = reader.OpenAt(dirFd, name);
    if (status != 0)
        return status;
    struct stat st;
    if (fstat(reader.Fd(), &st) != 0)
        return -errno;
    const uint64_t folderMount = mountOf(reader.Fd());
    // RemoveTree passes -1 for the top item, whose own device and mount then become the ones
    // everything below must match. A mount id of 0 is unknown, and then the device alone decides.
    if (device == dev_t(-1)) {
        device = st.st_dev;
        mount = folderMount;
    } else if (st.st_dev != device || (mount != 0 && folderMount != 0 && folderMount != mount)) {
        return -EBUSY;
    }
    DirEntry entry;
    std::vector<std::string> names;
    int got;
    // Names are collected before anything is removed, since it is unspecified what a folder read
    // returns for entries that change meanwhile.
    while ((got = reader.Next(entry, false)) > 0)
        names.emplace_back(entry.name);
    status = got < 0 ? got : 0;
    for (const std::string& child : names) {
        int childStatus = removeAt(reader.Fd(), child.c_str(), device, mount);
        // One failing child does not stop the others; the first error is kept. ENOENT is ignored,
        // since a child that has already gone is what was wanted.
        if (childStatus != 0 && childStatus != -ENOENT && status == 0)
            status = childStatus;
    }
    reader.Close();
    // Returned before the folder is tried, so the caller gets the real cause and not the ENOTEMPTY
    // that would follow from it.
    if (status != 0)
        return status;
    return unlinkat(dirFd, name, AT_REMOVEDIR) == 0 ? 0 : -errno;
}

} // namespace

// A variable that does not hold an absolute path is ignored. With XDG_DATA_HOME unset and HOME
// "/home/u" the result is "/home/u/.local/share/Trash"; it is empty when neither can be used.
std::string HomeTrashDir()
{
    const char* dataHome = getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return std::string(dataHome) + "/Trash";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share/Trash";
    return {};
}

// The home trash comes first and is listed even if it does not exist yet. Volume trashes are
// listed only if they are there already and belong to us; nothing is created.
std::vector<TrashFolder> ListTrashFolders()
{
    std::vector<TrashFolder> folders;
    std::string home = HomeTrashDir();
    if (!home.empty())
        folders.push_back({home, topDirOfTrash(home), true});
    for (const MountEntry& mount : ReadMountTable()) {
        // A network server that does not answer would hang the lookups; pseudo file
        // systems hold no trash.
        if (IsPseudoFileSystem(mount.fsType) || IsNetworkFileSystem(mount.fsType))
            continue;
        std::string shared = joinPath(mount.mountPoint, ".Trash");
        std::string candidates[2] = {shared + "/" + uidText(), joinPath(mount.mountPoint, ".Trash-" + uidText())};
        for (int i = 0; i < 2; ++i) {
            // Only the first candidate lies in the shared folder, so only it depends on that
            // folder being sticky.
            if (i == 0 && !isSharedTrashRoot(shared))
                continue;
            if (!isOwnFolder(candidates[i]) || candidates[i] == home)
                continue;
            bool listed = false;
            // One mount point can appear several times in the mount table, and its trash should be
            // listed once.
            for (const TrashFolder& folder : folders)
                listed = listed || folder.trashDir == candidates[i];
            if (!listed)
                folders.push_back({candidates[i], mount.mountPoint, false});
        }
    }
    return folders;
}

// The entry is changed only on success. An info file without its stored item still succeeds, with
// hasFile false, so that it can be shown and deleted.
int ReadTrashEntry(const std::string& trashDir, const std::string& id, TrashEntry& entry)
{
    int status = 0;
    std::string text = readWholeFile(trashDir + "/info/" + id + kInfoSuffix, status);
    if (status != 0)
        return status;
    TrashInfo info;
    if (!ParseTrashInfo(text, info))
        return -EINVAL;
    entry = TrashEntry{};
    entry.trashDir = trashDir;
    entry.id = id;
    // Volume trashes record paths relative to their top folder, so these are joined to wherever
    // the volume is mounted now.
    entry.originalPath = info.path[0] == '/' ? info.path : joinPath(topDirOfTrash(trashDir), info.path);
    entry.hasDate = info.hasDate;
    entry.year = info.year;
    entry.month = info.month;
    entry.day = info.day;
    entry.hour = info.hour;
    entry.minute = info.minute;
    entry.second = info.second;
    entry.hasFile = StatPath((trashDir + "/files/" + id).c_str(), entry.stat) == 0;
    return 0;
}

int ListTrashFolder(const TrashFolder& folder, std::vector<TrashEntry>& entries)
{
    DirectoryReader reader;
    int status = reader.Open((folder.trashDir + "/info").c_str());
    if (status != 0)
        return status;
    DirEntry dirEntry;
    const size_t suffixLength = std::strlen(kInfoSuffix);
    while ((status = reader.Next(dirEntry, false)) > 0) {
        std::string_view name = dirEntry.name;
        // A name that is nothing but the suffix would give an empty id. "a.txt.trashinfo" has 15
        // bytes, and without the 10 of the suffix the id is "a.txt".
        if (name.size() <= suffixLength || name.substr(name.size() - suffixLength) != kInfoSuffix)
            continue;
        TrashEntry entry;
        // An info file that cannot be read or parsed is skipped, so one bad file does not hide the
        // rest.
        if (ReadTrashEntry(folder.trashDir, std::string(name.substr(0, name.size() - suffixLength)), entry) == 0)
            entries.push_back(std::move(entry));
    }
    return status < 0 ? status : 0;
}

int MoveToTrash(const char* absolutePath, std::string* trashDirOut, std::string* idOut)
{
    if (absolutePath == nullptr || absolutePath[0] != '/')
        return -EINVAL;
    std::string given(absolutePath);
    // With a slash at the end, lstat would follow a link to its folder; without it, the link
    // itself is trashed.
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    struct stat item;
    if (lstat(given.c_str(), &item) != 0)
        return -errno;
    // The stored path names the item through its real parent folder, so that a restore
    // finds it even when the user reached it through a link.
    char* parent = realpath(parentOf(given).c_str(), nullptr);
    if (parent == nullptr)
        return -errno;
    std::string realParent(parent);
    std::free(parent);
    std::string leaf = given.substr(given.rfind('/') + 1);
    // The path "/" leaves an empty leaf, and "." or ".." do not name an entry that can be renamed.
    if (leaf.empty() || leaf == "." || leaf == "..")
        return -EINVAL;
    std::string itemPath = joinPath(realParent, leaf);

    std::string home = HomeTrashDir();
    if (!home.empty()) {
        std::string dataHome = parentOf(home);
        struct stat homeStat;
        // The data folder is compared, as the trash in it may not exist yet. Once the devices
        // match, a home trash that cannot be prepared is an error, and no volume trash is tried.
        if (makeFolderPath(dataHome, 0700) == 0 && stat(dataHome.c_str(), &homeStat) == 0
            && homeStat.st_dev == item.st_dev) {
            int status = prepareTrash(home);
            if (status != 0)
                return status;
            return trashInto(home, itemPath, itemPath, trashDirOut, idOut);
        }
    }
    std::string topDir = topDirForVolume(realParent);
    std::string trashDir = volumeTrashFor(topDir, item.st_dev);
    if (trashDir.empty())
        return -EXDEV;
    // With the top folder "/mnt/usb", "/mnt/usb/a/b" is stored as "a/b", which stays right when
    // the volume is mounted elsewhere.
    std::string relative = topDir == "/" ? itemPath.substr(1) : itemPath.substr(topDir.size() + 1);
    return trashInto(trashDir, itemPath, relative, trashDirOut, idOut);
}

// Never makes missing parent folders: if the original folder has gone, the error is returned and
// the item stays in the trash.
int RestoreTrashEntry(const TrashEntry& entry)
{
    std::string stored = entry.trashDir + "/files/" + entry.id;
    const char* target = entry.originalPath.c_str();
    if (renameat2(AT_FDCWD, stored.c_str(), AT_FDCWD, target, RENAME_NOREPLACE) != 0) {
        // Only these two errors mean that the flag is not supported. Others, such as EEXIST for a
        // taken name, are final.
        if (errno != EINVAL && errno != ENOSYS)
            return -errno;
        // File systems without RENAME_NOREPLACE: a hard link never replaces anything.
        struct stat st;
        if (lstat(stored.c_str(), &st) != 0)
            return -errno;
        // Folders cannot be hard-linked, so they take the other branch: a look at the target, then
        // a plain rename.
        if (!S_ISDIR(st.st_mode)) {
            if (link(stored.c_str(), target) != 0)
                return -errno;
            unlink(stored.c_str());
        } else {
            if (lstat(target, &st) == 0)
                return -EEXIST;
            if (rename(stored.c_str(), target) != 0)
                return -errno;
        }
    }
    // Reached only once the item is back in place, so a failed restore stays listed.
    unlink((entry.trashDir + "/info/" + entry.id + kInfoSuffix).c_str());
    return 0;
}

int DeleteTrashEntry(const TrashEntry& entry)
{
    int status = RemoveTree((entry.trashDir + "/files/" + entry.id).c_str());
    // A stored item that is already missing is accepted, so an info file left alone can still be
    // cleared. After any other error the info stays and the entry remains listed.
    if (status != 0 && status != -ENOENT)
        return status;
    if (unlink((entry.trashDir + "/info/" + entry.id + kInfoSuffix).c_str()) != 0)
        return -errno;
    return 0;
}

int RemoveTree(const char* path)
{
    return removeAt(AT_FDCWD, path, dev_t(-1), 0);
}

} // namespace platform
