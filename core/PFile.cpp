// PFile: opening, file reads and writes, removing, renaming and moving.
#include "core/PFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DirectoryReader.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"

namespace {

// Runs a read or write at offset and puts the file position back where it was.
template <typename Transfer>
int64 atOffset(int handle, int64 offset, Transfer transfer)
{
    // Seeking by 0 from the current position only asks where it is; if that fails, the transfer is
    // not run and the answer is -1.
    const int64 position = platform::SeekFile(handle, 0, 1);
    int64 result = -1;
    if (position >= 0 && platform::SeekFile(handle, offset, 0) >= 0)
        result = transfer();
    // Restored even when the seek to the offset or the transfer failed.
    if (position >= 0)
        platform::SeekFile(handle, position, 0);
    return result;
}

// The absolute form of a path: relative to the current folder, with "." and ".." and
// repeated separators resolved as text (links are not followed).
PString absolutePath(const char* path)
{
    // The path must not be null; SetTo tests that first. In the folder "/data", "x//./y/../z"
    // becomes "/data/x/z".
    std::string joined = path;
    if (joined.empty() || joined[0] != '/')
        joined = platform::CurrentFolder() + "/" + joined;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos)
            end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root has nothing to remove and is dropped, so "/../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += "/" + part;
    return PString(result.empty() ? "/" : result.c_str());
}

platform::FileAccess accessOf(int32 mode)
{
    // Creating and truncating need both directions, so they win over kModeWrite. kModeRead is 0
    // and has no bit to test, which makes it the fallback.
    if (mode & (PFile::kModeReadWrite | PFile::kModeCreate | PFile::kModeTruncate))
        return platform::kAccessReadWrite;
    return (mode & PFile::kModeWrite) ? platform::kAccessWrite : platform::kAccessRead;
}

bool namesFolder(const char* path)
{
    platform::EntryStat stat;
    return platform::StatFollowingLinks(path, stat) == 0 && stat.kind == platform::EntryKind::Folder;
}

} // namespace

// The object starts with P_ERROR, so file calls are refused until SetTo, SetToChild or OpenRaw
// succeeds.
PFile::PFile() = default;

// A constructor has no answer to give; the result of opening is read with InitCheck.
PFile::PFile(const char* path, int32 mode)
{
    SetTo(path, mode);
}

PFile::PFile(const PString& path, int32 mode)
{
    SetTo(path.String(), mode);
}

PFile::PFile(const char* folder, const char* name, int32 mode)
{
    SetToChild(folder, name, mode);
}

// Defined here, where DirectoryReader is a complete type, because the unique_ptr member has to be
// able to delete it.
PFile::~PFile()
{
    Unset();
}

// Returns to the state of a new object. Repeated calls do no harm, since the handle is -1 after
// the first.
void PFile::Unset()
{
    if (fHandle >= 0)
        platform::CloseFile(fHandle);
    fHandle = -1;
    closeSearch();
    fPath.SetTo("");
    fStatus = P_ERROR;
    fOpen = false;
    fExists = false;
    fKind = kKindFile;
}

// The previous file is closed even when the new path fails. The path must not be this object's own
// Path(), because Unset clears that string before it is read.
status_t PFile::SetTo(const char* path, int32 mode)
{
    Unset();
    if (path == nullptr)
        return P_ERROR;
    return open(absolutePath(path).String(), mode);
}

status_t PFile::SetToChild(const char* folder, const char* name, int32 mode)
{
    // Without a name the folder itself is opened; without a folder SetTo gets null and answers
    // P_ERROR.
    if (folder == nullptr || name == nullptr)
        return SetTo(folder, mode);
    // A folder of "/" gives "//name" here, which absolutePath reduces to "/name".
    return SetTo(PString::Format("%s/%s", folder, name).String(), mode);
}

// A relative path stays relative in fPath, so a later Remove, Rename or MoveTo resolves it against
// the current folder of that moment.
status_t PFile::OpenRaw(const char* path, int32 mode)
{
    Unset();
    if (path == nullptr)
        return P_ERROR;
    return open(path, mode);
}

