// Opening, closing and raw frame reading shared by the AIFF and WAV files.
#include "audio/files/ChunkedAudioFile.h"

#include <algorithm>
#include <cstdio>

#include "core/ByteOrder.h"
#include "core/FileFunctions.h"

// Holds one handle and its chunk tree together: openFile clears the counters before the tree opens
// the handle, and closeFile drops both. Reads turn a frame position into a byte offset, so each
// read seeks for itself. Writes pass through prepareWrite first, which relies on fBytesWritten to
// know where the next bytes go.
ChunkedAudioFile::ChunkedAudioFile(const ChunkFormat& format) : fChunks(format)
{
}

int32 ChunkedAudioFile::openFile(const char* path, int32 mode)
{
    fMode = mode;
    fStatus = kAudioFileOK;
    fHeaderWritten = false;
    fReadPosition = 0;
    fFramesWritten = fBytesWritten = 0;
    if (path != nullptr)
        fStatus = fChunks.OpenFile(path, mode, &fHandle);
    return fStatus;
}

void ChunkedAudioFile::closeFile()
{
    if (fHandle >= 0)
        CloseFile(fHandle);
    fHandle = -1;
    fChunks.MakeEmpty();
}

int32 ChunkedAudioFile::readFrames(void* buffer, int32* count, int32 b, int64 soundStart, int64 soundEnd)
{
    // These refusals leave *count as it was; the later failures set it to 0.
    if (count == nullptr || *count < 0 || buffer == nullptr || fMode == 1)
        return -1;
    if (fReadPosition < 0 || b <= 0 || fHandle < 0) {
        *count = 0;
        return -1;
    }
    const int64 start = soundStart + int64(b) * fReadPosition;
    // With b 4, soundStart 54, position 10 and soundEnd 102, start is 94, and a request for 5
    // frames is cut from 20 bytes to 8, giving 2 frames.
    const int64 want = std::min(int64(b) * *count, soundEnd - start);
    const int64 got = want > 0 && SeekFile(fHandle, start, 0) == start ? ReadFileData(fHandle, buffer, want) : -1;
    // Less than one whole frame is a failure, so reading at the end of the sound returns -1, not
    // an empty success.
    if (got < b) {
        *count = 0;
        return -1;
    }
    *count = int32(got / b);
    fReadPosition += *count;
    return 0;
}

bool ChunkedAudioFile::prepareWrite(const AudioFileChunk* sound, int64 soundStart, int64 bytes, int64 soundLimit)
{
    // The flag is set only after StartFrameWrite succeeds, so a failed start is tried again on the
    // next call.
    if (!fHeaderWritten && !fChunks.StartFrameWrite(fHandle, fMode, soundStart))
        return false;
    fHeaderWritten = true;
    return fChunks.SoundMayReach(fMode, sound, soundStart + int64(fBytesWritten) + bytes, soundLimit);
}

bool ChunkedAudioFile::hasFormHeader(const char* path, uint32 formId, uint32 type, uint32 otherType)
{
    uint8 head[100];
    if (ReadFileHead(path, head, sizeof head) < 12)
        return false;
    const uint32 formType = ReadU32Raw(head + 8);
    return ReadU32Raw(head) == formId && (formType == type || formType == otherType);
}

bool DescribeOpenedFile(const char* prefix, const char* path, const AudioFormat* format, char* buffer, size_t capacity)
{
    if (format == nullptr) {
        std::snprintf(buffer, capacity, path == nullptr ? "%s [prg error]" : "%s [open error]", prefix);
        return false;
    }
    DescribeAudioFormat(prefix, *format, buffer, capacity);
    return true;
}
