// Frame-indexed reading and writing of headerless sample files.
#include "audio/files/RawSampleFile.h"

#include "core/FileFunctions.h"
#include "platform/FileIO.h"

RawSampleFile::RawSampleFile(const char* path, int32 mode) : fMode(mode)
{
    // Without a path the handle stays -1 while the status stays 0, so status 0 alone does not mean
    // that a file is open.
    if (path != nullptr)
        Reopen(path, mode);
}

RawSampleFile::~RawSampleFile()
{
    if (fHandle >= 0)
        CloseFile(fHandle);
}

int32 RawSampleFile::Reopen(const char* path, int32 mode)
{
    if (fHandle >= 0)
        CloseFile(fHandle);
    fHandle = -1;
    fMode = mode;
    fPath = path != nullptr ? path : "";
    fFileSize = 0;
    fHandle = OpenFileUTF8(path, mode == 1 ? kFileCreate : mode == 2 ? kFileReadWrite : kFileRead, 0644);
    if (fHandle >= 0 && mode != 1) {
        // Seeking to the end yields the size and leaves the file position there, so in mode 2 a
        // write made before any read appends.
        fFileSize = SeekFile(fHandle, 0, 2);
        if (fFileSize < 0) {
            CloseFile(fHandle);
            fHandle = -1;
        }
    }
    fStatus = fHandle < 0 ? -1 : 0;
    return fStatus;
}

int32 RawSampleFile::SetFrameSize(int32 bytes)
{
    fFrameSize = bytes;
    return 0;
}

int64 RawSampleFile::Size() const
{
    if (fMode == 1)
        return fHandle >= 0 ? SeekFile(fHandle, 0, 1) : 0;
    return fFileSize;
}

int64 RawSampleFile::FrameCount() const
{
    return fFrameSize > 0 ? Size() / fFrameSize : 0;
}

int32 RawSampleFile::SetPosition(int64 frame)
{
    if (frame < 0 || frame > FrameCount())
        return -1;
    // Only remembered here: ReadFrames does the seek, and WriteFrames goes on from the file's own
    // position.
    fReadPosition = frame;
    return 0;
}

int32 RawSampleFile::ReadFrames(void* buffer, int32* count)
{
    if (count == nullptr || *count < 0 || buffer == nullptr || fMode == 1)
        return -1;
    const int64 start = fReadPosition * fFrameSize;
    // Each read seeks first because the handle's position is shared with writes and with the seek
    // made on opening.
    if (fReadPosition < 0 || fFrameSize <= 0 || fHandle < 0 || SeekFile(fHandle, start, 0) != start) {
        *count = 0;
        return -1;
    }
    const int64 got = ReadFileData(fHandle, buffer, int64(*count) * fFrameSize);
    // Less than one whole frame counts as a failure, so reading at the end of the file returns -1
    // with a count of 0.
    if (got < fFrameSize) {
        *count = 0;
        return -1;
    }
    *count = int32(got / fFrameSize);
    // Only whole frames advance the position. With 4-byte frames, 10 bytes read count as 2 frames,
    // and the next read starts again at byte 8.
    fReadPosition += *count;
    return 0;
}

int32 RawSampleFile::WriteFrames(const void* buffer, int32 count)
{
    if (buffer == nullptr || count <= 0 || fMode == 0 || fHandle < 0 || fFrameSize <= 0)
        return -1;
    const int64 bytes = int64(count) * fFrameSize;
    return WriteFileData(fHandle, buffer, bytes) == bytes ? 0 : -1;
}

int64 RawSampleFile::ByteOffset(int64 frame, int32* frameSize) const
{
    if (frameSize != nullptr)
        *frameSize = fFrameSize;
    if (frame < 0 || fFrameSize <= 0)
        return -1;
    return frame * fFrameSize;
}

int32 RawSampleFile::Delete()
{
    // The handle is tested as well, since an object built without a path has status 0 but no file
    // to remove.
    if (fStatus == 0 && fHandle >= 0) {
        CloseFile(fHandle);
        fHandle = -1;
        platform::RemoveFile(fPath.c_str());
    }
    fStatus = -1;
    return 0;
}
