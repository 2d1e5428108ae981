// File access by UTF-8 path and by descriptor: the only place that makes the system's file calls.
// Every call is checked; failures come back as -1 (or false) with nothing else kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum FileOpenMode {
    kOpenRead,
    kOpenReadWrite,
    kOpenCreate, // create or truncate, read and write
};

// A descriptor, or -1.
int OpenFile(const char* path, FileOpenMode mode);
bool CloseFile(int handle);
// origin: 0 from the start, 1 from the current position, anything else from the end.
int64_t SeekFile(int handle, int64_t distance, int origin);
int64_t FileSizeOf(int handle);
// Reads until n bytes or the end of the file; -1 only when the read itself fails.
int64_t ReadFile(int handle, void* buffer, int64_t n);
int64_t WriteFile(int handle, const void* buffer, int64_t n);
bool SyncFile(int handle);

bool CreateDirectory(const char* path);
// A new folder "<prefix>XXXXXX" (six random characters) that only this user may enter
// (mode 0700); its path, or empty when it cannot be made.
std::string CreatePrivateFolder(const char* prefix);
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* path);
// The permission bits of an existing file, or -1.
int FilePermissions(const char* path);

// Creates a new empty file beside 'path' for a replace-by-rename and writes its path into
// tempPath (at least pathCapacity bytes). Its name is ".plimo-", eight hex digits of a hash
// of the file's name, "-" and six random characters: it fits whatever the name's length.
// The temporary is locked while its handle is open; first, the temporaries of that form
// for the same name that no handle locks (left by a writer that was killed) are removed. A
// new temporary that another writer's clearing took before it was locked is given up for
// another name. -1 when it cannot be made.
int CreateTempFileBeside(const char* path, char* tempPath, size_t pathCapacity);
// Gives the new file (temp) the owner and group of the file open as original, as far as this
// process may (a group it belongs to, any owner as root), then the original's permission
// bits and its "user." extended attributes. False when the permissions or an attribute
// could not be set; an owner or group it may not give is not a failure.
bool CopyOwnerAndAttributes(int original, int temp);
// Gives a temporary made by CreateTempFileBeside what the file at path, which it is to
// replace, has: its owner, group, permission bits and "user." extended attributes (as
// CopyOwnerAndAttributes; a file this process may not read gives its owner and bits only).
// With no file at path, the bits the process's umask leaves of 0666, as any new file gets.
// False when the bits or an attribute could not be set.
bool GiveReplacementAttributes(const char* path, int temp);
// The process's file-mode creation mask.
int CurrentUmask();

} // namespace platform
