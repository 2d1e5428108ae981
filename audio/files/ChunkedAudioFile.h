// What AIFFFile and WAVFile share: the file handle and mode, the chunk tree, the status, the
// read position and the write counters, opening and closing, and reading raw frames from the
// sound chunk. Used by one thread at a time.
#pragma once

#include <cstddef>

#include "audio/files/AudioFormat.h"
#include "audio/files/ChunkTree.h"

class ChunkedAudioFile {
public:
    ChunkedAudioFile(const ChunkedAudioFile&) = delete;
    ChunkedAudioFile& operator=(const ChunkedAudioFile&) = delete;

    int32 Status() const { return fStatus; }
    int32 SetReadPosition(int32 frame)
    {
        fReadPosition = frame;
        return 0;
    }
    ChunkTree& Chunks() { return fChunks; }
    const ChunkTree& Chunks() const { return fChunks; }

protected:
    explicit ChunkedAudioFile(const ChunkFormat& format);
    // The derived destructor finishes and closes the file.
    ~ChunkedAudioFile() = default;

    // Resets the state and opens the file for the mode; sets and returns the status.
    int32 openFile(const char* path, int32 mode);
    // Closes the handle (after the derived class finished the file) and drops the tree.
    void closeFile();
    // Raw frames of b bytes from soundStart up to soundEnd, at the read position.
    int32 readFrames(void* buffer, int32* count, int32 b, int64 soundStart, int64 soundEnd);
    // Before writing bytes at soundStart + bytesWritten: readies the file and checks that an
    // opened file's sound data grows past soundLimit only when no chunk follows it.
    bool prepareWrite(const AudioFileChunk* sound, int64 soundStart, int64 bytes, int64 soundLimit);
    // A created file, or an opened one that read as a usable file of its kind: a file opened
    // for writing that did not is left exactly as it was.
    bool isWriting() const { return (fMode == 1 || (fMode == 2 && fStatus == kAudioFileOK)) && fHandle >= 0; }

    // True when the file's first bytes are the form id and one of the two types.
    static bool hasFormHeader(const char* path, uint32 formId, uint32 type, uint32 otherType);

    int32 fHandle = -1;
    int32 fMode = 0;
    ChunkTree fChunks;
    int32 fStatus = kAudioFileOK;
    bool fHeaderWritten = false;
    int32 fReadPosition = 0;
    uint64 fFramesWritten = 0;
    uint64 fBytesWritten = 0;
};

// The description of a file's format ("AIFF stereo 16-bit PCM @ 44100 Hz"), or
// "<prefix> [open error]" without one, "<prefix> [prg error]" without a path; true when
// described.
bool DescribeOpenedFile(const char* prefix, const char* path, const AudioFormat* format, char* buffer, size_t capacity);

template <typename File>
bool DescribeChunkedFile(const char* prefix, const char* path, char* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return false;
    if (path == nullptr)
        return DescribeOpenedFile(prefix, path, nullptr, buffer, capacity);
    File file(path, 0);
    return DescribeOpenedFile(prefix, path, file.Status() == kAudioFileOK ? file.GetFormat() : nullptr, buffer, capacity);
}
