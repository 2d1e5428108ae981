// Small file helpers: a file written under the data root, the type name of a file name and
// raw file handles.
#pragma once

#include "core/FileFunctions.h"
#include "core/PString.h"
#include "core/Types.h"

// Replaces data root + "/" + relativePath with the count bytes. The relative path must be
// one plain file name: an empty name, ".", ".." or a '/' anywhere is refused with -1, so
// the write can never leave the data root. 0 on success, -1 on failure.
status_t WriteFileUnderDataRoot(const char* relativePath, const void* bytes, int64 count);

// The type description of a file name or path ("WAV audio", "XYZ File"), from the name of
// its last component alone; the file is never touched.
PString GetShellTypeName(const char* nameOrPath);

// Raw handles: mode bit 0x100 creates or truncates for reading and writing; otherwise an
// existing file is opened for reading, and for writing too with bit 0x2. -1 on failure.
inline int32 OpenFileRaw(const char* path, int32 mode) { return OpenFileUTF8(path, mode, 0); }
// origin 0 from the start, 1 from the current position, anything else from the end; the
// new position or -1.
inline int64 SeekFileRaw(int32 handle, int64 distance, int32 origin) { return SeekFile(handle, distance, origin); }
// The count written or -1.
inline int64 WriteFileRaw(int32 handle, const void* bytes, int64 count) { return WriteFileData(handle, bytes, count); }
inline void CloseFileRaw(int32 handle) { CloseFile(handle); }
