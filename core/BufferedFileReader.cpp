// BufferedFileReader: reads served from the buffer, refills at the position.
#include "core/BufferedFileReader.h"

#include <algorithm>
#include <cstring>

#include "platform/FileIO.h"
#include "platform/FileSystem.h"

// A failed open leaves the handle at -1, which Read and Seek answer with -1.
BufferedFileReader::BufferedFileReader(const char* path, int64 bufferSize)
    : fBufferSize(std::max<int64>(bufferSize, 16))
{
    if (path == nullptr)
        return;
    const int handle = platform::OpenRegularFile(path, platform::kAccessRead, false, false);
    if (handle < 0)
        return;
    fHandle = handle;
    fSize = platform::FileSizeOf(handle);
    fBuffer = std::make_unique<uint8[]>(size_t(fBufferSize));
}

BufferedFileReader::~BufferedFileReader()
{
    if (fHandle >= 0)
        platform::CloseFile(fHandle);
}

// Reads at fPosition but does not move it; the callers advance it once they have delivered bytes.
// Only the descriptor's own offset is tracked here.
bool BufferedFileReader::readFromFile(void* buffer, int64 count, int64* got)
{
    // Reading on from where the descriptor stands needs no seek.
    if (fHandlePosition != fPosition) {
        if (platform::SeekFile(fHandle, fPosition, 0) != fPosition) {
            // fPosition is never negative, so -1 cannot match it and the next read has to seek
            // again.
            fHandlePosition = -1;
            return false;
        }
        fHandlePosition = fPosition;
    }
    *got = platform::ReadFile(fHandle, buffer, count);
    if (*got < 0) {
        fHandlePosition = -1;
        return false;
    }
    fHandlePosition += *got;
    return true;
}

// Moves the buffer's window to the current position. Success with a length of 0 means the end of
// the file.
bool BufferedFileReader::fill()
{
    int64 got = 0;
    if (!readFromFile(fBuffer.get(), fBufferSize, &got))
        return false;
    fBufferStart = fPosition;
    fBufferLength = got;
    return true;
}

// With a 16-byte buffer holding bytes 0 to 15 and the position at 10, a read of 20 copies 6 bytes,
// refills at 16 and copies the other 14.
int64 BufferedFileReader::Read(void* buffer, int64 count)
{
    if (fHandle < 0 || buffer == nullptr || count < 0)
        return -1;
    auto* out = static_cast<uint8*>(buffer);
    int64 done = 0;
    while (done < count) {
        const int64 offset = fPosition - fBufferStart;
        if (offset >= 0 && offset < fBufferLength) {
            const int64 chunk = std::min(count - done, fBufferLength - offset);
            std::memcpy(out + done, fBuffer.get() + offset, size_t(chunk));
            done += chunk;
            fPosition += chunk;
            continue;
        }
        // The direct read leaves the buffer and its window alone, so a later seek back into that
        // window is still served from memory.
        if (count - done >= fBufferSize) {
            // A large read gains nothing from the buffer.
            int64 got = 0;
            if (!readFromFile(out + done, count - done, &got))
                return done > 0 ? done : -1;
            done += got;
            fPosition += got;
            break;
        }
        // Bytes already delivered outweigh the error: their count is returned, and -1 is kept for
        // a call that got nothing.
        if (!fill())
            return done > 0 ? done : -1;
        if (fBufferLength == 0)
            break; // the end of the file
    }
    return done;
}

int64 BufferedFileReader::ReadAt(int64 offset, void* buffer, int64 count)
{
    return Seek(offset, 0) < 0 ? -1 : Read(buffer, count);
}

// Only sets the position; the descriptor moves when a read needs the file, so seeking inside the
// window costs no system call. With a size of 100, an offset of -4 from the end gives 96.
int64 BufferedFileReader::Seek(int64 offset, int32 whence)
{
    if (fHandle < 0)
        return -1;
    const int64 base = whence == 0 ? 0 : whence == 1 ? fPosition : fSize;
    const int64 target = base + offset;
    if (target < 0)
        return -1;
    fPosition = target;
    return target;
}
