// File-system calls behind PFile and the folder functions that the file interface
// (FileIO.h) and the directory reader do not already make. Paths are UTF-8 with '/'.
// Failures come back as -errno (or false); nothing keeps an error state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/DirectoryReader.h"

namespace platform {

enum FileAccess { kAccessRead, kAccessWrite, kAccessReadWrite };

// Opens a regular file: with create, a missing one is made; with truncate, it is emptied.
// Anything else (a folder, a FIFO, a device) is refused without blocking: -EISDIR for a
// folder, -ENXIO for the rest. A descriptor, or -errno.
int OpenRegularFile(const char* path, FileAccess access, bool create, bool truncate);
// Opens a regular file for writing at its end, creating it when missing. A symbolic link
// in the last component is refused (-ELOOP), so the write cannot be sent elsewhere.
// A descriptor, or -errno.
int OpenRegularFileForAppend(const char* path);
// Whether the path names a regular file, following links (a link to a device is a device).
// Asked before a path goes to a library that opens it by name itself, so that a FIFO, a
// socket or a device is never opened to be read.
bool IsRegularFile(const char* path);
// Reads up to n bytes from the start of a regular file into the buffer, without blocking on
// a FIFO or device (refused, -1), in as few calls as the file's size allows. The count
// read, or -1.
int64_t ReadRegularFileHead(const char* path, void* buffer, int64_t n);
// Reads a regular file whole in an open, a stat, the reads its size takes and a close,
// refusing without blocking what is no regular file, and one larger than maxSize (-EFBIG).
// Its bytes come in a block from std::malloc of its size plus one, ended by a zero byte,
// which the caller frees; a file that gives fewer bytes than its size is refused (-EIO).
// 0, or -errno (the block is then null).
int ReadWholeRegularFile(const char* path, int64_t maxSize, char** data, int64_t* size);
// A regular file opened through OpenRegularFile as a C stream for reading ("rb"), for the
// libraries that read from one; null for anything else.
FILE* OpenRegularFileStream(const char* path);
// Ends the file at the size. 0 or -errno.
int TruncateFileAt(int handle, int64_t size);

// Metadata of what the path names, following links. 0 or -errno.
int StatFollowingLinks(const char* path, EntryStat& stat);
// Removes an empty folder. 0 or -errno.
int RemoveFolder(const char* path);
// Renames, refusing (-EEXIST) when the target exists. 0 or -errno.
int RenameNoReplace(const char* from, const char* to);
// Copies a regular file's bytes and permissions. With failIfExists an existing target is
// refused (-EEXIST); otherwise the copy replaces it by rename, so a failure leaves it as
// it was. 0 or -errno.
int CopyFile(const char* from, const char* to, bool failIfExists);
// The process's current folder, or an empty text.
std::string CurrentFolder();
// Makes a new folder that only this user can enter, inside the parent, named the prefix and
// six characters no other folder there has: its path, or an empty text.
std::string MakeUniqueFolder(const std::string& parent, const char* prefix);

} // namespace platform