// Expects a preceding Unset. The path is tried as a file first and tested as a folder only when
// that fails; any other failure to open also ends as P_FILE_NOT_FOUND, with fPath kept.
status_t PFile::open(const char* path, int32 mode)
{
    fPath.SetTo(path);
    const bool create = (mode & kModeCreate) != 0;
    const bool truncate = (mode & (kModeCreate | kModeTruncate)) != 0;
    const int handle = platform::OpenRegularFile(path, accessOf(mode), create, truncate);
    if (handle >= 0) {
        fHandle = handle;
        fKind = kKindFile;
    } else if (namesFolder(path)) {
        fKind = kKindFolder;
    } else {
        fStatus = P_FILE_NOT_FOUND;
        return fStatus;
    }
    // A folder counts as open too, though its handle stays -1.
    fOpen = true;
    fExists = true;
    fStatus = P_OK;
    return fStatus;
}

// The order decides the answer: an error status first, then the folder code, then a closed handle.
// The last case arises after Remove or a failed Rename, where fStatus is still P_OK.
status_t PFile::fileCheck() const
{
    if (fStatus != P_OK)
        return fStatus;
    if (fKind == kKindFolder)
        return P_FILE_IS_FOLDER;
    return fOpen && fHandle >= 0 ? P_OK : P_FILE_NOT_FOUND;
}

int64 PFile::Read(void* buffer, int64 count)
{
    if (const status_t status = fileCheck(); status != P_OK)
        return status;
    return platform::ReadFile(fHandle, buffer, count);
}

int64 PFile::ReadAt(int64 offset, void* buffer, int64 count)
{
    if (const status_t status = fileCheck(); status != P_OK)
        return status;
    return atOffset(fHandle, offset, [&] { return platform::ReadFile(fHandle, buffer, count); });
}

int64 PFile::Write(const void* buffer, int64 count)
{
    if (const status_t status = fileCheck(); status != P_OK)
        return status;
    return platform::WriteFile(fHandle, buffer, count);
}

int64 PFile::WriteAt(int64 offset, const void* buffer, int64 count)
{
    if (const status_t status = fileCheck(); status != P_OK)
        return status;
    return atOffset(fHandle, offset, [&] { return platform::WriteFile(fHandle, buffer, count); });
}

int64 PFile::Seek(int64 offset, int32 whence)
{
    if (const status_t status = fileCheck(); status != P_OK)
        return status;
    return platform::SeekFile(fHandle, offset, whence);
}

int64 PFile::Rewind()
{
    return Seek(0, 0);
}

int64 PFile::Size()
{
    if (const status_t status = fileCheck(); status != P_OK)
        return status;
    return platform::FileSizeOf(fHandle);
}

status_t PFile::Truncate()
{
    if (const status_t status = fileCheck(); status != P_OK)
        return status;
    // The cut is made at the current position, so callers seek to the wanted length first.
    const int64 position = platform::SeekFile(fHandle, 0, 1);
    return position >= 0 && platform::TruncateFileAt(fHandle, position) == 0 ? P_OK : P_ERROR;
}

status_t PFile::ReadAllRaw(uint8** buffer, int64* size)
{
    return readWhole(buffer, size, 0);
}

status_t PFile::ReadAll(uint8** buffer, int64* size)
{
    // Two zero bytes end the text for 8-bit and 16-bit readers alike.
    return readWhole(buffer, size, 2);
}

// Size and Read are virtual, so a subclass that overrides them changes what is read here. The
// allocation fits the whole file, but reading starts at the current position: 100 bytes at
// position 40 yield at most 60.
status_t PFile::readWhole(uint8** buffer, int64* size, int32 zeroBytes)
{
    if (const status_t status = fileCheck(); status != P_OK)
        return status;
    const int64 fileSize = Size();
    if (fileSize <= 0 || fileSize > kMaxReadAllSize)
        return P_ERROR;
    // A null buffer makes this a pure test of whether the file could be read whole; size is left
    // untouched.
    if (buffer == nullptr)
        return P_OK;
    *buffer = static_cast<uint8*>(std::malloc(size_t(fileSize + zeroBytes)));
    if (*buffer == nullptr)
        return P_ERROR;
    const int64 got = Read(*buffer, fileSize);
    // A negative answer from Read becomes 0, which keeps the offset of the zero bytes inside the
    // buffer. They follow the bytes actually read, not the file size.
    const int64 kept = got > 0 ? got : 0;
    std::memset(*buffer + kept, 0, size_t(zeroBytes));
    if (size != nullptr)
        *size = kept;
    return P_OK;
}

