// File access by UTF-8 path: whole files, the first bytes, handles with the callers' open
// flags, single numbers read from descriptors, streams and handles, and file-name cleaning.
// Failures come back as -1, 0 or false; nothing keeps an error state.
#pragma once

#include <cstdio>

#include "core/PString.h"
#include "core/Types.h"

// Open flags as the callers pass them to OpenFileUTF8.
enum : int32 {
    kFileFlagReadWrite = 0x2,
    kFileFlagCreate = 0x100,
    kFileCreate = 0x8322,
    kFileReadWrite = 0x8022,
    kFileRead = 0x8020,
};

constexpr int64 kReadWholeFileLimit = 4 * 1024 * 1024;

// Reads a file of at most kReadWholeFileLimit bytes into a buffer from malloc that the caller
// frees. Returns the bytes read, or -1 with *buffer null. An empty file gives 0 and a buffer.
int64 ReadWholeFile(const char* path, uint8** buffer);
// Up to n bytes from the start of a file; -1 when it cannot be opened or read.
int64 ReadFileHead(const char* path, void* buffer, int64 n);
// Replaces the file with the n bytes: they go to a temporary file beside it, which is
// flushed and renamed over the target, so a failure leaves the old file as it was. A file
// replaced keeps its owner, group, mode and user attributes; a new one gets the mode the
// umask gives, as other programs' files do.
int64 WriteWholeFile(const char* path, const void* buffer, int64 n);
// Before a file that did not read whole is written over: a copy of it as its name with
// ".damaged" appended (an earlier copy is replaced). True when it was copied or there is no
// such file.
bool KeepDamagedCopy(const char* path);
// The name of that copy.
PString DamagedCopyPath(const char* path);

// Handles: flag 0x100 creates or truncates (read and write), otherwise an existing file is
// opened read-write with 0x2 and read-only without. The permissions are not used.
int32 OpenFileUTF8(const char* path, int32 flags, int32 permissions);
// origin 0 from the start, 1 from the current position, anything else from the end.
int64 SeekFile(int32 handle, int64 distance, int32 origin);
int64 ReadFileData(int32 handle, void* buffer, int64 n);
int64 WriteFileData(int32 handle, const void* buffer, int64 n);
// Writes count zero bytes at the current position.
bool WriteZeroBytes(int32 handle, int64 count);
// Nonzero on success.
int32 CloseFile(int32 handle);
bool CreateDirectoryUTF8(const char* path);

// One number in the machine's own order; 0 when nothing could be read.
uint32 ReadU32FromFd(int fd);
uint16 ReadU16FromFd(int fd);
uint8 ReadU8FromFd(int fd);
uint32 ReadU32FromStream(FILE* stream);
uint16 ReadU16FromStream(FILE* stream);
uint8 ReadU8FromStream(FILE* stream);
uint32 ReadU32FromHandle(int32 handle);
uint16 ReadU16FromHandle(int32 handle);
uint8 ReadU8FromHandle(int32 handle);

// Replaces '"', '*', '<', '>', '?' and '|' by '_' in place; returns 0.
int32 SanitizeFileName(char* name);
