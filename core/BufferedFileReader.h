// A regular file read through one buffer: many small reads and short seeks back cost a copy
// instead of a system call each (libmpg123 reads an MPEG stream's frame headers four bytes
// at a time). Reads as large as the buffer go straight to the file.
// Not locked: a reader is used by one thread at a time.
#pragma once

#include <memory>

#include "core/Types.h"

class BufferedFileReader {
public:
    static constexpr int64 kDefaultBufferSize = 64 * 1024;

    // Only a regular file opens: a folder, a FIFO or a device is refused without blocking.
    explicit BufferedFileReader(const char* path, int64 bufferSize = kDefaultBufferSize);
    ~BufferedFileReader();
    BufferedFileReader(const BufferedFileReader&) = delete;
    BufferedFileReader& operator=(const BufferedFileReader&) = delete;

    bool IsOpen() const { return fHandle >= 0; }
    // The size when the file was opened, or -1.
    int64 Size() const { return fSize; }
    int64 Position() const { return fPosition; }

    // Up to count bytes from the position on; fewer only at the end of the file. -1 when
    // the file cannot be read.
    int64 Read(void* buffer, int64 count);
    // Like Read, at the offset; the position moves to the end of what was read.
    int64 ReadAt(int64 offset, void* buffer, int64 count);
    // whence 0 from the start, 1 from the position, 2 from the end. The new position, or -1
    // for one before the start (the position is then unchanged). A position past the end
    // reads nothing.
    int64 Seek(int64 offset, int32 whence);

private:
    bool readFromFile(void* buffer, int64 count, int64* got);
    bool fill();

    int fHandle = -1;
    // Where the descriptor's own offset stands; -1 when unknown.
    int64 fHandlePosition = 0;
    int64 fSize = -1;
    int64 fPosition = 0;
    // The buffer holds the file's bytes from fBufferStart on, fBufferLength of them.
    std::unique_ptr<uint8[]> fBuffer;
    int64 fBufferSize;
    int64 fBufferStart = 0;
    int64 fBufferLength = 0;
};