status_t PFile::Remove()
{
    if (fStatus != P_OK || !fExists)
        return fStatus != P_OK ? fStatus : P_FILE_NOT_FOUND;
    int result;
    if (fKind == kKindFolder) {
        closeSearch();
        result = platform::RemoveFolder(fPath.String());
    } else {
        // The handle is closed before the deletion, so after a failure fExists still allows
        // another Remove, but reads answer P_FILE_NOT_FOUND.
        if (fHandle >= 0)
            platform::CloseFile(fHandle);
        fHandle = -1;
        fOpen = false;
        result = platform::RemoveFile(fPath.String()) ? 0 : -1;
    }
    if (result != 0)
        return P_ERROR;
    // fStatus stays P_OK; fExists is what makes a second Remove answer P_FILE_NOT_FOUND.
    fOpen = false;
    fExists = false;
    return P_OK;
}

status_t PFile::reopenAt(const PString& path)
{
    // Copied first because Unset clears fPath, which the reference could name.
    const PString newPath(path);
    Unset();
    // The original mode is not kept: the object comes back in read-write mode, and a file that
    // cannot be opened so answers an error although it has already been moved.
    return SetTo(newPath.String(), kModeReadWrite);
}

status_t PFile::Rename(const char* newName)
{
    if (fStatus != P_OK || !fExists)
        return fStatus != P_OK ? fStatus : P_FILE_NOT_FOUND;
    // A name is one path component: a separator would move the file elsewhere.
    if (newName == nullptr || newName[0] == 0 || std::strchr(newName, '/') != nullptr
        || std::strcmp(newName, ".") == 0 || std::strcmp(newName, "..") == 0)
        return P_ERROR;
    // From here on a failure leaves the object with its old path but no handle.
    if (fHandle >= 0)
        platform::CloseFile(fHandle);
    fHandle = -1;
    fOpen = false;
    closeSearch();
    PString parent = fPath.ParentPath();
    // The root becomes an empty string, so "/a" is renamed to "/b" and not "//b".
    const PString newPath = PString::Format("%s/%s", parent.Equals("/") ? "" : parent.String(), newName);
    if (platform::RenameNoReplace(fPath.String(), newPath.String()) != 0)
        return P_ERROR;
    return reopenAt(newPath);
}

status_t PFile::MoveTo(const char* destinationFolder)
{
    if (fStatus != P_OK || !fExists)
        return fStatus != P_OK ? fStatus : P_FILE_NOT_FOUND;
    if (destinationFolder == nullptr)
        return P_ERROR;
    if (fHandle >= 0)
        platform::CloseFile(fHandle);
    fHandle = -1;
    fOpen = false;
    closeSearch();
    std::string folder = destinationFolder;
    // One trailing separator is dropped; a lone "/" is spared here and emptied when the new path
    // is built.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const PString newPath = PString::Format("%s/%s", folder == "/" ? "" : folder.c_str(), LeafName().String());
    int result = platform::RenameNoReplace(fPath.String(), newPath.String());
    // Across file systems a file is copied and the original removed.
    if (result == -EXDEV && fKind == kKindFile) {
        // The original is removed only after the copy succeeded. A folder has no such fallback and
        // fails to move across file systems.
        result = platform::CopyFile(fPath.String(), newPath.String(), true);
        if (result == 0 && !platform::RemoveFile(fPath.String()))
            result = -1;
    }
    if (result != 0)
        return P_ERROR;
    return reopenAt(newPath);
}
