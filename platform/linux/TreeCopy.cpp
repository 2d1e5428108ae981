// Tree copy with descriptors relative to the open folders, so that no path is looked up
// twice and no link on the way is ever followed.
#include "platform/TreeCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "platform/DirectoryReader.h"
#include "platform/Trash.h"

namespace platform {

namespace {

// Copies a file, link, special file or whole folder to a name that must not exist yet. CopyTree
// starts one Copier on the top item; CopyEntry picks the way to copy by type, and copyFolder calls
// it again for each child. File data goes through the kernel's own copy, with plain reads and
// writes as the fallback. An optional observer hears of opened and made items and of the bytes so
// far, and can cancel. The first error ends the copy, and CopyTree then removes what was made.
constexpr size_t kChunk = 1 << 20;

class Copier {
public:
    explicit Copier(CopyObserver* observer) : fObserver(observer) {}

    int CopyEntry(int sourceDir, const char* name, const std::string& sourcePath, int targetDir, const char* targetName,
        const std::string& targetPath);
    bool MadeTop() const { return fMadeTop; }

private:
    int copyFile(int sourceDir, const char* name, const std::string& sourcePath, int targetDir, const char* targetName,
        const std::string& targetPath);
    int copyData(int source, int target, off_t size);
    int copyDataByReading(int source, int target, off_t done);
    int copyFolder(int sourceDir, const char* name, const std::string& sourcePath, int targetDir, const char* targetName,
        const std::string& targetPath, const struct stat& info);
    bool reportProgress(uint64_t bytes);
    void reportMade(int dirFd, const char* name, const std::string& targetPath);
    // Only the top item is made relative to the current folder.
    void made(int targetDir) { fMadeTop = fMadeTop || targetDir == AT_FDCWD; }

