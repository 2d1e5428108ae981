// Whole-file and handle functions over the platform file layer.
#include "core/FileFunctions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FileIO.h"
#include "platform/FileSystem.h"

int64 ReadWholeFile(const char* path, uint8** buffer)
{
    if (buffer == nullptr)
        return -1;
    *buffer = nullptr;
    const int handle = platform::OpenFile(path, platform::kOpenRead);
    if (handle < 0)
        return -1;
    const int64 size = platform::FileSizeOf(handle);
    // The extra byte makes the allocation nonzero, so an empty file still gets a buffer; it is not
    // set, so callers must go by the returned length and not expect a terminator. A failed size
    // query and a file over the limit share the null path with a failed malloc.
    uint8* bytes = size >= 0 && size <= kReadWholeFileLimit ? static_cast<uint8*>(std::malloc(size_t(size) + 1)) : nullptr;
    if (bytes == nullptr) {
        platform::CloseFile(handle);
        return -1;
    }
    const int64 got = platform::ReadFile(handle, bytes, size);
    platform::CloseFile(handle);
    // A failed read hands out no buffer: callers that ignore the buffer on -1 would leak it.
    if (got < 0) {
        std::free(bytes);
        return -1;
    }
    *buffer = bytes;
    return got;
}

int64 ReadFileHead(const char* path, void* buffer, int64 n)
{
    return platform::ReadRegularFileHead(path, buffer, n);
}

int64 WriteWholeFile(const char* path, const void* buffer, int64 n)
{
    // A null buffer is accepted only with n of 0, which replaces the file with an empty one.
    if (path == nullptr || n < 0 || (buffer == nullptr && n > 0))
        return -1;
    char tempPath[4096];
    // The temporary lies beside the target because a rename can replace a file in one step only
    // within the same file system.
    const int handle = platform::CreateTempFileBeside(path, tempPath, sizeof tempPath);
    if (handle < 0)
        return -1;
    bool ok = platform::GiveReplacementAttributes(path, handle);
    ok = ok && (n == 0 || platform::WriteFile(handle, buffer, n) == n);
    // Flushed before the rename; otherwise a crash soon after could leave the target's name on a
    // file whose data never reached the disk.
    ok = ok && platform::SyncFile(handle);
    // Renamed while still open: the open handle's lock keeps another writer of the file,
    // clearing leftovers, from taking the temporary for one.
    ok = ok && platform::RenameFile(tempPath, path);
    // Each step above runs only if those before it succeeded, so any failure ends here with the
    // temporary removed and its handle still open.
    if (!ok)
        platform::RemoveFile(tempPath);
    // CloseFile stands first so that it runs even when ok is already false; the other way round,
    // && would skip it and leak the handle.
    ok = platform::CloseFile(handle) && ok;
    return ok ? n : -1;
}

PString DamagedCopyPath(const char* path)
{
    return PString(path).Plus(".damaged");
}

bool KeepDamagedCopy(const char* path)
{
    if (path == nullptr)
        return false;
    const int status = platform::CopyFile(path, DamagedCopyPath(path).String(), false);
    // A missing file counts as success, since there is nothing to preserve before the caller
    // writes a new one.
    return status == 0 || status == -ENOENT;
}

int32 OpenFileUTF8(const char* path, int32 flags, int32 /*permissions*/)
{
    platform::FileOpenMode mode = platform::kOpenRead;
    // Create is tested first because kFileCreate (0x8322) contains the 0x2 bit too; in the other
    // order it would open an existing file and never create one.
    if (flags & kFileFlagCreate)
        mode = platform::kOpenCreate;
    else if (flags & kFileFlagReadWrite)
        mode = platform::kOpenReadWrite;
    return platform::OpenFile(path, mode);
}

int64 SeekFile(int32 handle, int64 distance, int32 origin)
{
    return platform::SeekFile(handle, distance, origin);
}

int64 ReadFileData(int32 handle, void* buffer, int64 n)
{
    return platform::ReadFile(handle, buffer, n);
}

int64 WriteFileData(int32 handle, const void* buffer, int64 n)
{
    return platform::WriteFile(handle, buffer, n);
}

// Written in blocks of at most 4096: a count of 10000 goes out as 4096, 4096 and 1808. A count of
// 0 or less writes nothing and succeeds; after a failure the blocks already written stay.
bool WriteZeroBytes(int32 handle, int64 count)
{
    static const uint8 zeros[4096] = {};
    while (count > 0) {
        const int64 n = count < int64(sizeof zeros) ? count : int64(sizeof zeros);
        if (platform::WriteFile(handle, zeros, n) != n)
            return false;
        count -= n;
    }
    return true;
}

int32 CloseFile(int32 handle)
{
    return platform::CloseFile(handle) ? 1 : 0;
}

bool CreateDirectoryUTF8(const char* path)
{
    return platform::CreateDirectory(path);
}

namespace {

template <typename T>
T readFromHandle(int handle)
{
    T value = 0;
    // A value cut short by the end of the file also gives 0, not its partial bytes, so callers
    // cannot tell a failed read from a stored 0.
    if (platform::ReadFile(handle, &value, sizeof value) != int64(sizeof value))
        return 0;
    return value;
}

template <typename T>
T readFromStream(FILE* stream)
{
    T value = 0;
    if (stream == nullptr || std::fread(&value, sizeof value, 1, stream) != 1)
        return 0;
    return value;
}

} // namespace

// On this system a C runtime descriptor and a file handle are the same thing.
uint32 ReadU32FromFd(int fd) { return readFromHandle<uint32>(fd); }
uint16 ReadU16FromFd(int fd) { return readFromHandle<uint16>(fd); }
uint8 ReadU8FromFd(int fd) { return readFromHandle<uint8>(fd); }
uint32 ReadU32FromHandle(int32 handle) { return readFromHandle<uint32>(handle); }
uint16 ReadU16FromHandle(int32 handle) { return readFromHandle<uint16>(handle); }
uint8 ReadU8FromHandle(int32 handle) { return readFromHandle<uint8>(handle); }
uint32 ReadU32FromStream(FILE* stream) { return readFromStream<uint32>(stream); }
uint16 ReadU16FromStream(FILE* stream) { return readFromStream<uint16>(stream); }
uint8 ReadU8FromStream(FILE* stream) { return readFromStream<uint8>(stream); }

int32 SanitizeFileName(char* name)
{
    if (name == nullptr)
        return 0;
    // Works byte by byte on UTF-8, as bytes of multi-byte characters never equal these ASCII ones.
    // The length stays the same, and slashes and colons are kept. The loop's test for the
    // terminator also keeps strchr from matching it.
    for (char* c = name; *c != '\0'; ++c) {
        if (std::strchr("\"*<>?|", *c) != nullptr)
            *c = '_';
    }
    return 0;
}