    // May be null, and is not deleted here.
    CopyObserver* fObserver;
    // The running total over the whole tree, not per file; this is the value the observer gets.
    uint64_t fBytes = 0;
    // Set once the top target has been created by this copy. If another process takes the name
    // first, creation fails, this stays false, and CopyTree leaves that item alone.
    bool fMadeTop = false;
    // Stays empty until a file needs the fallback, then is reused for later files.
    std::vector<char> fBuffer;
};

// A negative descriptor is skipped. A failed close of b counts, since late write errors can show
// up there, but never replaces an earlier error. Callers pass -errno as an argument, so it is
// taken before close can change errno.
int closeBoth(int a, int b, int status)
{
    if (a >= 0)
        ::close(a);
    if (b >= 0 && ::close(b) != 0 && status == 0)
        status = -errno;
    return status;
}

void Copier::reportMade(int dirFd, const char* name, const std::string& targetPath)
{
    FileIdentity identity;
    if (fObserver != nullptr && IdentifyAt(dirFd, name, identity) == 0)
        fObserver->Made(targetPath.c_str(), identity);
}

bool Copier::reportProgress(uint64_t bytes)
{
    fBytes += bytes;
    return fObserver == nullptr || fObserver->Progress(fBytes);
}

// Looks at the item without following links, so a link is copied as a link and not as what it
// points to.
int Copier::CopyEntry(int sourceDir, const char* name, const std::string& sourcePath, int targetDir, const char* targetName,
    const std::string& targetPath)
{
    struct stat info;
    if (::fstatat(sourceDir, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return -errno;
    if (S_ISREG(info.st_mode))
        return copyFile(sourceDir, name, sourcePath, targetDir, targetName, targetPath);
    if (S_ISDIR(info.st_mode))
        return copyFolder(sourceDir, name, sourcePath, targetDir, targetName, targetPath, info);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (S_ISLNK(info.st_mode)) {
        std::string target(size_t(info.st_size) + 1, '\0');
        const ssize_t length = ::readlinkat(sourceDir, name, target.data(), target.size());
        if (length < 0)
            return -errno;
        // readlinkat adds no terminator, so the string is cut to the length it returned.
        target.resize(size_t(length));
        if (::symlinkat(target.c_str(), targetDir, targetName) != 0)
            return -errno;
    } else if (::mknodat(targetDir, targetName, info.st_mode, info.st_rdev) != 0) {
        // Making a device node needs privileges, so an ordinary user's copy of a tree that holds
        // one ends here.
        return -errno;
    }
    made(targetDir);
    // Times of the item itself; a link's own times cannot always be set, which is harmless.
    ::utimensat(targetDir, targetName, times, AT_SYMLINK_NOFOLLOW);
    reportMade(targetDir, targetName, targetPath);
    return 0;
}

int Copier::copyFile(int sourceDir, const char* name, const std::string& sourcePath, int targetDir, const char* targetName,
    const std::string& targetPath)
{
    if (fObserver != nullptr)
        fObserver->WillOpen(sourcePath.c_str());
    const int source = ::openat(sourceDir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (source < 0)
        return -errno;
    struct stat info;
    if (::fstat(source, &info) != 0)
        return closeBoth(source, -1, -errno);
    // The item may have been replaced since CopyEntry looked at its type, so the opened file
    // itself is checked again.
    if (!S_ISREG(info.st_mode))
        return closeBoth(source, -1, -ENXIO);
    // O_EXCL refuses a name that is already taken, so nothing is overwritten. The file is for the
    // owner only until its data is complete.
    const int target = ::openat(targetDir, targetName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (target < 0)
        return closeBoth(source, -1, -errno);
    made(targetDir);
    int status = copyData(source, target, info.st_size);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    // The times are set after the data, as every write changes the modification time.
    if (status == 0 && (::fchmod(target, info.st_mode & 07777) != 0 || ::futimens(target, times) != 0))
        status = -errno;
    if (status == 0)
        reportMade(target, "", targetPath);
    status = closeBoth(source, target, status);
    // Only reached after our own O_EXCL open succeeded, so the partial file removed here is one
    // this copy made.
    if (status != 0)
        ::unlinkat(targetDir, targetName, 0);
    return status;
}

int Copier::copyData(int source, int target, off_t size)
{
    off_t done = 0;
    // The size may change while copying: the kernel's copy runs until it reports the end.
    for (;;) {
        // Null offsets make the call use and advance the position of each descriptor. The chunk
        // size also sets how often progress is reported: at least once per MiB.
        const ssize_t copied = ::copy_file_range(source, nullptr, target, nullptr, kChunk, 0);
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            // File systems or kernels that cannot copy between these two files.
            if ((errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) && done == 0)
                return copyDataByReading(source, target, 0);
            return -errno;
        }
        if (copied == 0)
            break;
        done += copied;
        if (!reportProgress(uint64_t(copied)))
            return -ECANCELED;
    }
    // Some file systems answer 0 at once for files they fill on read (procfs and the like).
    if (done == 0 && size > 0)
        return copyDataByReading(source, target, 0);
    return 0;
}

int Copier::copyDataByReading(int source, int target, off_t done)
{
    if (fBuffer.empty())
        fBuffer.resize(kChunk);
    // Puts both files at the same position, whatever the kernel's copy did to them before.
    if (::lseek(source, done, SEEK_SET) < 0 || ::lseek(target, done, SEEK_SET) < 0)
        return -errno;
    for (;;) {
        const ssize_t got = ::read(source, fBuffer.data(), fBuffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        if (got == 0)
            return 0;
        ssize_t written = 0;
        // A write may take fewer bytes than asked, so the rest of the chunk follows before more is
        // read.
        while (written < got) {
            const ssize_t put = ::write(target, fBuffer.data() + written, size_t(got - written));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return -errno;
            }
            written += put;
        }
        if (!reportProgress(uint64_t(got)))
            return -ECANCELED;
    }
}

int Copier::copyFolder(int sourceDir, const char* name, const std::string& sourcePath, int targetDir, const char* targetName,
    const std::string& targetPath, const struct stat& info)
{
    DirectoryReader reader;
    int status = reader.OpenAt(sourceDir, name);
    if (status != 0)
        return status;
    // Owner-only until the children are in, so nobody writes into a half-made copy.
    if (::mkdirat(targetDir, targetName, 0700) != 0)
        return -errno;
    made(targetDir);
    const int target = ::openat(targetDir, targetName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (target < 0)
        return -errno;
    // A folder is reported before its children, while a file is reported once its data, mode and
    // times are in place.
    reportMade(target, "", targetPath);
    std::vector<std::string> names;
    DirEntry entry;
    int got;
    while ((got = reader.Next(entry, false)) > 0)
        names.emplace_back(entry.name);
    status = got < 0 ? got : 0;
    // Stops at the first child that fails; what is already there is left for CopyTree to remove.
    for (size_t i = 0; status == 0 && i < names.size(); ++i)
        status = CopyEntry(reader.Fd(), names[i].c_str(), sourcePath + "/" + names[i], target, names[i].c_str(), targetPath + "/" + names[i]);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    // Done after the children: each new entry changes the folder's modification time, and a source
    // mode such as 0555 would keep an ordinary user from adding any.
    if (status == 0 && (::fchmod(target, info.st_mode & 07777) != 0 || ::futimens(target, times) != 0))
        status = -errno;
    return closeBoth(-1, target, status);
}

} // namespace

int CopyTree(const char* from, const char* to, CopyObserver* observer)
{
    if (from == nullptr || to == nullptr || from[0] == 0 || to[0] == 0)
        return -EINVAL;
    struct stat existing;
    // lstat also finds a link whose target is gone, so such a name counts as taken.
    if (::lstat(to, &existing) == 0)
        return -EEXIST;
    Copier copier(observer);
    // Both sides start at the current folder, which is how made() recognises the top item;
    // children come with real descriptors.
    const int status = copier.CopyEntry(AT_FDCWD, from, from, AT_FDCWD, to, to);
    // Whatever was made of the copy goes again; the target did not exist before.
    if (status != 0 && copier.MadeTop())
        RemoveTree(to);
    // The caller gets the copy's own error; the result of the cleanup is not reported.
    return status;
}

} // namespace platform
